#pragma once
// A label that ends the program when clicked or when its access key is pressed (the letter
// after "&" in its caption, with Alt). Shows the caption with that letter underlined.
#include <QLabel>

namespace orvane::recorder {

class QuitLabel : public QLabel {
  Q_OBJECT

 public:
  QuitLabel(const QString& caption, QWidget* parent);

  const QString& Caption() const { return caption_; }

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
};

}  // namespace orvane::recorder
