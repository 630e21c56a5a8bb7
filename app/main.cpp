// subconv-gui: the window. Every argument that Qt itself does not take is a
// subtitle file to convert; there are no options of its own.

#include "app/ApplicationEventBridge.h"
#include "app/InstanceChannel.h"
#include "app/TerminationSignals.h"
#include "app/Translations.h"
#include "app/WindowResource.h"
#include "models/VQUserDefaults.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv) {
  // The encrypted settings store is read before the application's own
  // start-up, so that everything after it finds the shared instance ready.
  vq::VQUserDefaults::load();

  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("subconv"));
  QCoreApplication::setApplicationName(QStringLiteral("subconv"));
  QCoreApplication::setApplicationVersion(QStringLiteral(SUBCONV_VERSION));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("subconv"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.subconv.subconv"));
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.subconv.subconv"),
                                                  QIcon(QStringLiteral(":/icons/org.subconv.subconv.svg"))));
  // Closing the main window quits (ApplicationEventBridge), after asking
  // when a batch runs; a dialog closing never does.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  // QApplication has taken its own options out of argv. The rest are file
  // names, kept as the bytes they are: QCoreApplication::arguments() decodes
  // them, which loses names that are not valid in the locale's encoding.
  subconv::app::FilePaths files;
  for (int i = 1; i < argc; ++i) files << QByteArray(argv[i]);

  subconv::app::InstanceChannel instance;
  switch (instance.claim(files)) {
    case subconv::app::InstanceChannel::Claim::HandedOver:
      return 0;
    case subconv::app::InstanceChannel::Claim::Unanswered:
      std::fprintf(stderr, "subconv-gui: a running window did not take the files\n");
      return 1;
    case subconv::app::InstanceChannel::Claim::Primary:
    case subconv::app::InstanceChannel::Claim::Unavailable:
      break;
  }

  subconv::app::installTranslations(application);

  subconv::app::WindowResource resource;
  subconv::app::AppDelegate& delegate = resource.delegate();
  subconv::app::ApplicationEventBridge bridge(delegate, resource.window());
  QObject::connect(&instance, &subconv::app::InstanceChannel::filesReceived, &delegate,
                   &subconv::app::AppDelegate::application);
  QObject::connect(&instance, &subconv::app::InstanceChannel::filesReceived, &bridge,
                   &subconv::app::ApplicationEventBridge::present);
  QObject::connect(&instance, &subconv::app::InstanceChannel::reopenRequested, &bridge,
                   &subconv::app::ApplicationEventBridge::reopen);

  // Files of the launch are posted now and converted after the launch
  // sequence, with the restored settings.
  if (!files.isEmpty()) delegate.application(files);
  delegate.applicationDidFinishLaunching();
  resource.window().show();
  const int status = application.exec();
  // The choices are saved; a signal that ended the loop now ends the process
  // as its sender meant.
  if (const int signalNumber = bridge.endingSignal()) subconv::app::TerminationSignals::endBy(signalNumber);
  return status;
}
