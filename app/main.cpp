// SPDX-License-Identifier: GPL-3.0-or-later
// subconv-gui: the window. Every argument that Qt itself does not take is a
// subtitle file to convert, except --help and --version (LaunchOptions.h).

#include "app/ApplicationEventBridge.h"
#include "app/InstanceChannel.h"
#include "app/LaunchOptions.h"
#include "app/TerminationSignals.h"
#include "app/Translations.h"
#include "app/WindowResource.h"
#include "kit/ApplicationIdentity.h"
#include "kit/FileIO.h"
#include "models/VQUserDefaults.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv) {
  if (auto text = subconv::app::launchOptionText(argc, argv)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }

  // Closing the session or a kill in the middle of a batch leaves no
  // temporary files. Once the window is up, its own handlers save the
  // choices first and then hand the signal on to this sweep.
  vq::removeTemporaryFilesOnSignals();

  // The encrypted settings store is read before the application's own
  // start-up, so that everything after it finds the shared instance ready.
  vq::VQUserDefaults::load();

  // The desktop's token for bringing this launch's window to the front; Qt
  // takes DESKTOP_STARTUP_ID out of the environment as it starts, and a later
  // launch hands the token to the running window instead.
  QByteArray activationToken = qgetenv("XDG_ACTIVATION_TOKEN");
  if (activationToken.isEmpty()) activationToken = qgetenv("DESKTOP_STARTUP_ID");

  QApplication application(argc, argv);
  const QString name = QString::fromUtf8(subconv::kApplicationName);
  const QString identifier = QString::fromUtf8(subconv::kApplicationIdentifier);
  QCoreApplication::setOrganizationName(name);
  QCoreApplication::setApplicationName(name);
  QCoreApplication::setApplicationVersion(QStringLiteral(SUBCONV_VERSION));
  QGuiApplication::setApplicationDisplayName(name);
  QGuiApplication::setDesktopFileName(identifier);
  QGuiApplication::setWindowIcon(QIcon::fromTheme(identifier, QIcon(QStringLiteral(":/icons/%1.svg").arg(identifier))));
  // Closing the main window quits (ApplicationEventBridge), after asking
  // when a batch runs; a dialog closing never does.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  // QApplication has taken its own options out of argv. The rest are file
  // names, kept as the bytes they are: QCoreApplication::arguments() decodes
  // them, which loses names that are not valid in the locale's encoding.
  subconv::app::FilePaths files;
  for (int i = 1; i < argc; ++i) files << QByteArray(argv[i]);

  subconv::app::InstanceChannel instance;
  instance.setActivationToken(activationToken);
  switch (instance.claim(files)) {
    case subconv::app::InstanceChannel::Claim::HandedOver:
      return 0;
    case subconv::app::InstanceChannel::Claim::Unanswered:
      // The running window drops files it was not told to keep, so this
      // window converts them instead of reporting a failure that is not one.
      std::fprintf(stderr, "subconv-gui: a running window does not answer; opening another one here\n");
      break;
    case subconv::app::InstanceChannel::Claim::Unavailable:
      std::fprintf(stderr, "subconv-gui: running without the single-instance channel: %s\n",
                   qPrintable(instance.problem()));
      break;
    case subconv::app::InstanceChannel::Claim::Primary:
      break;
  }

  subconv::app::installTranslations(application);

  subconv::app::WindowResource resource;
  subconv::app::AppDelegate& delegate = resource.delegate();
  subconv::app::ApplicationEventBridge bridge(delegate, resource.window());
  QObject::connect(&instance, &subconv::app::InstanceChannel::activationTokenReceived, &delegate,
                   &subconv::app::AppDelegate::setActivationToken);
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
  // as its sender meant, through the temporary-file sweep.
  if (const int signalNumber = bridge.endingSignal()) subconv::app::TerminationSignals::endBy(signalNumber);
  return status;
}
