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

inline std::chrono::sys_seconds LocalTime(int year, int month, int day, int hour, int minute,
                                          int second) {
  const QDateTime local(QDate(year, month, day), QTime(hour, minute, second));
  return std::chrono::sys_seconds(std::chrono::seconds(local.toSecsSinceEpoch()));
}

inline void UseUnitedStatesLocale() {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

class WindowRig {
 public:
  WindowRig() : clock(LocalTime(2005, 1, 2, 13, 19, 23)) {}

  OrvaneQuenlo& Open() {
    window = std::make_unique<OrvaneQuenlo>(service, dialogs, store, clock);
    window->SetSoundSources(&sources);
    window->Timer2()->stop();
    window->Monitor()->MeterTimer()->stop();
    return *window;
  }

  QPushButton* Button(const char* name) const { return window->findChild<QPushButton*>(name); }

  // "Record Stop Play Save" as 1 (enabled) and 0: "1000" at start.
  QString Buttons() const {
    QString states;
    for (const char* name : {"cmdRecord", "cmdStop", "cmdPlay", "cmdSave"}) {
      states += Button(name)->isEnabled() ? '1' : '0';
    }
    return states;
  }

  // Commands sent from `from` on.
  std::vector<std::string> CommandsSince(std::size_t from) const {
    const auto& all = service.Commands();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  bool Sent(const std::string& command, std::size_t from = 0) const {
    for (const std::string& sent : CommandsSince(from)) {
      if (sent == command) return true;
    }
    return false;
  }

  ScriptedMediaService service;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  FakeClock clock;
  // No sources until a test lists some: the "Input" list then holds only "Default input".
  FakeSoundSources sources;
  std::unique_ptr<OrvaneQuenlo> window;
};

}  // namespace orvane::recorder::test
