// orvane-quenlo: the Orvane Quenlo recorder. Without arguments it opens the recorder window;
// --mci and --help work without a display.
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>
#include <iostream>

#include "app/LeftOverRecordings.h"
#include "app/OrvaneQuenlo.h"
#include "app/ProgramTitle.h"
#include "app/PulseSoundSources.h"
#include "app/QSettingsStore.h"
#include "app/QtDialogs.h"
#include "app/SystemClock.h"
#include "service/AudioMediaService.h"
#include "service/MciConsole.h"

namespace {

// The caller picks the stream: standard output for --help, standard error after wrong arguments.
void PrintUsage(std::ostream& out) {
  out << "Usage: orvane-quenlo [--mci | --help]\n"
         "  (none)  open the recorder window\n"
         "  --mci   read media commands from standard input, one a line, and answer each\n"
         "          with a line holding the result code (0 = success) and the reply, if any\n"
         "  --help  show this text\n";
}

int RunWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  // The names are set before the folder is asked for, since Qt builds AppDataLocation from them.
  QApplication::setOrganizationName("Orvane");
  QApplication::setApplicationName(orvane::recorder::kProgramTitle);
  // Recordings are spooled where a crashed run's recording can be found at the next start.
  const std::string spoolFolder =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
  // Declared ahead of the window because locals are destroyed in reverse order: the window goes
  // first, while the objects it was given still exist.
  orvane::recorder::AudioMediaService service;
  service.SetSpoolFolder(spoolFolder);
  orvane::recorder::QtDialogs dialogs;
  orvane::recorder::QSettingsStore store;
  orvane::recorder::SystemClock clock;
  orvane::recorder::PulseSoundSources sources;
  orvane::recorder::OrvaneQuenlo window(service, dialogs, store, clock);
  window.SetSoundSources(&sources);
  QObject::connect(&window, &orvane::recorder::OrvaneQuenlo::QuitRequested, &application,
                   [] { QApplication::exit(0); });
  // The service, the window and the offer below all get the same folder, so recordings are sought
  // where they are spooled.
  window.SetSpoolFolder(spoolFolder);
  window.show();
  // A zero timer fires once the event loop runs, so the offer comes after show(). The lambda may
  // capture locals by reference because they outlive exec().
  QTimer::singleShot(0, &window,
                     [&] { orvane::recorder::OfferLeftOverRecordings(spoolFolder, dialogs); });
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  // No QApplication is created on this path, which is what lets it run without a display.
  if (argc == 2 && std::strcmp(argv[1], "--mci") == 0) {
    orvane::recorder::AudioMediaService service;
    orvane::recorder::RunMciConsole(std::cin, std::cout, service);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(std::cout);
    return 0;
  }
  if (argc == 1) return RunWindow(argc, argv);
  // Anything else, an extra argument included, ends with code 2, which a script can tell from
  // success.
  PrintUsage(std::cerr);
  return 2;
}
