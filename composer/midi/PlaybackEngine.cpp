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
  Mark = PlayClock.Ticks();
  bool endedAtOnce = false;
  while (!requests.Stop.load()) {
    if (!WaitOneInterval(requests)) {
      endedAtOnce = true;
      break;
    }
    Mark = PlayClock.Ticks();
    const int column = Position;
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
  State.SetTempo(tempo);
  Wake();
}

void PlaybackEngine::Wake() { PlayClock.Wake(); }

void PlaybackEngine::Begin() {
  LastInstrument.fill(-1);
  Sounding.fill(SoundingNote{});
  SongSounds sounds;
  {
    std::lock_guard lock(State.SongLock);
    Position = std::clamp<int>(State.StartColumn, 0, kLastColumn);
    State.FindSongEnd();
    sounds = SoundsOf(State);
  }
  // An undo or a paste may have brought back instruments the output let go of; loading them
  // now, before the first column's deadline is taken, keeps every note of the song on time.
  // Outside the lock: the window may edit meanwhile.
  if (State.Output) State.Output->KeepSoundsReady(sounds);
}

bool PlaybackEngine::WaitOneInterval(const PlaybackRequests& requests) {
  // Lateness is not made up: every interval counts from the moment the previous wait ended.
  for (;;) {
    if (requests.EndNow.load()) return false;
    const uint32_t interval = ReadColumnInterval(State);
    if (PlayClock.Ticks() - Mark >= interval) return true;
    PlayClock.WaitUntil(Mark, interval);
  }
}

void PlaybackEngine::PlayColumn() {
  TrackFlags visible{};
  std::array<int16_t, kTrackCount> cells{};
  std::array<int16_t, kTrackCount> instruments{};
  {
    std::lock_guard lock(State.SongLock);
    // A song edited shorter during playback may leave the position past the last column.
    if (Position > kLastColumn) return;
    visible = State.TrackVisible;
    for (int t = 0; t < kTrackCount; ++t) {
      cells[t] = State.NoteGrid[t][Position];
      instruments[t] = State.InstrumentGrid[t][Position];
    }
  }
  for (int t = 0; t < kTrackCount; ++t)
    if (visible[t]) PlayTrack(t, cells[t], instruments[t]);
}

void PlaybackEngine::PlayTrack(int track, int16_t cell, int16_t instrument) {
  State.CurrentChannel = static_cast<int16_t>(track);
  const bool startsNote = IsFirstCell(cell);
  if (startsNote && instrument != LastInstrument[track]) State.SelectInstrument(instrument);
  // A held cell neither ends nor starts a note; anything else ends the sounding one. The
  // note-off goes where its note-on went, even if the instrument just switched between a
  // program and a percussion sound.
  if (!IsHeldCell(cell) && Sounding[track].Sounding()) {
    State.NoteOff(Sounding[track]);
    Sounding[track] = SoundingNote{};
  }
  if (startsNote) {
    Sounding[track] = State.NoteOn(RowOfCell(cell));
    LastInstrument[track] = instrument;
  }
}

bool PlaybackEngine::Advance() {
  ++Position;
  std::lock_guard lock(State.SongLock);
  return Position <= State.SongEnd;
}

void PlaybackEngine::Finish() {
  TrackFlags visible{};
  {
    std::lock_guard lock(State.SongLock);
    visible = State.TrackVisible;
  }
  for (int t = 0; t < kTrackCount; ++t) {
    if (visible[t]) State.CurrentChannel = static_cast<int16_t>(t);
    // Also a track hidden since its note started: a note left sounding would never end.
    if (Sounding[t].Sounding()) {
      State.NoteOff(Sounding[t]);
      Sounding[t] = SoundingNote{};
    }
  }
}

}  // namespace orvane::composer
