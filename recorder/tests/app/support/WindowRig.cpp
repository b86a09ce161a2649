/*
 * Builds the main window on the rig's fakes and gives tests the means to tick it and read back its
 * buttons and the commands it sent. Open has to come first, since the ticking and button helpers
 * use the window it creates.
 */
#include "support/WindowRig.h"

#include <QtTest>

#include <algorithm>

namespace orvane::recorder::test {

std::chrono::sys_seconds LocalTime(int year, int month, int day, int hour, int minute, int second) {
  const QDateTime local(QDate(year, month, day), QTime(hour, minute, second));
  return std::chrono::sys_seconds(std::chrono::seconds(local.toSecsSinceEpoch()));
}

void UseUnitedStatesLocale() {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

OrvaneQuenlo& WindowRig::Open() {
  window = std::make_unique<OrvaneQuenlo>(service, dialogs, store, clock);
  window->SetSoundSources(&sources);
  window->Timer2()->stop();
  window->Monitor()->MeterTimer()->stop();
  return *window;
}

void WindowRig::Tick() {
  window->Timer2Tick();
  // Generous: the worker thread may wait long for the cores under the sanitizers.
  if (!QTest::qWaitFor([this] { return !window->AutomaticSaveRunning(); }, 120000)) {
    // This records the failure but does not leave the test function, so the caller's next lines
    // still run.
    QTest::qFail("The automatic save did not end", __FILE__, __LINE__);
  }
}

QString WindowRig::Buttons() const {
  QString states;
  for (const char* name : {"cmdRecord", "cmdStop", "cmdPlay", "cmdSave"}) {
    states += Button(name)->isEnabled() ? '1' : '0';
  }
  return states;
}

std::vector<std::string> WindowRig::CommandsSince(std::size_t from) const {
  const auto& all = service.Commands();
  // The start is clamped to the end of the list: with 5 commands, 3 gives the last two and 9 gives
  // none.
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

bool WindowRig::Sent(const std::string& command, std::size_t from) const {
  for (const std::string& sent : CommandsSince(from)) {
    // The whole command must match: "close capture" is not found in "close capture keep".
    if (sent == command) return true;
  }
  return false;
}

}  // namespace orvane::recorder::test
