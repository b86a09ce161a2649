#include "sound_ui/SoundPlayback.h"

#include <QScrollBar>
#include <QTimer>

#include "backends/ThreadPriority.h"
#include "board/BoardView.h"
#include "board/MainWindow.h"
#include "board/MainWindowUi.h"
#include "board/TransportControls.h"
#include "midi/PlaybackObserver.h"

namespace orvane::composer {

// Carries one playback's reports to the window's thread, tagged with its run, so that a late
// report of an ended playback never moves the cursor of the next one.
class SoundPlayback::RunObserver : public PlaybackObserver {
 public:
  RunObserver(SoundPlayback& owner, int run) : owner_(owner), id_(run) {}
  void ColumnPlayed(int column) override { emit owner_.columnPlayed(id_, column); }
  void EndReached() override { emit owner_.endReached(id_); }
  void PlaybackEnded() override { emit owner_.playbackEnded(id_); }
  int RunId() const { return id_; }

 private:
  SoundPlayback& owner_;
  int id_;
};

SoundPlayback::SoundPlayback(MainWindow& window)
    : window_(window),
      engine_(window.Core(), clock_),
      thread_(engine_, [] { RaiseThreadPriority(); }) {
  connect(this, &SoundPlayback::columnPlayed, this, &SoundPlayback::ColumnPlayed,
          Qt::QueuedConnection);
  connect(this, &SoundPlayback::endReached, this, &SoundPlayback::EndReached, Qt::QueuedConnection);
  connect(this, &SoundPlayback::playbackEnded, this, &SoundPlayback::PlaybackEnded,
          Qt::QueuedConnection);
  // The window stores the new tempo first (its handler was connected earlier); the wait in
  // progress then re-reads it.
  connect(window_.Ui().HScroll2, &QScrollBar::valueChanged, this, [this] { engine_.Wake(); });
  window_.SetPlaybackControls(this);
}

SoundPlayback::~SoundPlayback() {
  EndNow();
  window_.SetPlaybackControls(nullptr);
}

int SoundPlayback::CursorColumn() const { return window_.Board().PlayCursorColumn(); }

void SoundPlayback::Play() {
  window_.Board().StartPlayCursor();
  // Runs before the latest have returned (at most two: the one ending and the one before it)
  // are no longer called.
  while (!observers_.empty() && observers_.front()->RunId() < run_ - 1) observers_.pop_front();
  observers_.push_back(std::make_unique<RunObserver>(*this, ++run_));
  thread_.Play(observers_.back().get());
}

void SoundPlayback::Stop() { thread_.Stop(); }

void SoundPlayback::EndNow() {
  thread_.EndNow();
  thread_.Join();
}

void SoundPlayback::PreviewInstrument() {
  Composer& core = window_.Core();
  if (core.IsLoading) return;
  // Each preview ends its own note where it went, also when another choice came meanwhile.
  const SoundingNote note = core.StartPreview();
  QTimer::singleShot(kPreviewMs, this, [this, note] { window_.Core().EndPreview(note); });
}

void SoundPlayback::ColumnPlayed(int run, int column) {
  if (run == run_) window_.Board().ShowPlayCursor(column);
}

void SoundPlayback::EndReached(int run) {
  if (run == run_) window_.Transport().PlaybackReachedEnd();
}

void SoundPlayback::PlaybackEnded(int run) {
  if (run == run_) window_.Board().EndPlayCursor();
}

}  // namespace orvane::composer
