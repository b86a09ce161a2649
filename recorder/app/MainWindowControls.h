#pragma once
// The main window's control table: captions, places (left, top, width, height in pixels of the
// client area, the statistics label's of Frame4's), tooltips and states at start.
#include <QColor>
#include <QRect>

namespace orvane {

inline constexpr int kMainClientWidth = 472;
inline constexpr int kMainClientHeight = 251;
inline const QColor kLightGrey(224, 224, 224);

struct MainButtonRow {
  const char* name;
  const char* caption;
  QRect place;  // client area, pixels
  const char* tooltip;
  bool enabledAtStart;
};

inline const MainButtonRow kButtons[] = {
    {"cmdReset", "Reset", {8, 8, 65, 33},
     "To start a new recording and adjusting all settings", true},
    {"cmdRecord", "Record", {73, 8, 65, 33}, "Start recording immediate", true},
    {"cmdStop", "Stop", {138, 8, 65, 33}, "Stop recording or playing", false},
    {"cmdPlay", "Play", {203, 8, 65, 33}, "Play the recording", false},
    {"cmdSave", "Save", {268, 8, 65, 33}, "Save the recording as as WAV file", false},
    {"cmdSettings", "Settings", {336, 8, 65, 33},
     "Change rate, stereo/mono, 8/16 bits and program an automatic recording", true},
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

}  // namespace orvane
