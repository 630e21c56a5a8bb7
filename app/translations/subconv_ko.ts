<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Output Type</source>
        <translation>출력 형식</translation>
    </message>
    <message>
        <source>Input Encoding</source>
        <translation>입력 인코딩</translation>
    </message>
    <message>
        <source>Output Encoding</source>
        <translation>출력 인코딩</translation>
    </message>
    <message>
        <source>Line Delimiter</source>
        <translation>줄바꿈</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>싱크</translation>
    </message>
    <message>
        <source>SAMI (smi)</source>
        <translation>SAMI (smi)</translation>
    </message>
    <message>
        <source>SubRip (srt)</source>
        <translation>SubRip (srt)</translation>
    </message>
    <message>
        <source>Auto (UTF-8 Or System Default)</source>
        <translation>자동 (UTF-8 또는 시스템 기본값)</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>기본값</translation>
    </message>
    <message>
        <source>Unix</source>
        <translation>Unix</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Complete (%1 of %2 failed)</source>
        <translation>완료 (%2개 중 %1개 실패)</translation>
    </message>
    <message>
        <source>Open Subtitle Files</source>
        <translation>자막 파일 열기</translation>
    </message>
    <message>
        <source>Subtitle files (*.smi *.sami *.srt)</source>
        <translation>자막 파일 (*.smi *.sami *.srt)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>Encoding</name>
    <message>
        <source>Western (ASCII)</source>
        <translation>서유럽어(ASCII)</translation>
    </message>
    <message>
        <source>Japanese (EUC)</source>
        <translation>일본어(EUC)</translation>
    </message>
    <message>
        <source>Unicode (UTF-8)</source>
        <translation>유니코드(UTF-8)</translation>
    </message>
    <message>
        <source>Western (ISO Latin 1)</source>
        <translation>서유럽어(ISO Latin 1)</translation>
    </message>
    <message>
        <source>Japanese (Shift JIS)</source>
        <translation>일본어(Shift JIS)</translation>
    </message>
    <message>
        <source>Central European (ISO Latin 2)</source>
        <translation>중앙 유럽어(ISO Latin 2)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16)</source>
        <translation>유니코드(UTF-16)</translation>
    </message>
    <message>
        <source>Cyrillic (Windows)</source>
        <translation>키릴 문자(Windows)</translation>
    </message>
    <message>
        <source>Western (Windows Latin 1)</source>
        <translation>서유럽어(Windows Latin 1)</translation>
    </message>
    <message>
        <source>Greek (Windows)</source>
        <translation>그리스어(Windows)</translation>
    </message>
    <message>
        <source>Turkish (Windows Latin 5)</source>
        <translation>터키어(Windows Latin 5)</translation>
    </message>
    <message>
        <source>Central European (Windows Latin 2)</source>
        <translation>중앙 유럽어(Windows Latin 2)</translation>
    </message>
    <message>
        <source>Japanese (ISO 2022-JP)</source>
        <translation>일본어(ISO 2022-JP)</translation>
    </message>
    <message>
        <source>Western (Mac OS Roman)</source>
        <translation>서유럽어(Mac OS Roman)</translation>
    </message>
    <message>
        <source>Cyrillic (ISO 8859-5)</source>
        <translation>키릴 문자(ISO 8859-5)</translation>
    </message>
    <message>
        <source>Arabic (ISO 8859-6)</source>
        <translation>아랍어(ISO 8859-6)</translation>
    </message>
    <message>
        <source>Greek (ISO 8859-7)</source>
        <translation>그리스어(ISO 8859-7)</translation>
    </message>
    <message>
        <source>Hebrew (ISO 8859-8)</source>
        <translation>히브리어(ISO 8859-8)</translation>
    </message>
    <message>
        <source>Turkish (ISO Latin 5)</source>
        <translation>터키어(ISO Latin 5)</translation>
    </message>
    <message>
        <source>Thai (ISO 8859-11)</source>
        <translation>태국어(ISO 8859-11)</translation>
    </message>
    <message>
        <source>Baltic (ISO Latin 7)</source>
        <translation>발트어(ISO Latin 7)</translation>
    </message>
    <message>
        <source>Western (ISO Latin 9)</source>
        <translation>서유럽어(ISO Latin 9)</translation>
    </message>
    <message>
        <source>Thai (Windows, DOS)</source>
        <translation>태국어(Windows, DOS)</translation>
    </message>
    <message>
        <source>Japanese (Windows, DOS)</source>
        <translation>일본어(Windows, DOS)</translation>
    </message>
    <message>
        <source>Simplified Chinese (Windows, DOS)</source>
        <translation>중국어 간체(Windows, DOS)</translation>
    </message>
    <message>
        <source>Korean (Windows, DOS)</source>
        <translation>한국어(Windows, DOS)</translation>
    </message>
    <message>
        <source>Traditional Chinese (Windows, DOS)</source>
        <translation>중국어 번체(Windows, DOS)</translation>
    </message>
    <message>
        <source>Hebrew (Windows)</source>
        <translation>히브리어(Windows)</translation>
    </message>
    <message>
        <source>Arabic (Windows)</source>
        <translation>아랍어(Windows)</translation>
    </message>
    <message>
        <source>Baltic (Windows)</source>
        <translation>발트어(Windows)</translation>
    </message>
    <message>
        <source>Vietnamese (Windows)</source>
        <translation>베트남어(Windows)</translation>
    </message>
    <message>
        <source>Simplified Chinese (GB 18030)</source>
        <translation>중국어 간체(GB 18030)</translation>
    </message>
    <message>
        <source>Korean (ISO 2022-KR)</source>
        <translation>한국어(ISO 2022-KR)</translation>
    </message>
    <message>
        <source>Simplified Chinese (GB 2312)</source>
        <translation>중국어 간체(GB 2312)</translation>
    </message>
    <message>
        <source>Korean (EUC)</source>
        <translation>한국어(EUC)</translation>
    </message>
    <message>
        <source>Cyrillic (KOI8-R)</source>
        <translation>키릴 문자(KOI8-R)</translation>
    </message>
    <message>
        <source>Traditional Chinese (Big 5)</source>
        <translation>중국어 번체(Big 5)</translation>
    </message>
    <message>
        <source>Traditional Chinese (Big 5 HKSCS)</source>
        <translation>중국어 번체(Big 5 HKSCS)</translation>
    </message>
    <message>
        <source>Ukrainian (KOI8-U)</source>
        <translation>우크라이나어(KOI8-U)</translation>
    </message>
    <message>
        <source>Unicode (UTF-32)</source>
        <translation>유니코드(UTF-32)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16BE)</source>
        <translation>유니코드(UTF-16BE)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16LE)</source>
        <translation>유니코드(UTF-16LE)</translation>
    </message>
    <message>
        <source>Unicode (UTF-32BE)</source>
        <translation>유니코드(UTF-32BE)</translation>
    </message>
    <message>
        <source>Unicode (UTF-32LE)</source>
        <translation>유니코드(UTF-32LE)</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>cannot read the file</source>
        <translation>파일을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>the text cannot be decoded in the input encoding</source>
        <translation>입력 인코딩으로 텍스트를 해독할 수 없습니다</translation>
    </message>
    <message>
        <source>no subtitles found</source>
        <translation>자막을 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>cannot write the output file</source>
        <translation>변환한 파일을 저장할 수 없습니다</translation>
    </message>
    <message>
        <source>the text cannot be represented in the output encoding</source>
        <translation>출력 인코딩으로 나타낼 수 없는 글자가 있습니다</translation>
    </message>
    <message>
        <source>a time would lie past 99:59:59.999, the latest a subtitle file holds</source>
        <translation>자막 파일에 담을 수 있는 마지막 시간인 99:59:59.999를 넘는 시간이 생깁니다</translation>
    </message>
    <message>
        <source>file too large (the limit is 256 MB)</source>
        <translation>파일이 너무 큽니다 (한도는 256MB입니다)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>일반 파일이 아닙니다</translation>
    </message>
    <message>
        <source>the output path is not a regular file; it was left alone</source>
        <translation>저장할 위치에 일반 파일이 아닌 것이 있어 건드리지 않았습니다</translation>
    </message>
    <message>
        <source>the output file is read-only</source>
        <translation>저장할 파일이 읽기 전용입니다</translation>
    </message>
    <message>
        <source>the output file's owner cannot be kept</source>
        <translation>저장할 파일의 소유자를 유지할 수 없습니다</translation>
    </message>
    <message>
        <source>the output would replace another input of this batch</source>
        <translation>변환한 파일이 함께 고른 다른 입력 파일을 덮어쓰게 됩니다</translation>
    </message>
    <message>
        <source>another input of this batch would write the same output</source>
        <translation>함께 고른 다른 입력 파일도 같은 파일로 변환됩니다</translation>
    </message>
    <message>
        <source>the same file is named earlier in this batch</source>
        <translation>같은 파일을 이미 앞에서 골랐습니다</translation>
    </message>
    <message>
        <source>the output exists and is not replaced</source>
        <translation>변환할 파일이 이미 있어 덮어쓰지 않습니다</translation>
    </message>
    <message>
        <source>the file cannot be locked against another run</source>
        <translation>다른 변환 작업과 겹치지 않도록 파일을 잠글 수 없습니다</translation>
    </message>
    <message>
        <source>the language is not in the file</source>
        <translation>파일에 그 언어가 없습니다</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Subtitle Converter</source>
        <translation>자막 변환기</translation>
    </message>
    <message>
        <source>Drop subtitle files here</source>
        <translation>자막 파일을 여기에 끌어다 놓으세요</translation>
    </message>
    <message>
        <source>SAMI (.smi, .sami) and SubRip (.srt) files are converted and saved beside the originals.</source>
        <translation>SAMI(.smi, .sami)와 SubRip(.srt) 파일을 변환해 원본 파일 옆에 저장합니다.</translation>
    </message>
    <message>
        <source>Format of the converted files</source>
        <translation>변환한 파일의 형식</translation>
    </message>
    <message>
        <source>Text encoding of the files you convert</source>
        <translation>변환할 파일의 텍스트 인코딩</translation>
    </message>
    <message>
        <source>Text encoding of the converted files</source>
        <translation>변환한 파일의 텍스트 인코딩</translation>
    </message>
    <message>
        <source>Line ends of the converted files</source>
        <translation>변환한 파일의 줄바꿈 방식</translation>
    </message>
    <message>
        <source>Seconds added to every subtitle time; negative values make subtitles appear earlier</source>
        <translation>모든 자막 시간에 더할 초 단위 값입니다. 음수로 하면 자막이 더 일찍 나옵니다</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>열기(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>끝내기(&amp;Q)</translation>
    </message>
</context>
</TS>
