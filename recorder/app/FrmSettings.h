#pragma once
// The settings window: format of new recordings, manual or programmed recording, automatic
// saving, the programmed times and a MIDI file to record. Shown without blocking by the main
// window. Its option clicks change the recording state at once; a loaded window is always
// there (hidden at first), and "Ok" or the close box unloads it (the window is deleted).
#include <QWidget>

#include <memory>

#include "app/AppDialogs.h"
#include "app/Clock.h"
#include "capture/RecordingState.h"
#include "capture/SoundSources.h"

class QAbstractButton;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orvane::recorder {

class InputList;
class SilenceRow;
class QualityRow;

class FrmSettings : public QWidget {
  Q_OBJECT

 public:
  // Builds the controls in their initial state, centred on owner, hidden, then runs Load.
  // `sources` (none: only the default input) fills the "Input" list whenever the window is shown.
  FrmSettings(QWidget* owner, RecordingState& state, Clock& clock, AppDialogs& dialogs,
              SoundSources* sources = nullptr);

  // Selects "Manual recording" (its action runs when it was not selected).
  void SelectManualRecording();
  // Selects the options that match the recording state, as Load does, so that a window loaded
  // earlier shows the values in force; actions of newly selected options run.
  void ShowState();

  QString TimesLabelText() const;
  void SetTimesLabelText(const QString& text);
  // How often lblTimes was written since the window was loaded.
  int TimesLabelWrites() const { return timesLabelWrites_; }

  // The clicks of the three buttons that open dialogs.
  void StartTimeClick();
  void StopTimeClick();
  void FileNameClick();
  void MidiClick();

 signals:
  // The main window's "Record" is to be enabled or disabled.
  void RecordEnabled(bool enabled);
  // Programmed recording was chosen: the main window checks the free space.
  void ProgrammedArmed();
  // The user chose another input (InputSource holds it).
  void InputChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildInputList();
  void BuildQualityRow();
  void Load();
  // Runs action whenever option becomes selected, by a click or by Select.
  void OnSelected(QRadioButton* option, void (FrmSettings::*action)());
  static void Select(QRadioButton* option);
  void SelectRateOption();
  void ManualRecordingChosen();
  void ProgrammedRecordingChosen();
  void ShowProgrammedControls(bool shown);

  RecordingState& state_;
  Clock& clock_;
  // The boxes this window raises stand over it.
  std::unique_ptr<AppDialogs> ownDialogs_;
  AppDialogs& dialogs_;

  QRadioButton* optRate44100_ = nullptr;
  QRadioButton* optRate22050_ = nullptr;
  QRadioButton* optRate11025_ = nullptr;
  QRadioButton* optRate8000_ = nullptr;
  QRadioButton* optRate6000_ = nullptr;
  QRadioButton* optRate48000_ = nullptr;
  QRadioButton* optStereo_ = nullptr;
  QRadioButton* optMono_ = nullptr;
  QRadioButton* opt8bits_ = nullptr;
  QRadioButton* opt16bits_ = nullptr;
  QRadioButton* optRecordImmediate_ = nullptr;
  QRadioButton* optRecordProgrammed_ = nullptr;
  QGroupBox* frmTimes_ = nullptr;
  QGroupBox* frmManualAuto_ = nullptr;
  QRadioButton* option10_ = nullptr;
  QRadioButton* option11_ = nullptr;
  QLabel* lblTimes_ = nullptr;
  SoundSources* sources_ = nullptr;
  InputList* cboInput_ = nullptr;
  SilenceRow* silence_ = nullptr;
  QualityRow* qualityRow_ = nullptr;
  bool loading_ = false;
  int timesLabelWrites_ = 0;
};

}  // namespace orvane::recorder
