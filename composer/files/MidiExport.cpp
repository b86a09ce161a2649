#include "files/MidiExport.h"

#include <algorithm>

#include "files/AtomicFile.h"
#include "files/MidiImageWriter.h"
#include "midi/ShortMessages.h"

namespace orvane::composer {

namespace {

constexpr int kTicksPerQuarter = 48;
constexpr int kTicksPerColumn = 12;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr uint8_t kNoteOffStatus = 0x80;
constexpr uint8_t kVelocity = 127;

// Data bytes are 0..127; a well-formed song never needs the clamp, but a stray cell value must
// not turn into a status byte and break the file.
uint8_t DataByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 127)); }

void WriteHeader(MidiImageWriter& out, int tempo) {
  out.Text("MThd");
  out.BigEndian(6, 4);
  out.BigEndian(1, 2);  // format 1: simultaneous tracks
  out.BigEndian(1 + kTrackCount, 2);
  out.BigEndian(kTicksPerQuarter, 2);

  out.BeginChunk("MTrk");
  out.Bytes({0x00, 0xFF, 0x51, 0x03});
  out.BigEndian(60000000u / static_cast<uint32_t>(std::clamp(tempo, 20, 300)), 3);
  out.Bytes({0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});  // 4/4, 24 clocks, 8 32nds
  out.Bytes({0x00, 0xFF, 0x2F, 0x00});
  out.EndChunk();
}

// Where the track's sounding note went, so that its note-off goes to the same channel and key
// even when the track has switched between a program and a percussion sound since.
struct SoundingKey {
  int Channel = -1;  // -1 when nothing sounds
  int Key = 0;
};

// The events of one visible track: columns 0..end, end counting as an empty column.
class TrackExport {
 public:
  TrackExport(MidiImageWriter& out, const Song& song, int track)
      : out_(out),
        notes_(song.NoteGrid[track]),
        instruments_(song.InstrumentGrid[track]),
        track_(track) {}

  void ScanColumns(int end) {
    for (int c = 0; c <= end; ++c) {
      const int16_t cell = c < end ? notes_[c] : kEmptyCell;
      if (IsFirstCell(cell)) SelectInstrument(c, instruments_[c]);
      // A held cell continues whatever sounds; a held cell with nothing sounding (the track
      // begins with one) has no note-on to end.
      if (!IsHeldCell(cell) && sounding_.Channel >= 0) NoteOff(c);
      if (IsFirstCell(cell)) NoteOn(c, RowOfCell(cell));
    }
  }

  void EndOfTrack(int end) {
    Delta(end);
    out_.Bytes({0xFF, 0x2F, 0x00});
  }

 private:
  void Delta(int column) {
    out_.VariableLength(static_cast<uint32_t>((column - lastEventColumn_) * kTicksPerColumn));
    lastEventColumn_ = column;
  }

  void SelectInstrument(int column, int instrument) {
    if (instrument == lastInstrument_) return;
    lastInstrument_ = instrument;
    percussion_ = instrument >= kFirstPercussionIndex;
    if (percussion_) {
      percussionKey_ = instrument - kPercussionKeyOffset;
      return;
    }
    Delta(column);
    out_.Bytes({static_cast<uint8_t>(kProgramChange + track_), DataByte(instrument)});
  }

  void NoteOn(int column, int row) {
    sounding_ = percussion_ ? SoundingKey{kPercussionChannel, percussionKey_}
                            : SoundingKey{track_, KeyOfRow(row)};
    Delta(column);
    out_.Bytes({static_cast<uint8_t>(kNoteOnStatus + sounding_.Channel), DataByte(sounding_.Key),
                kVelocity});
  }

  void NoteOff(int column) {
    Delta(column);
    out_.Bytes(
        {static_cast<uint8_t>(kNoteOffStatus + sounding_.Channel), DataByte(sounding_.Key), 0});
    sounding_ = {};
  }

  MidiImageWriter& out_;
  const TrackRow& notes_;
  const TrackRow& instruments_;
  const int track_;
  int lastEventColumn_ = 0;
  int lastInstrument_ = -1;  // the first note of a chunk always selects its instrument
  bool percussion_ = false;
  int percussionKey_ = 0;
  SoundingKey sounding_;
};

// The last used column over the visible tracks, plus one; 1 for an empty song.
int EndColumn(const Song& song, const TrackFlags& visible) {
  int songEnd = 0;
  for (int t = 0; t < kTrackCount; ++t)
    if (visible[t]) songEnd = std::max(songEnd, LastNoteColumn(song, t));
  return songEnd + 1;
}

}  // namespace

std::vector<uint8_t> BuildMidiImage(const Song& song, const TrackFlags& visible) {
  MidiImageWriter out;
  out.Image.reserve(4096);
  WriteHeader(out, song.Tempo);

  const int end = EndColumn(song, visible);
  for (int t = 0; t < kTrackCount; ++t) {
    out.BeginChunk("MTrk");
    TrackExport track(out, song, t);
    if (visible[t]) track.ScanColumns(end);
    track.EndOfTrack(end);
    out.EndChunk();
  }
  return std::move(out.Image);
}

FileResult WriteMidiFile(const Song& song, const TrackFlags& visible, const std::string& path) {
  const std::vector<uint8_t> image = BuildMidiImage(song, visible);
  return WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
      "MIDI file");
}

}  // namespace orvane::composer
