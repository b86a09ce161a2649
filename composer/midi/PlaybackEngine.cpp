#include "midi/PlaybackEngine.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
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

// Whether tick a comes before tick b, across the wrap of the count.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace

void PlaybackEngine::Run(PlaybackRequests& requests, PlaybackObserver* observer) {
  Begin();
  mark_ = playClock_.Ticks();
  if (state_.Output && state_.Output->BeginAhead()) {
    RunAhead(requests, observer);
    state_.Output->EndAhead();
    return;
  }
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

void PlaybackEngine::RunAhead(PlaybackRequests& requests, PlaybackObserver* observer) {
  MidiOutput& output = *state_.Output;
  // Read at every column: the output's latency grows as its longer buffer fills.
  uint32_t latency = output.AheadLatencyMs();
  struct Heard {
    uint32_t Tick;
    int Column;  // -1: the end was reached with the column before
  };
  std::deque<Heard> heard;  // what the observer hears of, at its tick
  auto tellHeard = [&](uint32_t now) {
    while (!heard.empty() && !Before(now, heard.front().Tick)) {
      if (observer) {
        if (heard.front().Column >= 0)
          observer->ColumnPlayed(heard.front().Column);
        else
          observer->EndReached();
      }
      heard.pop_front();
    }
  };
  // Waits until deadline() (read afresh at every check, as the tempo may move it), telling the
  // observer what is heard meanwhile; false when ended by EndNow.
  auto waitFor = [&](const std::function<uint32_t()>& deadline) {
    for (;;) {
      if (requests.EndNow.load()) return false;
      const uint32_t now = playClock_.Ticks();
      tellHeard(now);
      uint32_t until = deadline();
      if (!Before(now, until)) return true;
      if (!heard.empty() && Before(heard.front().Tick, until)) until = heard.front().Tick;
      playClock_.WaitUntil(now, until - now);
    }
  };
  // Hands over what `send` sends, stamped with the moment one interval after `due` (the moment
  // of the step before), kLookAheadMs ahead; then holds it, moving it with the tempo, until that
  // moment has come. The moment, or nothing when ended by EndNow.
  auto step = [&](uint32_t due,
                  const std::function<void(uint32_t)>& send) -> std::optional<uint32_t> {
    auto moment = [&] {
      const uint32_t at = due + ReadColumnInterval(state_);
      // Lateness is not made up: a late step sounds now and the next counts from it.
      const uint32_t now = playClock_.Ticks();
      return Before(at, now) ? now : at;
    };
    // Called at `due` at the earliest, so the column before has had its moment.
    if (!waitFor([&] { return moment() - kLookAheadMs; })) return std::nullopt;
    uint32_t when = moment();
    output.SetSendTime(when);
    send(when);
    output.SetSendTime(std::nullopt);
    // Until it has sounded, a new tempo moves what was handed over.
    auto follow = [&] {
      const uint32_t now = playClock_.Ticks();
      if (!Before(now, when)) return when;
      const uint32_t moved = due + ReadColumnInterval(state_);
      const uint32_t to = Before(moved, now) ? now : moved;
      if (to != when) {
        output.RetimeAhead(when, to);
        for (Heard& h : heard)
          if (!Before(h.Tick, when + latency)) h.Tick += to - when;
        when = to;
      }
      return when;
    };
    if (!waitFor(follow)) return std::nullopt;
    return when;
  };

  uint32_t due = mark_;
  bool ended = false;
  while (!requests.Stop.load()) {
    const int column = position_;
    const std::optional<uint32_t> when = step(due, [&](uint32_t at) {
      latency = output.AheadLatencyMs();
      PlayColumn();
      heard.push_back({at + latency, column});
    });
    if (!when) {
      ended = true;
      break;
    }
    due = mark_ = *when;
    if (!Advance()) {
      heard.push_back({heard.empty() ? due + latency : heard.back().Tick, -1});
      break;
    }
  }
  if (!ended) {
    const std::optional<uint32_t> last = step(due, [&](uint32_t) { Finish(); });
    ended = !last || !waitFor([&] { return *last + latency; });
  }
  if (ended) {
    // Nothing queued may sound after the end; the notes that did start end now.
    output.CancelAhead();
    Finish();
  }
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
