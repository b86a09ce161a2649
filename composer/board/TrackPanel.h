#pragma once
// The two rows of track buttons: TrackSel 0..7 (the edit track, one down at a time) in
// EditTrackFrame and the push-style hide boxes TrackHide 0..7 in MuteTrackFrame, each in its
// track's colour with captions "1".."8".
#include <QFrame>
#include <QPushButton>
#include <array>
#include <functional>

#include "model/SongModel.h"

namespace orvane::composer {

class TrackPanel {
 public:
  TrackPanel(QFrame* editTrackFrame, QFrame* muteTrackFrame, const QFont& captionFont);

  std::array<QPushButton*, kTrackCount> TrackSel{};
  std::array<QPushButton*, kTrackCount> TrackHide{};

  std::function<void(int)> OnEditTrackClicked;  // track 0..7
  std::function<void(int)> OnHideClicked;       // track 0..7, after its tick changed

  // Shows the panel as the model has it: the edit button down, ticks, and the enable rules
  // (the edit track's hide box and every hidden track's edit button disabled).
  void Show(int editTrack, const TrackFlags& visible);
};

}  // namespace orvane::composer
