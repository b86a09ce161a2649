#include "board/WindowFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace orvane::composer {

namespace {

// Verdana's nearest free relative is DejaVu Sans (the same designer's proportions); Arial's is
// Liberation Sans, made to its metrics.
QString InstalledFamily(const QStringList& wanted) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : wanted)
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont Font(const QStringList& wanted, qreal points, bool bold) {
  QFont font(InstalledFamily(wanted));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

const QStringList kVerdanaLike{"Verdana", "DejaVu Sans", "Liberation Sans"};
const QStringList kArialLike{"Arial", "Liberation Sans", "DejaVu Sans"};

}  // namespace

QFont WindowFont() { return Font(kVerdanaLike, 8.25, false); }
QFont SideBarFont() { return Font(kVerdanaLike, 9.75, false); }
QFont TrackButtonFont() { return Font(kArialLike, 12, true); }

}  // namespace orvane::composer
