/*
 * Holds the settings window's layout as constant data, and derives the font its captions are drawn
 * in. A control refers to its parent by name, and each parent stands before its children, so one
 * pass from top to bottom can build the window. Places add up through the parents: "cmdStartTime"
 * lies at 16, 24 in "frmTimes", which lies at 168, 8 in "Frame6" at 128, 8, so its left is 312 and
 * its top 40 in the window.
 */
#include "app/SettingsControls.h"

namespace orvane::recorder {

namespace {

using Kind = SettingsControl::Kind;

// "At load" states are set by the window.
const SettingsControl kControls[] = {
    {"Frame1", Kind::kFrame, "Sample rate (Hz)", nullptr, {8, 8, 105, 137}},
    {"optRate44100", Kind::kOption, "44100", "Frame1", {24, 24, 73, 21}},
    {"optRate22050", Kind::kOption, "22050", "Frame1", {24, 44, 73, 21}},
    {"optRate11025", Kind::kOption, "11025", "Frame1", {24, 64, 73, 21}},
    {"optRate8000", Kind::kOption, "8000", "Frame1", {24, 84, 73, 21}},
    {"optRate6000", Kind::kOption, "6000", "Frame1", {24, 104, 73, 21}},
    // The sound servers' own rate, in the strip left below the five older rates.
    {"optRate48000", Kind::kOption, "48000", "Frame1", {24, 121, 73, 15}},
    {"Frame2", Kind::kFrame, "Channels", nullptr, {8, 160, 105, 73}},
    {"optStereo", Kind::kOption, "stereo", "Frame2", {24, 24, 57, 17}},
    {"optMono", Kind::kOption, "mono", "Frame2", {24, 48, 57, 17}},
    {"Frame3", Kind::kFrame, "Resolution", nullptr, {8, 248, 105, 73}},
    {"opt8bits", Kind::kOption, "8 bits", "Frame3", {24, 24, 57, 17}},
    {"opt16bits", Kind::kOption, "16 bits", "Frame3", {24, 48, 57, 17}},
    {"Frame6", Kind::kFrame, "Recoding options", nullptr, {128, 8, 321, 233}},
    {"optRecordImmediate", Kind::kOption, "Manual recording", "Frame6", {16, 24, 137, 17}},
    {"optRecordProgrammed", Kind::kOption, "Programmed recording", "Frame6", {16, 48, 137, 17}},
    {"frmTimes", Kind::kFrame, "Enter times", "Frame6", {168, 8, 145, 105}},
    {"cmdStartTime", Kind::kButton, "Start time", "frmTimes", {16, 24, 113, 25}},
    {"cmdStopTime", Kind::kButton, "Stop time", "frmTimes", {16, 64, 113, 25}},
    {"frmManualAuto", Kind::kFrame, "Saving file", "Frame6", {168, 112, 145, 113}},
    {"Option10", Kind::kOption, "Manual", "frmManualAuto", {16, 24, 105, 13}},
    {"Option11", Kind::kOption, "Automatic", "frmManualAuto", {16, 48, 73, 13}},
    {"cmdFileName", Kind::kButton, "Filename", "frmManualAuto", {24, 72, 105, 25}},
    {"lblTimes", Kind::kLabel, " ", "Frame6", {16, 80, 137, 81}},
    {"cmdMidi", Kind::kButton, "Choose midi file to record", nullptr, {128, 256, 169, 25}},
    {"cmdOke", Kind::kButton, "Ok", nullptr, {320, 280, 105, 25}},
    {"lblInput", Kind::kLabel, "Input", nullptr, {8, 332, 41, 22}},
    {"cboInput", Kind::kList, "", nullptr, {56, 332, 393, 22}},
};

}  // namespace

// The span views a static array, so it stays valid while the program runs and the caller has
// nothing to free.
std::span<const SettingsControl> SettingsControls() { return kControls; }

// Works on a copy, so base is unchanged and its other attributes, such as weight and italics,
// carry over.
QFont SettingsFont(const QFont& base) {
  QFont font(base);
  // Families are tried in this order, so a later one serves only where those before it are not
  // installed.
  font.setFamilies(QStringList{"Liberation Sans", "Arial", "Helvetica"});
  // A pixel size replaces the point size base may have; points would make the text grow with the
  // screen's resolution setting while the places stay in pixels.
  font.setPixelSize(11);
  return font;
}

}  // namespace orvane::recorder
