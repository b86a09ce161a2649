#pragma once
// The main window's control table: captions, places (left, top, width, height in pixels of the
// client area, the statistics label's of Frame4's), tooltips and states at start.
#include <QColor>
#include <QRect>

namespace orvane::recorder {

inline constexpr int kMainClientWidth = 472;
// The window grew downwards by the take's waveform (WaveformView).
inline constexpr int kMainClientHeight = 326;
inline const QColor kLightGrey(224, 224, 224);

struct MainButtonRow {
  const char* name;
  const char* caption;
  QRect place;  // client area, pixels
  const char* tooltip;
  bool enabledAtStart;
};

inline const MainButtonRow kButtons[] = {
    {"cmdReset",
     "Reset",
     {8, 8, 65, 33},
     "To start a new recording and adjusting all settings",
     true},
    {"cmdRecord", "Record", {73, 8, 65, 33}, "Start recording immediate", true},
    {"cmdStop", "Stop", {138, 8, 65, 33}, "Stop recording or playing", false},
    {"cmdPlay", "Play", {203, 8, 65, 33}, "Play the recording", false},
    {"cmdSave", "Save", {268, 8, 65, 33}, "Save the recording as as WAV file", false},
    {"cmdSettings",
     "Settings",
     {336, 8, 65, 33},
     "Change rate, stereo/mono, 8/16 bits and program an automatic recording",
     true},
};
inline constexpr char kFrame5Caption[] = "Starting position for play (in milliseconds)";
inline const QRect kFrame5Place(8, 48, 321, 57);
inline const QRect kSlider1Place(16, 64, 305, 25);
inline constexpr char kSlider1Tooltip[] = "You can choose a beginning for playing the recording";
inline constexpr char kFrame4Caption[] = "Statistics";
inline const QRect kFrame4Place(8, 112, 321, 121);
inline const QRect kStatisticsLabelPlace(8, 16, 305, 97);  // in Frame4
inline constexpr char kStatisticsLabelTooltip[] = "Information about the recording";
inline constexpr char kLabel1Caption[] = "&Quit";
inline const QRect kLabel1Place(416, 224, 49, 17);
inline constexpr int kSliderEmptyMaximum = 10;

// Pause of a manual take, in the free place right of "Settings"; it reads kCmdResumeCaption
// while paused.
inline constexpr char kCmdPauseCaption[] = "Pause";
inline constexpr char kCmdResumeCaption[] = "Resume";
inline const QRect kCmdPausePlace(404, 8, 61, 33);
inline constexpr char kCmdPauseTooltip[] =
    "Pause the recording: nothing is recorded until Resume; the level still shows the input";

// What arrives while recording, in the free column right of the two frames: the input's level
// and the take's times. Places in their frame.
inline constexpr char kFrmLevelCaption[] = "Input level";
inline const QRect kFrmLevelPlace(336, 48, 129, 57);
inline const QRect kPicLevelPlace(8, 20, 113, 12);
inline constexpr char kPicLevelTooltip[] =
    "Peak level of the input while recording, -60 dB to full scale; the white mark holds the "
    "highest peak";
inline const QRect kLblLevelPlace(8, 35, 113, 17);
inline constexpr char kFrmTakeTimeCaption[] = "Take";
inline const QRect kFrmTakeTimePlace(336, 112, 129, 105);
inline const QRect kLblElapsedPlace(8, 20, 113, 17);
inline const QRect kLblTimeLeftPlace(8, 40, 113, 17);
inline const QRect kLblCountdownPlace(8, 60, 113, 17);

}  // namespace orvane::recorder
