#!/usr/bin/env python3
"""Writes the charset-detector samples: subtitle lines in French, German,
Russian, Japanese, Chinese, Greek and Czech, each in the legacy encodings
such films come in, short (two cues) and long (240 cues), as SubRip and as
SAMI, with a UTF-8 copy (NAME.utf8) of each to check a detector's answer.

Usage: bench/detector-samples.py DIR; then build/bench/subconv-compare-detectors DIR
"""

import os
import sys

LINES = {
"fr": ["Où étais-tu hier soir ?", "Je t'ai attendu jusqu'à minuit.", "Ce n'est pas ma faute, le métro était en panne.",
       "Tu aurais pu m'appeler, au moins.", "Mon téléphone n'avait plus de batterie.", "Arrête de mentir, s'il te plaît.",
       "Écoute-moi bien : je ne partirai pas.", "Le café est déjà froid.", "On se retrouve devant la gare à huit heures ?",
       "Ça fait longtemps que je n'ai pas vu ma cousine.", "Elle habite à Lyon depuis l'été dernier.", "Qu'est-ce que tu as fait à ton frère ?",
       "Il a reçu une lettre très étrange.", "Nous devons être prudents, l'hôpital est surveillé.", "Je suis désolé, c'était une erreur."],
"fr-typo": ["Où étais-tu hier soir ?", "Je t’ai attendu jusqu’à minuit…", "« Ce n’est pas ma faute », dit-il.",
       "Tu aurais pu m’appeler, au moins.", "Mon cœur s’est arrêté – vraiment.", "Arrête de mentir, s’il te plaît.",
       "Écoute-moi bien : je ne partirai pas.", "Le café est déjà froid…", "On se retrouve devant la gare à 8 h ?",
       "Ça fait longtemps que je n’ai pas vu ma sœur.", "Elle habite à Lyon depuis l’été dernier.", "Qu’est-ce que tu as fait à ton frère ?",
       "Il a reçu une lettre très étrange.", "Nous devons être prudents, l’hôpital est surveillé.", "Je suis désolé, c’était une erreur."],
"de": ["Wo warst du gestern Abend?", "Ich habe bis Mitternacht auf dich gewartet.", "Es ist nicht meine Schuld, die U-Bahn fiel aus.",
       "Du hättest mich wenigstens anrufen können.", "Mein Handy war leer.", "Hör auf zu lügen, bitte.",
       "Hör mir gut zu: Ich gehe nicht weg.", "Der Kaffee ist schon kalt.", "Treffen wir uns um acht vor dem Bahnhof?",
       "Ich habe meine Schwester lange nicht gesehen.", "Sie wohnt seit letztem Sommer in München.", "Was hast du deinem Bruder angetan?",
       "Er hat einen sehr merkwürdigen Brief bekommen.", "Wir müssen vorsichtig sein, das Krankenhaus wird überwacht.", "Es tut mir leid, das war ein Fehler. Grüß Gott, Frau Müller!"],
"ru": ["Где ты был вчера вечером?", "Я ждала тебя до полуночи.", "Это не моя вина, метро сломалось.",
       "Ты мог бы хотя бы позвонить.", "У меня сел телефон.", "Перестань врать, пожалуйста.",
       "Слушай меня внимательно: я никуда не уйду.", "Кофе уже остыл.", "Встретимся у вокзала в восемь?",
       "Я давно не видела свою сестру.", "Она живёт в Москве с прошлого лета.", "Что ты сделал со своим братом?",
       "Он получил очень странное письмо.", "Нам нужно быть осторожными, за больницей следят.", "Прости, это была ошибка."],
"ja": ["昨日の夜、どこにいたの？", "真夜中まで待っていたのよ。", "僕のせいじゃない、地下鉄が止まったんだ。",
       "せめて電話くらいしてくれてもよかったのに。", "携帯の電池が切れてたんだ。", "嘘はもうやめて。",
       "よく聞いて。私はどこにも行かない。", "コーヒーはもう冷めてしまった。", "八時に駅の前で会おうか？",
       "妹にはずいぶん会っていない。", "去年の夏から大阪に住んでいるの。", "お兄さんに何をしたの？",
       "彼はとても奇妙な手紙を受け取った。", "気をつけないと。病院は見張られている。", "ごめんなさい、私が間違っていました。"],
"zh-hans": ["你昨天晚上去哪儿了？", "我一直等你到半夜。", "这不是我的错，地铁坏了。",
       "你至少可以给我打个电话。", "我的手机没电了。", "请你别再撒谎了。",
       "好好听我说：我哪儿也不去。", "咖啡已经凉了。", "八点在火车站前面见面好吗？",
       "我很久没有见到我妹妹了。", "她从去年夏天开始住在上海。", "你对你哥哥做了什么？",
       "他收到了一封很奇怪的信。", "我们必须小心，医院被监视了。", "对不起，那是个错误。"],
"zh-hant": ["你昨天晚上去哪裡了？", "我一直等你到半夜。", "這不是我的錯，捷運壞了。",
       "你至少可以給我打個電話。", "我的手機沒電了。", "請你別再說謊了。",
       "好好聽我說：我哪裡也不去。", "咖啡已經涼了。", "八點在火車站前面見面好嗎？",
       "我很久沒有見到我妹妹了。", "她從去年夏天開始住在台北。", "你對你哥哥做了什麼？",
       "他收到了一封很奇怪的信。", "我們必須小心，醫院被監視了。", "對不起，那是個錯誤。"],
"el": ["Πού ήσουν χθες το βράδυ;", "Σε περίμενα μέχρι τα μεσάνυχτα.", "Δεν φταίω εγώ, το μετρό χάλασε.",
       "Θα μπορούσες τουλάχιστον να τηλεφωνήσεις.", "Το κινητό μου έμεινε από μπαταρία.", "Σταμάτα να λες ψέματα, σε παρακαλώ.",
       "Άκουσέ με καλά: δεν θα φύγω.", "Ο καφές έχει ήδη κρυώσει.", "Να βρεθούμε μπροστά στον σταθμό στις οκτώ;",
       "Έχω καιρό να δω την αδελφή μου.", "Μένει στη Θεσσαλονίκη από το περασμένο καλοκαίρι.", "Τι έκανες στον αδελφό σου;",
       "Πήρε ένα πολύ παράξενο γράμμα.", "Πρέπει να προσέχουμε, το νοσοκομείο παρακολουθείται.", "Συγγνώμη, ήταν λάθος."],
"cs": ["Kde jsi byl včera večer?", "Čekala jsem na tebe až do půlnoci.", "Není to moje vina, metro se porouchalo.",
       "Mohl jsi mi aspoň zavolat.", "Vybil se mi telefon.", "Přestaň lhát, prosím.",
       "Dobře mě poslouchej: nikam neodejdu.", "Káva už je studená.", "Sejdeme se v osm před nádražím?",
       "Dlouho jsem neviděla svou sestru.", "Od loňského léta bydlí v Brně.", "Co jsi udělal svému bratrovi?",
       "Dostal velmi zvláštní dopis.", "Musíme být opatrní, nemocnice je hlídaná.", "Promiň, byla to chyba. Řekni mi pravdu, Jiří."],
}
# (language, Python codec)
SAMPLES = [
    ("fr", "cp1252"), ("fr-typo", "cp1252"), ("fr", "iso-8859-1"), ("de", "cp1252"), ("de", "iso-8859-1"),
    ("ru", "cp1251"), ("ru", "koi8-r"), ("ja", "shift_jis"), ("ja", "euc_jp"),
    ("zh-hans", "gb18030"), ("zh-hant", "big5"), ("el", "iso-8859-7"), ("cs", "cp1250"),
]


def main(out):
    os.makedirs(out, exist_ok=True)
    def srt(lines):
        blocks = []
        for i, line in enumerate(lines):
            s = 1000 + i * 3500
            e = s + 2500
            t = lambda ms: "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)
            blocks.append("%d\r\n%s --> %s\r\n%s\r\n" % (i + 1, t(s), t(e), line))
        return "\r\n".join(blocks)
    def sami(lines):
        head = "<SAMI>\r\n<HEAD>\r\n<TITLE>Film</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\nP { margin-left:8pt; margin-right:8pt; font-size:20pt; }\r\n.LANGCC { Name:Subtitles; lang:xx-XX; SAMIType:CC; }\r\n-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
        body = ""
        for i, line in enumerate(lines):
            s = 1000 + i * 3500
            body += "<SYNC Start=%d><P Class=LANGCC>%s\r\n<SYNC Start=%d><P Class=LANGCC>&nbsp;\r\n" % (s, line, s + 2500)
        return head + body + "</BODY>\r\n</SAMI>\r\n"
    for lang, codec in SAMPLES:
        base = LINES[lang]
        # Long: a 40-minute stretch of a film, the lines mixed in different orders.
        long_lines = [base[(i * 7 + i // 15) % len(base)] for i in range(240)]
        for length, lines in (("short", [l for l in base if not l.isascii()][:2]), ("long", long_lines)):
            for fmt, render in (("srt", srt), ("smi", sami)):
                name = "%s_%s_%s.%s" % (lang, codec, length, fmt)
                with open(os.path.join(out, name), "wb") as f:
                    f.write(render(lines).encode(codec))
                with open(os.path.join(out, name + ".utf8"), "wb") as f:
                    f.write(render(lines).encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv[1])
