#include "AppTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include "models/SettingsFile.h"

#include <cstdlib>

namespace subconv::app::test {

void prepareEnvironment() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Nothing a test does may reach the user's own settings or instance.
  static QTemporaryDir home;
  // The static folder lives until the process exits, so the paths exported below stay valid for
  // the whole run.
  const QString base = home.path();
  QDir(base).mkpath(QStringLiteral("config"));
  QDir(base).mkpath(QStringLiteral("runtime"));
  // The XDG rules require a runtime folder that its owner alone can access.
  QFile::setPermissions(base + QStringLiteral("/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/config")));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/runtime")));
  qputenv("LANGUAGE", "");
  if (qEnvironmentVariableIsEmpty("LANG")) qputenv("LANG", "C.UTF-8");
}

FreshSettings::FreshSettings() : previousConfigHome_(qgetenv("XDG_CONFIG_HOME")) {
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()));
}

FreshSettings::~FreshSettings() { qputenv("XDG_CONFIG_HOME", previousConfigHome_); }

QString FreshSettings::file() const { return folder_.path() + QStringLiteral("/subconv/subconv.conf"); }

std::unique_ptr<QSettings> FreshSettings::open() {
  vq::useSettingsFile();
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("subconv"),
                                     QStringLiteral("subconv"));
}

LaunchedWindow::LaunchedWindow(bool launch) {
  if (launch) resource.delegate().applicationDidFinishLaunching();
}

Fixtures::Fixtures() = default;

QString Fixtures::path(const QString& name) const { return folder_.filePath(name); }

QString Fixtures::write(const QString& name, const QByteArray& bytes) const {
  QFile file(path(name));
  // A short write aborts too, so a test cannot run on half a fixture.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write fixture");
  return file.fileName();
}

QByteArray Fixtures::read(const QString& name) const {
  QFile file(path(name));
  // An unreadable file gives the same empty bytes as an empty one; exists() tells them apart.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool Fixtures::exists(const QString& name) const { return QFile::exists(path(name)); }

std::unique_ptr<QMimeData> uriList(const QList<QUrl>& urls) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  return data;
}

QList<QUrl> fileUrls(const QStringList& paths) {
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  return urls;
}

namespace {

// The letter after a single '&', upper-cased; nothing without one.
QString mnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    // "&&" shows a literal ampersand, so both characters are skipped: "A && &B" gives "B".
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text.mid(i + 1, 1).toUpper();
  }
  return {};
}

}  // namespace

QStringList duplicateMnemonics(QWidget& window) {
  QMap<QString, QStringList> users;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // A label's mnemonic moves the focus to its buddy; without a buddy it does nothing.
    if (label->buddy()) users[mnemonicOf(label->text())] << label->objectName();
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    users[mnemonicOf(button->text())] << button->objectName();
  }
  if (auto* bar = window.findChild<QMenuBar*>()) {
    for (QAction* action : bar->actions()) users[mnemonicOf(action->text())] << action->text();
  }
  QStringList duplicates;
  for (auto it = users.cbegin(); it != users.cend(); ++it) {
    // Controls without a mnemonic share the empty key and are no conflict.
    if (!it.key().isEmpty() && it.value().size() > 1) duplicates << it.key() + ": " + it.value().join(", ");
  }
  return duplicates;
}

bool waitForPlanning(AppDelegate& delegate, int timeoutMs) {
  // Returns as the last plan comes back, before the events after it (the
  // batch's first files, say) are served.
  QSignalSpy planned(&delegate, &AppDelegate::batchPlanned);
  while (delegate.batchPlanning()) {
    if (!planned.wait(timeoutMs)) return false;
  }
  return true;
}

int shownRows(AppDelegate& delegate) { return delegate.resultListView()->model()->rowCount(); }

QModelIndex shownCell(AppDelegate& delegate, int row, int column) {
  return delegate.resultListView()->model()->index(row, column);
}

QString shownText(AppDelegate& delegate, int row, int column) {
  return shownCell(delegate, row, column).data().toString();
}

bool waitForCompletion(AppDelegate& delegate, int timeoutMs) {
  if (!delegate.batchPlanning() && delegate.batchFileCount() > 0 &&
      delegate.finishedFileCount() == delegate.batchFileCount())
    return true;
  QSignalSpy completed(&delegate, &AppDelegate::batchCompleted);
  return completed.wait(timeoutMs);
}

}  // namespace subconv::app::test
