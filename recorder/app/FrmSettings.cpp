/*
 * Builds the settings window from the SettingsControls table and keeps it in step with the
 * recording state. Choosing an option writes straight into the state and Load goes the other way,
 * so "Ok" merely closes the window. BuildControls must run before Load, because it creates the
 * controls and connects their handlers. The click handlers ask through the dialogs and change the
 * state only once an answer is accepted; signals then report armed times, a new input and whether
 * recording by hand is enabled.
 */
#include "app/FrmSettings.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/AccessKeys.h"
#include "app/DateTimeText.h"
#include "app/InputList.h"
#include "app/QualityRow.h"
#include "app/RecordingNames.h"
#include "app/SettingsControls.h"
#include "app/SilenceRow.h"
#include "capture/FileHelpers.h"
#include "capture/MidiFileChoice.h"
#include "capture/ProgrammedTimes.h"

namespace orvane::recorder {

// dialogs_ is bound to *ownDialogs_ when Over returns a set, so ownDialogs_ has to be declared
// before it in the class. Otherwise the caller's dialogs are used, and they must outlive the
// window.
FrmSettings::FrmSettings(QWidget* owner, RecordingState& state, Clock& clock, AppDialogs& dialogs,
                         SoundSources* sources)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      state_(state),
      clock_(clock),
      ownDialogs_(dialogs.Over(this)),
      dialogs_(ownDialogs_ ? *ownDialogs_ : dialogs),
      sources_(sources) {
  setObjectName("frmSettings");
  setWindowTitle("Settings");
  // Closing deletes the object, so it must be created with new, and a pointer kept elsewhere is no
  // longer usable after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kSettingsClientWidth, kSettingsClientHeight);
  setFont(SettingsFont(font()));
  if (owner != nullptr) {
    move(owner->geometry().center() - QPoint(kSettingsClientWidth / 2, kSettingsClientHeight / 2));
  }
  BuildControls();
  Load();
}

void FrmSettings::BuildControls() {
  using Kind = SettingsControl::Kind;
  for (const SettingsControl& control : SettingsControls()) {
    // The parent is searched among the widgets made so far, so the table must list a frame before
    // the controls that stand in it.
    QWidget* parent = control.parent ? findChild<QWidget*>(control.parent) : this;
    QWidget* widget = nullptr;
    switch (control.kind) {
      case Kind::kFrame:
        widget = new QGroupBox(control.caption, parent);
        break;
      case Kind::kOption:
        widget = new QRadioButton(control.caption, parent);
        break;
      case Kind::kButton:
        widget = new QPushButton(control.caption, parent);
        break;
      case Kind::kList:
        widget = new InputList(parent);
        break;
      case Kind::kLabel: {
        auto* label = new QLabel(control.caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        widget = label;
        break;
      }
    }
    widget->setObjectName(control.name);
    widget->setGeometry(control.place);
  }
  const auto option = [this](const char* name) { return findChild<QRadioButton*>(name); };
  optRate44100_ = option("optRate44100");
  optRate22050_ = option("optRate22050");
  optRate11025_ = option("optRate11025");
  optRate8000_ = option("optRate8000");
  optRate6000_ = option("optRate6000");
  optRate48000_ = option("optRate48000");
  optStereo_ = option("optStereo");
  optMono_ = option("optMono");
  opt8bits_ = option("opt8bits");
  opt16bits_ = option("opt16bits");
  optRecordImmediate_ = option("optRecordImmediate");
  optRecordProgrammed_ = option("optRecordProgrammed");
  option10_ = option("Option10");
  option11_ = option("Option11");
  frmTimes_ = findChild<QGroupBox*>("frmTimes");
  frmManualAuto_ = findChild<QGroupBox*>("frmManualAuto");
  lblTimes_ = findChild<QLabel*>("lblTimes");

  // At load, before any action is connected.
  optRecordImmediate_->setChecked(true);
  option11_->setChecked(true);
  // Matches the manual option just checked, whose handler is not connected yet. Load shows these
  // controls again when the state says programmed.
  ShowProgrammedControls(false);

  for (QRadioButton* rate :
       {optRate44100_, optRate22050_, optRate11025_, optRate8000_, optRate6000_, optRate48000_}) {
    // toggled also fires for the option being switched off, hence the test of on. The rate is read
    // from the caption, which must be a bare number: "44100" sets 44100, while "44100 Hz" would
    // set 0.
    connect(rate, &QRadioButton::toggled, this, [this, rate](bool on) {
      if (on) state_.SampleRate = rate->text().toInt();
    });
  }
  connect(optMono_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.ChannelCount = 1;
  });
  connect(optStereo_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.ChannelCount = 2;
  });
  connect(opt8bits_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.SampleBits = 8;
  });
  connect(opt16bits_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.SampleBits = 16;
  });
  OnSelected(optRecordImmediate_, &FrmSettings::ManualRecordingChosen);
  OnSelected(optRecordProgrammed_, &FrmSettings::ProgrammedRecordingChosen);
  connect(option10_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.AutomaticSave = false;
  });
  connect(option11_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) state_.AutomaticSave = true;
  });

  const auto button = [this](const char* name) { return findChild<QPushButton*>(name); };
  connect(button("cmdStartTime"), &QPushButton::clicked, this, &FrmSettings::StartTimeClick);
  connect(button("cmdStopTime"), &QPushButton::clicked, this, &FrmSettings::StopTimeClick);
  connect(button("cmdFileName"), &QPushButton::clicked, this, &FrmSettings::FileNameClick);
  connect(button("cmdMidi"), &QPushButton::clicked, this, &FrmSettings::MidiClick);
  connect(button("cmdOke"), &QPushButton::clicked, this, &QWidget::close);
  BuildInputList();
  silence_ = new SilenceRow(this, state_);
  // Needs the cboInput_ that BuildInputList sets; the spin box is slotted in between the list and
  // "Ok".
  setTabOrder(cboInput_, silence_->SpinBox());
  setTabOrder(silence_->SpinBox(), findChild<QPushButton*>("cmdOke"));
  BuildQualityRow();
  // Comes last because a name not found is passed over silently, and the rows built above bring
  // controls of their own.
  SetAccessKeys(this, kSettingsAccessKeys);
}

void FrmSettings::BuildQualityRow() {
  qualityRow_ = new QualityRow(this, state_);
  // Puts the row between the silence spin box and "Ok", in place of the direct step set in
  // BuildControls.
  setTabOrder(silence_->SpinBox(), qualityRow_->First());
  setTabOrder(qualityRow_->First(), qualityRow_->Last());
  setTabOrder(qualityRow_->Last(), findChild<QPushButton*>("cmdOke"));
}

void FrmSettings::BuildInputList() {
  cboInput_ = findChild<InputList*>("cboInput");
  auto* label = findChild<QLabel*>("lblInput");
  // Undoes the wrapping and top alignment that BuildControls gives its labels, so that this one
  // stays on a single line, centred in its height.
  label->setWordWrap(false);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setBuddy(cboInput_);
  // Below "Ok" on the screen, but before it in the keyboard's order: "Ok" ends the window.
  setTabOrder(findChild<QPushButton*>("cmdMidi"), cboInput_);
  setTabOrder(cboInput_, findChild<QPushButton*>("cmdOke"));
  connect(cboInput_, &InputList::InputChosen, this, [this](const std::string& name) {
    // Written before the signal, so that its receivers already find the new source in the state.
    state_.InputSource = name;
    emit InputChanged();
  });
}

void FrmSettings::showEvent(QShowEvent* event) {
  // Asked only when the user looks: the hidden reloads of every tick need no list.
  cboInput_->Refresh(sources_, state_.InputSource);
  QWidget::showEvent(event);
}

// The action runs on the change to checked only; checking an option that is already checked emits
// nothing and so runs nothing.
void FrmSettings::OnSelected(QRadioButton* option, void (FrmSettings::*action)()) {
  connect(option, &QRadioButton::toggled, this, [this, action](bool on) {
    if (on) (this->*action)();
  });
}

// Null stands for a value that has no option, and the selection then stays as it is.
void FrmSettings::Select(QRadioButton* option) {
  if (option != nullptr && !option->isChecked()) option->setChecked(true);
}

// Sets the options through the same toggled handlers as a click, so each writes back the value it
// was chosen from. A changed recording mode still emits RecordEnabled and, when programmed,
// adjusts the times; loading_ holds back only ProgrammedArmed.
void FrmSettings::Load() {
  loading_ = true;
  SelectRateOption();
  // One channel picks mono and two pick stereo; another count passes null and leaves the pair
  // alone.
  Select(state_.ChannelCount == 1 ? optMono_ : state_.ChannelCount == 2 ? optStereo_ : nullptr);
  Select(state_.SampleBits == 8 ? opt8bits_ : state_.SampleBits == 16 ? opt16bits_ : nullptr);
  Select(state_.ManualRecording ? optRecordImmediate_ : optRecordProgrammed_);
  Select(state_.AutomaticSave ? option11_ : option10_);
  if (cboInput_ != nullptr) cboInput_->Select(state_.InputSource);
  if (silence_ != nullptr) silence_->Load();
  if (qualityRow_ != nullptr) qualityRow_->Load();
  loading_ = false;
}

void FrmSettings::SelectRateOption() {
  for (QRadioButton* rate :
       {optRate44100_, optRate22050_, optRate11025_, optRate8000_, optRate6000_, optRate48000_}) {
    if (rate->text().toInt() == state_.SampleRate) {
      Select(rate);
      return;
    }
  }
}

// Load alone would leave an old option standing when the state's value has none, so the rate,
// channel and sample size options are cleared first.
void FrmSettings::ShowState() {
  // A rate outside the five leaves no rate option selected.
  for (QRadioButton* options : {optRate44100_, optStereo_, opt8bits_}) {
    // The one option named for each group leads to its parent, and the parent to the rest of the
    // group.
    for (QRadioButton* option : options->parentWidget()->findChildren<QRadioButton*>()) {
      // Keeps the clearing away from the handlers; Load afterwards sets the options with their
      // signals on.
      const QSignalBlocker quiet(option);
      // Qt does not let the checked button of an exclusive group be unchecked by itself, so
      // exclusivity is lifted for the moment.
      option->setAutoExclusive(false);
      option->setChecked(false);
      option->setAutoExclusive(true);
    }
  }
  Load();
}

// Goes through the option, so ManualRecordingChosen runs as it would for a click; nothing happens
// when manual is already chosen.
void FrmSettings::SelectManualRecording() { Select(optRecordImmediate_); }

void FrmSettings::ShowProgrammedControls(bool shown) {
  frmTimes_->setVisible(shown);
  frmManualAuto_->setVisible(shown);
  lblTimes_->setVisible(shown);
}

void FrmSettings::ManualRecordingChosen() {
  state_.ManualRecording = true;
  ShowProgrammedControls(false);
  emit RecordEnabled(true);
}

void FrmSettings::ProgrammedRecordingChosen() {
  state_.ManualRecording = false;
  ShowProgrammedControls(true);
  emit RecordEnabled(false);
  // The times are settled before ProgrammedArmed goes out, so that its receivers read the new
  // ones.
  SetTimes(state_, TimesWhenProgrammed(TimesOf(state_), clock_.Now()));
  // The hidden reload repeats the choice; only the user's choice arms a recording.
  if (!loading_) emit ProgrammedArmed();
}

QString FrmSettings::TimesLabelText() const { return lblTimes_->text(); }

void FrmSettings::SetTimesLabelText(const QString& text) {
  lblTimes_->setText(text);
  // Counts each write, even one that repeats the text already shown.
  ++timesLabelWrites_;
}

void FrmSettings::FileNameClick() {
  // Cancel keeps the name; only a confirmed answer, even an empty one, replaces it.
  auto name = dialogs_.InputBox("Filename: ", "Filename for automatic saving", state_.AutoSaveName);
  if (!name) return;
  // Checked before it is stored, so a refused name leaves the earlier one in place.
  if (const std::string refused = UnusableNameMessage(*name); !refused.empty()) {
    dialogs_.ShowMessage(refused);
    return;
  }
  state_.AutoSaveName = std::move(*name);
}

void FrmSettings::StartTimeClick() {
  const auto answer =
      dialogs_.InputBox("Enter start time recording", "Start time", DateTimeText(state_.StartTime));
  if (!answer || answer->empty()) return;
  const auto entered = ParseDateTime(*answer);
  // An unreadable answer arrives here as nullopt, so the judgement covers both the text and its
  // place relative to the present.
  const TimeEntry entry = JudgeStartTime(entered, clock_.Now());
  if (const std::string message = StartTimeMessage(entry); !message.empty()) {
    dialogs_.ShowMessage(message);
  }
  // Must stand before *entered is read, and relies on JudgeStartTime calling a nullopt invalid.
  // Any other entry takes effect even when a message was shown for it.
  if (entry == TimeEntry::kInvalid) return;
  // The clock is read again: the message may have stood open for a while.
  SetTimes(state_, WithStartTime(TimesOf(state_), entry, *entered, clock_.Now()));
  emit ProgrammedArmed();
}

void FrmSettings::StopTimeClick() {
  const auto answer = dialogs_.InputBox("Enter stop time recording", "Stop time",
                                        DateTimeText(OfferedStopTime(TimesOf(state_))));
  if (!answer || answer->empty()) return;
  const auto entered = ParseDateTime(*answer);
  // Judged against the stored start time rather than the clock, so no second reading of the clock
  // is needed below.
  const TimeEntry entry = JudgeStopTime(entered, state_.StartTime);
  if (const std::string message = StopTimeMessage(entry); !message.empty()) {
    dialogs_.ShowMessage(message);
  }
  // Guards *entered in the same way as in StartTimeClick.
  if (entry == TimeEntry::kInvalid) return;
  SetTimes(state_, WithStopTime(TimesOf(state_), entry, *entered));
  emit ProgrammedArmed();
}

void FrmSettings::MidiClick() {
  const auto chosen = dialogs_.OpenFile({"Midi file (*.mid*)", "*.mid"});
  if (!chosen) return;
  // Said now, while the user is here: at a programmed start nobody may be.
  if (const std::string refused = UnusableNameMessage(*chosen); !refused.empty()) {
    dialogs_.ShowMessage(refused);
    return;
  }
  if (!CanPlayMidiFile(*chosen)) {
    dialogs_.ShowMessage("The file " + *chosen + " is not a MIDI file that can be played.");
    return;
  }
  // Reached only after both checks, so a refused file leaves the earlier choice in place.
  state_.MidiFileName = GetShortName(*chosen);
}

void FrmSettings::closeEvent(QCloseEvent* event) {
  // Unloading: the window is deleted and the main window's next tick loads a fresh one.
  event->accept();
}

}  // namespace orvane::recorder
