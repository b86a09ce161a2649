/*
 * Builds two rows of checkable buttons, one pair per track, and passes user clicks to the
 * callbacks. State flows back through Show, which sets both rows from the model.
 */
#include "board/TrackPanel.h"

#include <QButtonGroup>

#include "model/Tables.h"

namespace orvane::composer {

namespace {

// A palette rather than a style sheet: sheets on sixteen buttons cost the window's start.
QPalette ButtonPalette(QPalette palette, Rgb colour) {
  const QColor fill(colour.Red, colour.Green, colour.Blue);
  palette.setColor(QPalette::Button, fill);
  // The Window role matters because the button fills its own background with it.
  palette.setColor(QPalette::Window, fill);
  palette.setColor(QPalette::ButtonText, Qt::black);
  // Must follow the line above, which sets the text colour for all states, disabled included.
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
  return palette;
}

QPushButton* MakeButton(QFrame* frame, int track, const QFont& font) {
  auto* button = new QPushButton(QString::number(track + 1), frame);
  // Buttons are 25 wide at steps of 24, so neighbours share a one-pixel edge: track 1 starts at
  // 24, where track 0 ends.
  button->setGeometry(24 * track, 0, 25, 25);
  button->setFont(font);
  button->setCheckable(true);
  button->setPalette(ButtonPalette(button->palette(), TrackColor(track)));
  button->setAutoFillBackground(true);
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
    // Connected to clicked, not toggled, so Show can set ticks without calling back. The lambda
    // holds this, so the panel must stay at its address.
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
    // The exclusive group ignores unchecking its pressed button. Going from track 2 to 5, button 2
    // stays down until button 5 is checked and releases it.
    TrackSel[t]->setChecked(t == editTrack);
    TrackSel[t]->setEnabled(visible[t]);
    TrackHide[t]->setChecked(!visible[t]);
    TrackHide[t]->setEnabled(t != editTrack);
  }
}

}  // namespace orvane::composer
