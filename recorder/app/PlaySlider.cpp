#include "app/PlaySlider.h"

#include <QProxyStyle>

namespace orvane::recorder {

namespace {

class JumpToClickStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

}  // namespace

PlaySlider::PlaySlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setSingleStep(kSingleStepMs);
  setPageStep(kPageStepMs);
  // The proxy draws with the application's style and lives as long as the slider.
  auto* style = new JumpToClickStyle();
  style->setParent(this);
  setStyle(style);
}

}  // namespace orvane::recorder
