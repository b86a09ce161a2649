#pragma once
// The level meter's bar: kMeterFloorDb at the left edge, full scale at the right; green, then
// yellow from kLoudDb, red from kClipDb; the hold mark a white line. It only draws what it is
// given (LevelHold works it out).
#include <QWidget>

namespace orvane::recorder {

class LevelBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kLoudDb = -12.0;
  static constexpr double kClipDb = -3.0;

  explicit LevelBar(QWidget* parent);

  // Levels in dBFS, kMeterFloorDb..0.
  void SetLevels(double levelDb, double holdDb);
  double LevelDb() const { return levelDb_; }
  double HoldDb() const { return holdDb_; }

  // Pixels of a bar `width` wide that a level fills, 0..width.
  static int FillWidth(double db, int width);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double levelDb_;
  double holdDb_;
};

}  // namespace orvane::recorder
