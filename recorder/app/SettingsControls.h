#pragma once
// The settings window's control table: names, kinds, captions, parents and places (left, top,
// width, height in pixels of the parent's client area), and the font they are measured for.
#include <QFont>
#include <QRect>
#include <QStringList>

#include <span>

namespace orvane::recorder {

inline constexpr int kSettingsClientWidth = 457;
// The window grew downwards by the row of the "Input" list, that of "Stop after" and that of the
// encoding choices (QualityRow).
inline constexpr int kSettingsClientHeight = 424;

struct SettingsControl {
  enum class Kind { kFrame, kOption, kButton, kLabel, kList };
  const char* name;
  Kind kind;
  const char* caption;
  const char* parent;  // nullptr: the window's client area
  QRect place;
};

std::span<const SettingsControl> SettingsControls();

// The places were drawn for a narrow 11-pixel face; in the desktop's wider default face
// "Programmed recording", "Automatic" and "16 bits" would lose their last letters. A
// metric-compatible narrow face at that pixel size keeps every caption whole at its place.
QFont SettingsFont(const QFont& base);

}  // namespace orvane::recorder
