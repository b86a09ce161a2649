#pragma once
// The recorder's main window: six buttons record, stop, play back, save, reset and open the
// settings; a slider picks where playback starts (milliseconds, 0..length of the recording);
// the Statistics box shows what the capture device reports; "&Quit" ends the program at once.
// It owns the recording state for the whole run and hands it to the capture procedures and
// the settings window. Timer2 fires every 200 ms and runs programmed recording.
#include <QPointer>
#include <QWidget>

#include <string>

#include "app/AppDialogs.h"
#include "app/Clock.h"
#include "app/FrmSettings.h"
#include "app/SettingsStore.h"
#include "capture/Capture.h"
#include "capture/MediaService.h"
#include "capture/RecordingState.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace orvane {

class QuitLabel;

class OrvaneQuenlo : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTimerIntervalMs = 200;

  // Runs Load: opens the capture device and reads the stored settings. The timer starts
  // with the window.
  OrvaneQuenlo(MediaService& service, AppDialogs& dialogs, SettingsStore& store, Clock& clock,
               QWidget* parent = nullptr);
  ~OrvaneQuenlo() override;

  // Folders whose free space a programmed recording needs besides the working folder of an
  // automatic save (the media service's spool folder).
  void SetSpoolFolder(const std::string& folder) { spoolFolder_ = folder; }

  RecordingState& State() { return state_; }
  QTimer* Timer2() const { return Timer2_; }
  // The settings window when it is loaded, else null.
  FrmSettings* Settings() const { return settings_; }

  void RecordClick();
  void StopClick();
  void PlayClick();
  void SaveClick();
  void ResetClick();
  void SettingsClick();
  void QuitClick();
  // One tick of Timer2: statistics, times label, programmed start and stop.
  void Timer2Tick();

 signals:
  // "&Quit": the program is to end at once, without closing the device or storing anything.
  void QuitRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Counts the handlers in progress; a tick that comes while one of them waits in a dialog
  // does nothing, so no step runs twice.
  class Busy {
   public:
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    int& depth_;
  };

  void BuildControls();
  void Load();
  // The settings window, loaded hidden when it is not.
  FrmSettings& LoadedSettings();
  void SetButtons(bool record, bool stop, bool play, bool save);
  void ResetSlider();
  void ReadSettingsAndReopen();
  void DoPendingRename();
  // Warns (modal) when the programmed recording will not fit on the disk: called when it is
  // armed, while the user is at the window.
  void CheckFreeSpace();
  // What CheckFreeSpace warns of, empty when the recording fits.
  std::string FreeSpaceWarningText() const;
  // SaveRecording off the GUI thread; its messages follow once it is done.
  void SaveInBackground(const std::string& path);
  void ProgrammedStart();
  void ProgrammedStop();

  MediaService& service_;
  AppDialogs& dialogs_;
  SettingsStore& store_;
  Clock& clock_;
  RecordingState state_;
  Capture capture_;
  std::string spoolFolder_;
  // TimesText of the last tick, rebuilt only when the times change: formatting two
  // date-times costs more than the tick's status commands.
  std::string timesText_;
  std::chrono::sys_seconds timesStart_{};
  std::chrono::sys_seconds timesStop_{};
  bool timesBuilt_ = false;
  int busy_ = 0;
  bool closed_ = false;

  QPushButton* cmdReset_ = nullptr;
  QPushButton* cmdRecord_ = nullptr;
  QPushButton* cmdStop_ = nullptr;
  QPushButton* cmdPlay_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdSettings_ = nullptr;
  QGroupBox* Frame5_ = nullptr;
  QSlider* Slider1_ = nullptr;
  QGroupBox* Frame4_ = nullptr;
  QLabel* StatisticsLabel_ = nullptr;
  QuitLabel* Label1_ = nullptr;
  QTimer* Timer2_ = nullptr;
  QPointer<FrmSettings> settings_;
};

}  // namespace orvane
