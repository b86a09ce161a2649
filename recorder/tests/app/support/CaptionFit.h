#pragma once
// Whether every caption of a window is drawn whole inside its control: the caption's width in
// the control's own font, plus what the style puts beside it (the round or square indicator
// and its spacing, a push button's margins, a frame title's indent), against the control's
// width; and the font's line height against the control's height.
#include <QStringList>

class QWidget;

namespace orvane::recorder::test {

// Widths in pixels: the caption and what the style adds to it; 0 when the widget has no caption.
int CaptionWidth(const QWidget* widget);

// "name: needs W x H, has w x h" for every control of window whose caption is clipped.
QStringList ClippedCaptions(const QWidget* window);

}  // namespace orvane::recorder::test
