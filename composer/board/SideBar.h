#pragma once
// The note names beside the board: white on black, one name per 16-pixel line, the first level
// with board row 0.
#include <QStringList>
#include <QWidget>

namespace orvane::composer {

class SideBar : public QWidget {
  Q_OBJECT
 public:
  explicit SideBar(QWidget* parent);
  void SetNames(const QStringList& names);
  const QStringList& Names() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList lines_;
};

}  // namespace orvane::composer
