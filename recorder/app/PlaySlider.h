#pragma once
// The play-position slider (milliseconds within the recording): the arrow keys move it by
// kSingleStepMs, Page Up and Page Down by kPageStepMs, and a left click on the groove puts
// the handle where it was clicked rather than a page towards it.
#include <QSlider>

namespace orvane::recorder {

class PlaySlider : public QSlider {
  Q_OBJECT

 public:
  static constexpr int kSingleStepMs = 1000;
  static constexpr int kPageStepMs = 5000;

  explicit PlaySlider(QWidget* parent);
};

}  // namespace orvane::recorder
