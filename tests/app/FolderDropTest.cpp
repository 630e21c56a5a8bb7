// A folder dropped on the window gives the files the tool gives for it.

#include "AppTestSupport.h"
#include "app/FileIntake.h"
#include "app/FolderScan.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <limits>

using subconv::app::expandFolders;
using subconv::app::FileIntake;
using subconv::app::FilePath;
using subconv::app::FilePaths;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The inputs `subconv -r FOLDER --dry-run --json` reports, in its order.
FilePaths toolListing(const QString& folder) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LC_ALL", "C.UTF-8");
  tool.setProcessEnvironment(environment);
  tool.start(SUBCONV_CLI_BINARY, {"-r", "--dry-run", "--json", folder});
  if (!tool.waitForFinished(60000)) return {};
  FilePaths inputs;
  for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
    if (line.isEmpty()) continue;
    const QJsonObject report = QJsonDocument::fromJson(line).object();
    if (report.value("status").toString() != "failed") inputs << report.value("input").toString().toUtf8();
  }
  return inputs;
}

}  // namespace

class FolderDropTest : public QObject {
  Q_OBJECT

 private slots:
  void aDroppedFolderListsWhatTheToolListsUnderDashR() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    for (const char* folder : {"tree/Season 1/Extras", "tree/.hidden", "tree/b.srt", "outside"})
      QVERIFY(dir.mkpath(folder));
    const QByteArray cue = "1\n00:00:01,000 --> 00:00:02,000\nx\n";
    for (const char* name : {"tree/b.SRT", "tree/a.smi", "tree/c.sami", "tree/notes.txt", "tree/.hidden.srt",
                             "tree/.hidden/g.srt", "tree/Season 1/e01.srt", "tree/Season 1/Extras/e00.smi",
                             "tree/b.srt/inside.srt", "tree/\xEC\x98\x81\xED\x99\x94.srt", "outside/h.srt"}) {
      writeFile(dir.filePath(QString::fromUtf8(name)), cue);
    }
    QVERIFY(QFile::link(dir.filePath("tree/a.smi"), dir.filePath("tree/linked.srt")));
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("tree/linked folder")));
    QVERIFY(QFile::link(dir.filePath("missing.srt"), dir.filePath("tree/dangling.srt")));

    const QByteArray tree = QFile::encodeName(dir.filePath("tree"));
    FileIntake intake;
    intake.prepare();
    const auto admit = [&intake](const FilePath& path) { return intake.admits(path); };
    const subconv::app::FolderScan scan = expandFolders({tree}, admit, std::numeric_limits<std::size_t>::max());

    // Byte order: capitals before small letters, Hangul last.
    const FilePaths expected = {tree + "/Season 1/Extras/e00.smi",
                                tree + "/Season 1/e01.srt",
                                tree + "/a.smi",
                                tree + "/b.SRT",
                                tree + "/b.srt/inside.srt",
                                tree + "/c.sami",
                                tree + "/\xEC\x98\x81\xED\x99\x94.srt"};
    QCOMPARE(toolListing(QFile::decodeName(tree)), expected);
    QCOMPARE(scan.files, expected);
    QVERIFY(scan.hadFolders);
    QVERIFY(!scan.overLimit);
  }
};

SUBCONV_APP_TEST_MAIN(FolderDropTest)
#include "FolderDropTest.moc"
