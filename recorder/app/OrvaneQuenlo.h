#pragma once
// The recorder's main window: six buttons record, stop, play back, save, reset and open the
// settings; a slider picks where playback starts (milliseconds, 0..length of the recording);
// the Statistics box shows what the capture device reports; "&Quit" ends the program at once.
// It owns the recording state for the whole run and hands it to the capture procedures and
// the settings window. Timer2 fires every 200 ms and runs programmed recording.
#include <QPointer>
#include <QWidget>

#include <list>
#include <memory>
#include <string>

#include "app/AppDialogs.h"
#include "app/Clock.h"
#include "app/DeferredMessages.h"
#include "app/FrmSettings.h"
#include "app/SettingsStore.h"
#include "capture/Capture.h"
#include "capture/RecordingState.h"
#include "service/MediaService.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace orvane::recorder {

struct BackgroundSave;

class PauseButton;
class PlaySlider;
class QuitLabel;
class TakeMonitor;
class WaveformView;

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
  // The sound server's capture sources: the settings window's "Input" list, and the check
  // that a chosen input is still there when a recording starts. None: only the default input
  // is listed, and a chosen one is used unchecked.
  void SetSoundSources(SoundSources* sources) {
    sources_ = sources;
    capture_.SetSoundSources(sources);
  }

  RecordingState& State() { return state_; }
  QTimer* Timer2() const { return timer2_; }
  // The level meter and the take's times.
  TakeMonitor* Monitor() const { return monitor_; }
  // The meter's tick for the waveform: while a take records, its last seconds.
  void WaveformTick();
  // The settings window when it is loaded, else null.
  FrmSettings* Settings() const { return settings_; }
  // The automatic save of a programmed recording still runs; its notice comes when it ends.
  bool AutomaticSaveRunning() const { return !automaticSaves_.empty(); }

  void RecordClick();
  void StopClick();
  void PlayClick();
  void SaveClick();
  void ResetClick();
  void SettingsClick();
  void QuitClick();
  // One tick of Timer2: statistics, times label, the handle of a playback, programmed start
  // and stop. It acts also while a dialog of either window is open, and never waits for one.
  void Timer2Tick();

 signals:
  // "&Quit": the program is to end at once, without closing the device or storing anything.
  void QuitRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Marks the tick in progress, so that a tick that comes while the tick itself waits (for a
  // save on its worker thread) does nothing.
  class InTick {
   public:
    explicit InTick(bool& flag) : flag_(flag) { flag_ = true; }
    ~InTick() { flag_ = false; }
    InTick(const InTick&) = delete;
    InTick& operator=(const InTick&) = delete;

   private:
    bool& flag_;
  };

  void BuildControls();
  void Load();
  // The settings window, loaded hidden when it is not.
  FrmSettings& LoadedSettings();
  // The user chose another input in the settings window.
  void InputChanged();
  void SetButtons(bool record, bool stop, bool play, bool save);
  // Where the keyboard goes next, so that Space carries on with the take (enabled buttons only).
  void FocusOn(QPushButton* button);
  void ResetSlider();
  void BuildWaveform();
  // After Stop: the whole take with the play position.
  void ShowWholeTake(Capture& capture);
  void ReadSettingsAndReopen();
  void DoPendingRename();
  // Warns (modal) when the programmed recording will not fit on the disk: called when it is
  // armed, while the user is at the window.
  void CheckFreeSpace();
  // What CheckFreeSpace warns of, empty when the recording fits.
  std::string FreeSpaceWarningText() const;
  // SaveRecording off the GUI thread, while the ticks go on; returns its messages (none when
  // the file was written or the user stopped the save, which *stopped then tells) and leaves
  // in *converted what the save converted for the file's format.
  DeferredMessages SaveInBackground(const std::string& path, std::string* converted, bool* stopped);
  // Waits for the automatic save begun by a programmed stop, after its tick, and tells how it
  // went: the notice, with what the stop itself reported.
  void FinishAutomaticSave(BackgroundSave* save, int take, const std::string& folder,
                           const std::string& lengthNote);
  // Opens a fresh capture device, which drops the recording that was there.
  void OpenFreshCapture(Capture& capture);
  // What Stop leaves once the recording has stopped: the buttons, the slider, the times.
  void TakeStopped(Capture& capture);
  // A take the media service has ended by itself (its sound server gone, its disk full) is
  // shown as stopped and told once; true when it was.
  bool WatchTake();
  // Before a click drops the take: a manual take not saved is asked about, a programmed one is
  // kept as a left-over recording. False when the click is not to go on.
  bool MayDropTake();
  // Keeps an unsaved take as a left-over recording before a fresh device replaces it; what to
  // tell about it, empty when there was nothing to keep.
  std::string KeepUnsavedTake(Capture& capture);
  void ProgrammedStart();
  // `why`, when given, opens what the notice says about the take's length.
  void ProgrammedStop(const std::string& why = {});
  // A take silent for StopOnSilence seconds stops: a programmed one as at its stop time, with a
  // notice that says why, any other as Stop would stop it.
  void SilenceStop();
  // The handle follows a playback; at its end the buttons are as after Stop.
  void FollowPlayback(Capture& playback);
  // Failures of the tick's status commands as one notice, once, not five times a second.
  void ReportStatusFailures(DeferredMessages& failures);

  MediaService& service_;
  AppDialogs& dialogs_;
  SettingsStore& store_;
  Clock& clock_;
  RecordingState state_;
  Capture capture_;
  std::string spoolFolder_;
  SoundSources* sources_ = nullptr;
  // TimesText of the last tick, rebuilt only when the times change: formatting two
  // date-times costs more than the tick's status commands.
  std::string timesText_;
  std::chrono::sys_seconds timesStart_{};
  std::chrono::sys_seconds timesStop_{};
  bool timesBuilt_ = false;
  bool inTick_ = false;
  bool closed_ = false;
  // Counts the fresh capture devices opened: a Save whose dialog outlived its recording (a
  // programmed start came meanwhile) must not write the new one under the name given.
  int take_ = 0;
  // The take holds sound that no save has written yet; it was a programmed recording.
  bool takeUnsaved_ = false;
  bool takeProgrammed_ = false;
  std::int32_t playFrom_ = 0;   // milliseconds: where the last playback began
  std::string statusFailures_;  // reported already
  // Automatic saves still running; each waits for its worker when the window goes.
  std::list<std::unique_ptr<BackgroundSave>> automaticSaves_;

  QPushButton* cmdReset_ = nullptr;
  QPushButton* cmdRecord_ = nullptr;
  QPushButton* cmdStop_ = nullptr;
  QPushButton* cmdPlay_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdSettings_ = nullptr;
  QGroupBox* frame5_ = nullptr;
  PlaySlider* slider1_ = nullptr;
  QGroupBox* frame4_ = nullptr;
  QLabel* statisticsLabel_ = nullptr;
  QuitLabel* label1_ = nullptr;
  QTimer* timer2_ = nullptr;
  TakeMonitor* monitor_ = nullptr;
  PauseButton* pause_ = nullptr;
  WaveformView* waveform_ = nullptr;
  QPointer<FrmSettings> settings_;
};

}  // namespace orvane::recorder
