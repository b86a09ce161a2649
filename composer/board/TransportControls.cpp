/*
 * Turns the transport buttons and tempo bar into calls on the Composer and the current
 * PlaybackControls. Play locks the controls and then starts the sound; they come back through Stop
 * or through the sound side's report that the song ended.
 */
#include "board/TransportControls.h"

#include <QScrollBar>

#include "board/BoardView.h"
#include "board/MainWindowUi.h"
#include "board/SilentPlayback.h"
#include "core/Composer.h"

namespace orvane::composer {

TransportControls::TransportControls(Composer& core, const MainWindowUi& ui, BoardView& board)
    : core_(core),
      ui_(ui),
      board_(board),
      silent_(std::make_unique<SilentPlayback>([this] { PlaybackFinished(); })),
      playback_(silent_.get()),
      lockedControls_{ui.FunctionsFrame, ui.EditTrackFrame, ui.MuteTrackFrame,
                      ui.TransposeFrame, ui.Combo1,         ui.RewindBut},
      lockedItems_{ui.mNew, ui.mOpen, ui.mSave, ui.mSaveAs, ui.mExporttoMidi, ui.mFlipNotes} {
  connect(ui_.HScroll2, &QScrollBar::valueChanged, this, &TransportControls::TempoChanged);
  connect(ui_.HScroll2, &QScrollBar::sliderReleased, this, [this] {
    if (OnSongEdited) OnSongEdited();
  });
  connect(ui_.RewindBut, &QToolButton::clicked, this, &TransportControls::RewindClicked);
  connect(ui_.PlayAndStop[0], &QToolButton::clicked, this, &TransportControls::PlayClicked);
  connect(ui_.PlayAndStop[1], &QToolButton::clicked, this, &TransportControls::StopClicked);
}

TransportControls::~TransportControls() = default;

void TransportControls::SetPlaybackControls(PlaybackControls* controls) {
  // Null falls back to the silent one, so playback_ can be called without a check.
  playback_ = controls ? controls : silent_.get();
}

void TransportControls::TempoChanged(int value) {
  core_.SetTempo(value);
  ui_.TempoLabel->setText(QString::number(core_.Tempo));
  // A drag changes the value many times but counts as one edit, reported on release.
  if (!ui_.HScroll2->isSliderDown() && !core_.IsLoading && OnSongEdited) OnSongEdited();
}

void TransportControls::SetLocked(bool locked) {
  for (QWidget* control : lockedControls_) control->setEnabled(!locked);
  for (QAction* item : lockedItems_) item->setEnabled(!locked);
  // Set before the callback, which may read Locked().
  locked_ = locked;
  if (OnLockChanged) OnLockChanged();
}

void TransportControls::PlayClicked() {
  board_.FocusBoard();
  if (!core_.StartPlayback()) return;
  // Locking must come before Play: SilentPlayback finishes inside that call and unlocks again, so
  // the reverse order would leave the controls locked.
  SetLocked(true);
  playback_->Play();
}

void TransportControls::StopClicked() {
  board_.FocusBoard();
  if (!core_.IsPlaying) return;
  // The controls come back before the flag clears: undo goes by the lock alone.
  SetLocked(false);
  core_.EndPlayback();
  playback_->Stop();
}

void TransportControls::ShowStopped() {
  SetLocked(false);
  // setChecked does not emit clicked, so StopClicked does not run and the sound side gets no Stop
  // call.
  ui_.PlayAndStop[1]->setChecked(true);
}

void TransportControls::PlaybackFinished() {
  core_.EndPlayback();
  ShowStopped();
  board_.RedrawBoard();
}

void TransportControls::PlaybackReachedEnd() {
  // As the Stop button would: the controls come back at once, the notes end after one more
  // interval.
  if (!core_.EndPlayback()) return;
  ShowStopped();
}

void TransportControls::EndNow() {
  // Also after Stop: the last step, final wait and note-offs may still be running.
  playback_->EndNow();
  core_.EndPlayback();
}

void TransportControls::RewindClicked() {
  board_.FocusBoard();
  core_.Rewind();
  board_.RedrawBoard();
  ui_.HScroll1->setValue(ui_.HScroll1->minimum());
}

}  // namespace orvane::composer
