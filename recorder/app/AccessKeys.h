#pragma once
// Access keys of the windows' controls: Alt with a letter or digit of the caption. The captions
// stay exactly as they read: an "&" would be part of a button's text, and the style draws its
// underline. The key is the control's own shortcut instead: a button or option is clicked, as
// its mnemonic would click it; any other control (a list, a spin box) takes the focus.
#include <QWidget>

#include <span>

namespace orvane::recorder {

struct AccessKey {
  const char* control;  // object name
  Qt::Key key;          // with Alt
};

inline constexpr AccessKey kMainAccessKeys[] = {
    {"cmdReset", Qt::Key_E}, {"cmdRecord", Qt::Key_R}, {"cmdStop", Qt::Key_S},
    {"cmdPlay", Qt::Key_P},  {"cmdSave", Qt::Key_A},   {"cmdSettings", Qt::Key_T},
    {"cmdPause", Qt::Key_U},
};

inline constexpr AccessKey kSettingsAccessKeys[] = {
    {"optRate44100", Qt::Key_4},
    {"optRate22050", Qt::Key_2},
    {"optRate11025", Qt::Key_1},
    {"optRate8000", Qt::Key_8},
    {"optRate6000", Qt::Key_6},
    {"optRate48000", Qt::Key_0},
    {"optStereo", Qt::Key_E},
    {"optMono", Qt::Key_M},
    {"opt8bits", Qt::Key_B},
    {"opt16bits", Qt::Key_T},
    {"optRecordImmediate", Qt::Key_U},
    {"optRecordProgrammed", Qt::Key_P},
    {"cmdStartTime", Qt::Key_S},
    {"cmdStopTime", Qt::Key_O},
    {"Option10", Qt::Key_N},
    {"Option11", Qt::Key_A},
    {"cmdFileName", Qt::Key_F},
    {"cmdMidi", Qt::Key_C},
    {"cmdOke", Qt::Key_K},
    {"cboInput", Qt::Key_I},
    {"spnStopOnSilence", Qt::Key_R},
    {"spnQuality", Qt::Key_Q},
    {"spnFlacLevel", Qt::Key_L},
};

// Gives each named control of `window` its key; a name not found is passed over.
void SetAccessKeys(QWidget* window, std::span<const AccessKey> keys);

}  // namespace orvane::recorder
