#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the window's tests: a private environment for the whole
// process, fresh settings per test, a launched window and file helpers.

#include "app/AppDelegate.h"
#include "app/WindowResource.h"

#include <QApplication>
#include <QByteArray>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace subconv::app::test {

// Points the settings file at a new empty folder (XDG_CONFIG_HOME), until
// it goes.
class FreshSettings {
 public:
  FreshSettings();
  ~FreshSettings();
  FreshSettings(const FreshSettings&) = delete;
  FreshSettings& operator=(const FreshSettings&) = delete;
  QString folder() const { return folder_.path(); }
  // The settings file itself, which the program reads at start and writes
  // when it saves.
  QString file() const;
  // The store the program reads and writes (its working copy of the file).
  static std::unique_ptr<QSettings> open();

 private:
  QTemporaryDir folder_;
  QByteArray previousConfigHome_;
};

// A window built from the form, launched (or not yet) with fresh settings.
class LaunchedWindow {
 public:
  explicit LaunchedWindow(bool launch = true);
  WindowResource resource;
  AppDelegate& delegate() { return resource.delegate(); }
  QMainWindow& window() { return resource.window(); }
  template <typename Widget>
  Widget* child(const char* name) {
    return resource.window().findChild<Widget*>(QLatin1String(name));
  }
};

// A folder of input files written by the test.
class Fixtures {
 public:
  Fixtures();
  QString path(const QString& name) const;
  QString write(const QString& name, const QByteArray& bytes) const;
  QByteArray read(const QString& name) const;
  bool exists(const QString& name) const;

 private:
  QTemporaryDir folder_;
};

// Drag data carrying the given URLs as text/uri-list.
std::unique_ptr<QMimeData> uriList(const QList<QUrl>& urls);
QList<QUrl> fileUrls(const QStringList& paths);

// The mnemonic letters (Alt+letter) that more than one control of the window
// uses: captions, buttons, check boxes and the menu bar's menus.
QStringList duplicateMnemonics(QWidget& window);

// The result list as the user sees it, through its view: how many rows it
// shows, and the index of the cell in shown row `row` and `column` (0 the
// file, 1 what became of it); its text is data(), its file's place in
// results() data(Qt::UserRole), its state data(AppDelegate::kResultStateRole).
int shownRows(AppDelegate& delegate);
QModelIndex shownCell(AppDelegate& delegate, int row, int column = 0);
// The text of a shown cell.
QString shownText(AppDelegate& delegate, int row, int column);

// Waits until the batches given to the delegate are planned: their questions
// asked, or their rows listed.
bool waitForPlanning(AppDelegate& delegate, int timeoutMs = 20000);

// Waits until the delegate's batch has completed.
bool waitForCompletion(AppDelegate& delegate, int timeoutMs = 20000);

}  // namespace subconv::app::test

#define SUBCONV_APP_TEST_MAIN(TestClass) \
  int main(int argc, char** argv) { return subconv::app::test::runTestsOf<TestClass>(argc, argv); }

namespace subconv::app::test {
// Sets up what every test process shares: the offscreen platform unless
// another is set, private config and runtime folders, no language override.
void prepareEnvironment();
template <typename TestClass>
int runTestsOf(int argc, char** argv) {
  prepareEnvironment();
  QApplication application(argc, argv);
  TestClass tests;
  return QTest::qExec(&tests, argc, argv);
}
}  // namespace subconv::app::test
