#include "midi/PlaybackEngine.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "midi/Clock.h"
#include "midi/MidiOutput.h"
#include "midi/PlaybackObserver.h"

namespace orvane::composer {

namespace {

// The tempo bar writes ColumnInterval from the window's thread while a wait reads it.
uint32_t ReadColumnInterval(Composer& composer) {
  const int16_t interval = std::atomic_ref<int16_t>(composer.ColumnInterval).load();
  return interval > 0 ? static_cast<uint32_t>(interval) : 0u;
}

}  // namespace

void PlaybackEngine::Run(PlaybackRequests& requests, PlaybackObserver* observer) {
  Begin();
  mark_ = playClock_.Ticks();
  bool endedAtOnce = false;
  while (!requests.Stop.load()) {
    if (!WaitOneInterval(requests)) {
      endedAtOnce = true;
      break;
    }
    mark_ = playClock_.Ticks();
    const int column = position_;
    PlayColumn();
    if (observer) observer->ColumnPlayed(column);
    if (!Advance()) {
      if (observer) observer->EndReached();
      break;
    }
  }
  if (!endedAtOnce) WaitOneInterval(requests);
  Finish();
  if (observer) observer->PlaybackEnded();
}

void PlaybackEngine::SetTempo(int tempo) {
  state_.SetTempo(tempo);
  Wake();
}

void PlaybackEngine::Wake() { playClock_.Wake(); }

void PlaybackEngine::Begin() {
  lastInstrument_.fill(-1);
  sounding_.fill(SoundingNote{});
  SongSounds sounds;
  {
    std::lock_guard lock(state_.SongLock);
    position_ = std::clamp<int>(state_.StartColumn, 0, kLastColumn);
    state_.FindSongEnd();
    sounds = SoundsOf(state_);
  }
  // An undo or a paste may have brought back instruments the output let go of; loading them
  // now, before the first column's deadline is taken, keeps every note of the song on time.
  // Outside the lock: the window may edit meanwhile.
  if (state_.Output) state_.Output->KeepSoundsReady(sounds);
}

bool PlaybackEngine::WaitOneInterval(const PlaybackRequests& requests) {
  // Lateness is not made up: every interval counts from the moment the previous wait ended.
  for (;;) {
    if (requests.EndNow.load()) return false;
    const uint32_t interval = ReadColumnInterval(state_);
    if (playClock_.Ticks() - mark_ >= interval) return true;
    playClock_.WaitUntil(mark_, interval);
  }
}

void PlaybackEngine::PlayColumn() {
  TrackFlags visible{};
  std::array<int16_t, kTrackCount> cells{};
  std::array<int16_t, kTrackCount> instruments{};
  {
    std::lock_guard lock(state_.SongLock);
    // A song edited shorter during playback may leave the position past the last column.
    if (position_ > kLastColumn) return;
    visible = state_.TrackVisible;
    for (int t = 0; t < kTrackCount; ++t) {
      cells[t] = state_.NoteGrid[t][position_];
      instruments[t] = state_.InstrumentGrid[t][position_];
    }
  }
  for (int t = 0; t < kTrackCount; ++t)
    if (visible[t]) PlayTrack(t, cells[t], instruments[t]);
}

void PlaybackEngine::PlayTrack(int track, int16_t cell, int16_t instrument) {
  state_.CurrentChannel = static_cast<int16_t>(track);
  const bool startsNote = IsFirstCell(cell);
  if (startsNote && instrument != lastInstrument_[track]) state_.SelectInstrument(instrument);
  // A held cell neither ends nor starts a note; anything else ends the sounding one. The
  // note-off goes where its note-on went, even if the instrument just switched between a
  // program and a percussion sound.
  if (!IsHeldCell(cell) && sounding_[track].Sounding()) {
    state_.NoteOff(sounding_[track]);
    sounding_[track] = SoundingNote{};
  }
  if (startsNote) {
    sounding_[track] = state_.NoteOn(RowOfCell(cell));
    lastInstrument_[track] = instrument;
  }
}

bool PlaybackEngine::Advance() {
  ++position_;
  std::lock_guard lock(state_.SongLock);
  return position_ <= state_.SongEnd;
}

void PlaybackEngine::Finish() {
  TrackFlags visible{};
  {
    std::lock_guard lock(state_.SongLock);
    visible = state_.TrackVisible;
  }
  for (int t = 0; t < kTrackCount; ++t) {
    if (visible[t]) state_.CurrentChannel = static_cast<int16_t>(t);
    // Also a track hidden since its note started: a note left sounding would never end.
    if (sounding_[t].Sounding()) {
      state_.NoteOff(sounding_[t]);
      sounding_[t] = SoundingNote{};
    }
  }
}

}  // namespace orvane::composer
