#include "sound_ui/SoundPlayback.h"

#include <QScrollBar>
#include <QTimer>

#include "backends/ThreadPriority.h"
#include "board/BoardWidget.h"
#include "board/MainWindow.h"
#include "midi/PlaybackObserver.h"

namespace orvane::composer {

// Carries one playback's reports to the window's thread, tagged with its run, so that a late
// report of an ended playback never moves the cursor of the next one.
class SoundPlayback::RunObserver : public PlaybackObserver {
 public:
  RunObserver(SoundPlayback& owner, int run) : Owner(owner), Id(run) {}
  void ColumnPlayed(int column) override { emit Owner.columnPlayed(Id, column); }
  void EndReached() override { emit Owner.endReached(Id); }
  void PlaybackEnded() override { emit Owner.playbackEnded(Id); }
  int RunId() const { return Id; }

 private:
  SoundPlayback& Owner;
  int Id;
};

SoundPlayback::SoundPlayback(MainWindow& window)
    : Window(window), Engine(window.Core, Clock), Thread(Engine, [] { RaiseThreadPriority(); }) {
  connect(this, &SoundPlayback::columnPlayed, this, &SoundPlayback::DrawPlayCursor,
          Qt::QueuedConnection);
  connect(this, &SoundPlayback::endReached, this, &SoundPlayback::EndReached, Qt::QueuedConnection);
  connect(this, &SoundPlayback::playbackEnded, this, &SoundPlayback::PlaybackEnded,
          Qt::QueuedConnection);
  // The window stores the new tempo first (its handler was connected earlier); the wait in
  // progress then re-reads it.
  connect(Window.HScroll2, &QScrollBar::valueChanged, this, [this] { Engine.Wake(); });
  Window.SetPlaybackControls(this);
}

SoundPlayback::~SoundPlayback() {
  EndNow();
  Window.SetPlaybackControls(nullptr);
}

void SoundPlayback::Play() {
  Composer& core = Window.Core;
  if (core.ShowPageAt(core.StartColumn))
    Window.HScroll1->setValue(core.HorizontalScrollBar().Value);
  CursorSaved = false;
  Cursor = -1;
  Window.BoardRedrawn = false;
  Window.RedrawBoard();
  // Runs before the latest have returned (at most two: the one ending and the one before it)
  // are no longer called.
  while (!Observers.empty() && Observers.front()->RunId() < Run - 1) Observers.pop_front();
  Observers.push_back(std::make_unique<RunObserver>(*this, ++Run));
  Thread.Play(Observers.back().get());
}

void SoundPlayback::Stop() { Thread.Stop(); }

void SoundPlayback::EndNow() {
  Thread.EndNow();
  Thread.Join();
}

void SoundPlayback::PreviewInstrument() {
  Composer& core = Window.Core;
  if (core.IsLoading) return;
  // Each preview ends its own note where it went, also when another choice came meanwhile.
  const SoundingNote note = core.StartPreview();
  QTimer::singleShot(kPreviewMs, this, [this, note] { Window.Core.EndPreview(note); });
}

void SoundPlayback::DrawPlayCursor(int run, int column) {
  if (run != Run) return;
  Composer& core = Window.Core;
  BoardPainter& painter = Window.Painter;
  QRect touched;
  // After a scroll or resize redraw the saved strip is stale and is not put back.
  if (Cursor >= 0 && Cursor < core.LastViewColumn && CursorSaved && !Window.BoardRedrawn) {
    painter.PutColumn(Cursor);
    touched = painter.ColumnRect(Cursor);
  } else {
    CursorSaved = true;
  }
  Window.BoardRedrawn = false;
  const PageTurn turn = core.TurnPageFor(column);
  if (turn.Turned) {
    Window.SuppressScrollRedraw = true;
    Window.HScroll1->setValue(core.HorizontalScrollBar().Value);
    Window.SuppressScrollRedraw = false;
    Window.RedrawBoard();
    Window.BoardRedrawn = false;
  }
  Cursor = turn.CursorColumn;
  if (Cursor >= 0) {
    painter.GetColumn(Cursor);
    touched = touched.united(painter.DrawPlayCursor(Cursor, core.UseAlphaBlending));
  }
  if (!touched.isEmpty()) Window.MusicBox->update(touched);
}

void SoundPlayback::EndReached(int run) {
  if (run != Run || !Window.Core.IsPlaying) return;
  // As the Stop button would: the controls come back at once, the notes end after one more
  // interval.
  Window.Core.IsPlaying = false;
  Window.UnlockControls();
  Window.PlayAndStop[1]->setChecked(true);
}

void SoundPlayback::PlaybackEnded(int run) {
  if (run != Run) return;
  Cursor = -1;
  CursorSaved = false;
  if (!Window.Core.IsPlaying) Window.RedrawBoard();  // removes the cursor
}

}  // namespace orvane::composer
