/*
 * Measures the width a control's caption needs and lists the controls too small for theirs. The
 * measuring function tries one widget class after another and asks the widget's own style for the
 * extra space. The listing function runs it over a window's descendants and takes a width of 0 as
 * nothing to check.
 */
#include "support/CaptionFit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocumentFragment>

namespace orvane::recorder::test {

int CaptionWidth(const QWidget* widget) {
  const QFontMetrics metrics(widget->font());
  const QStyle* style = widget->style();
  // The ampersand that marks a shortcut key is not drawn, so it must not count. The text is taken
  // by value, which leaves the widget's caption untouched.
  const auto textWidth = [&](QString text) { return metrics.horizontalAdvance(text.remove('&')); };
  if (const auto* radio = qobject_cast<const QRadioButton*>(widget)) {
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget) +
           textWidth(radio->text());
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) +
           textWidth(check->text());
  }
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    return 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget) +
           textWidth(button->text());
  }
  if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
    if (frame->title().isEmpty()) return 0;
    // The title's indent is no plain metric: the style has to lay the box out, from an option
    // filled with the frame's own state, title and alignment.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = frame->alignment();
    const QRect label =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    // The title keeps as far from the right corner as from the left one.
    return 2 * label.left() + textWidth(frame->title());
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    // Wrapped or multi-line text has no single line width to compare, so such labels pass as 0 and
    // are skipped.
    if (label->wordWrap() || label->text().contains('\n')) return 0;
    // Tags would add to the width though they are never drawn, so rich text is measured as its
    // plain text.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return textWidth(rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                          : label->text());
  }
  return 0;
}

QStringList ClippedCaptions(const QWidget* window) {
  QStringList clipped;
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    const int width = CaptionWidth(widget);
    if (width == 0) continue;
    const int height = QFontMetrics(widget->font()).height();
    // An exact fit passes: a caption needing 80 x 13 fits 80 x 13, but is listed in a control of
    // 79 x 13.
    if (width <= widget->width() && height <= widget->height()) continue;
    clipped << QString("%1: needs %2 x %3, has %4 x %5")
                   .arg(widget->objectName())
                   .arg(width)
                   .arg(height)
                   .arg(widget->width())
                   .arg(widget->height());
  }
  return clipped;
}

}  // namespace orvane::recorder::test
