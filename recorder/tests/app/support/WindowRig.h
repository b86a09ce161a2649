#pragma once
// The main window on fakes: scripted media service, dialogs and list of sound sources, in-memory
// store, a clock that stands at 2 January 2005 13:19:23 local time until moved. Timer2 and the
// meter's timer are stopped; tests tick them.
// The default locale is English (United States), so date-times read "1/2/2005 1:19:23 PM".
#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

#include "app/OrvaneQuenlo.h"
#include "app/TakeMonitor.h"
#include "support/FakeClock.h"
#include "support/FakeSoundSources.h"
#include "support/MemorySettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMediaService.h"

namespace orvane::recorder::test {

std::chrono::sys_seconds LocalTime(int year, int month, int day, int hour, int minute, int second);

void UseUnitedStatesLocale();

class WindowRig {
 public:
  WindowRig() : clock(LocalTime(2005, 1, 2, 13, 19, 23)) {}

  OrvaneQuenlo& Open();

  // One tick of Timer2, and the automatic save it began (at a programmed stop) carried on to its
  // notice, as the event loop would.
  void Tick();

  QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(name); }

  // "Record Stop Play Save" as 1 (enabled) and 0: "1000" at start.
  QString Buttons() const;

  // Commands sent from `from` on.
  std::vector<std::string> CommandsSince(std::size_t from) const;
  bool Sent(const std::string& command, std::size_t from = 0) const;

  ScriptedMediaService service;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  FakeClock clock;
  // No sources until a test lists some: the "Input" list then holds only "Default input".
  FakeSoundSources sources;
  std::unique_ptr<OrvaneQuenlo> window;
};

}  // namespace orvane::recorder::test
