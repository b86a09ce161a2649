#include "board/TrackPanel.h"

#include <QButtonGroup>

#include "model/Tables.h"

namespace orvane {

namespace {

QString ButtonStyle(Rgb colour) {
  const QString fill = QStringLiteral("rgb(%1,%2,%3)").arg(colour.Red).arg(colour.Green).arg(colour.Blue);
  return QStringLiteral(
             "QPushButton { background-color: %1; color: black; border: 2px outset %1; padding: 0; }"
             "QPushButton:checked { border: 2px inset black; }"
             "QPushButton:disabled { color: rgb(128,128,128); }")
      .arg(fill);
}

QPushButton* MakeButton(QFrame* frame, int track, const QFont& font) {
  auto* button = new QPushButton(QString::number(track + 1), frame);
  button->setGeometry(24 * track, 0, 25, 25);
  button->setFont(font);
  button->setCheckable(true);
  button->setStyleSheet(ButtonStyle(TrackColor(track)));
  return button;
}

}  // namespace

TrackPanel::TrackPanel(QFrame* editTrackFrame, QFrame* muteTrackFrame, const QFont& captionFont) {
  auto* group = new QButtonGroup(editTrackFrame);
  group->setExclusive(true);
  for (int t = 0; t < kTrackCount; ++t) {
    TrackSel[t] = MakeButton(editTrackFrame, t, captionFont);
    TrackSel[t]->setObjectName(QStringLiteral("TrackSel%1").arg(t));
    group->addButton(TrackSel[t], t);
    QObject::connect(TrackSel[t], &QPushButton::clicked, editTrackFrame, [this, t] {
      if (OnEditTrackClicked) OnEditTrackClicked(t);
    });
    TrackHide[t] = MakeButton(muteTrackFrame, t, captionFont);
    TrackHide[t]->setObjectName(QStringLiteral("TrackHide%1").arg(t));
    QObject::connect(TrackHide[t], &QPushButton::clicked, muteTrackFrame, [this, t] {
      if (OnHideClicked) OnHideClicked(t);
    });
  }
}

void TrackPanel::Show(int editTrack, const TrackFlags& visible) {
  for (int t = 0; t < kTrackCount; ++t) {
    TrackSel[t]->setChecked(t == editTrack);
    TrackSel[t]->setEnabled(visible[t]);
    TrackHide[t]->setChecked(!visible[t]);
    TrackHide[t]->setEnabled(t != editTrack);
  }
}

}  // namespace orvane
