// libFuzzer target: any bytes as a MIDI file to import. A refused file leaves the song as it was
// and says why; an imported song keeps the rules of SongChecks.h and the importer's own: every
// note is whole and of one instrument, percussion notes lie on the row of their key, each
// track's instrument is that of its first note, and the song's own export imports back to it
// without a warning.
#include <cstdint>
#include <span>

#include "SongChecks.h"
#include "files/MidiExport.h"
#include "files/MidiImport.h"
#include "midi/ShortMessages.h"

namespace {

using namespace orvane::composer;

constexpr const char* kTarget = "midi_import_fuzzer";
const TrackFlags kAllTracks{true, true, true, true, true, true, true, true};

void Require(bool holds, const char* what) {
  if (!holds) fuzz::Fail(kTarget, what);
}

void CheckNotes(const Song& song) {
  for (int t = 0; t < kTrackCount; ++t) {
    int expectedTrackInstrument = 0;
    bool first = true;
    int row = -1, instrument = 0;
    for (int c = 0; c < kColumnCount; ++c) {
      const int16_t cell = song.NoteGrid[t][c];
      if (IsHeldCell(cell)) {
        Require(row == RowOfCell(cell), "a held cell does not continue a note of its row");
        Require(song.InstrumentGrid[t][c] == instrument, "a note changes its instrument");
      } else if (IsFirstCell(cell)) {
        row = cell;
        instrument = song.InstrumentGrid[t][c];
        if (instrument >= kFirstPercussionIndex)
          Require(row == KeyOfRow(instrument - kPercussionKeyOffset),
                  "a percussion note is not on the row of its key");
        if (first) expectedTrackInstrument = instrument;
        first = false;
      } else {
        row = -1;
        Require(song.InstrumentGrid[t][c] == 0, "an empty cell has an instrument");
      }
    }
    Require(song.TrackInstrument[t] == expectedTrackInstrument,
            "a track's instrument is not that of its first note");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // One song for every run, reset each time; allocating a fresh one would cost more than the
  // import of most inputs.
  static const auto* const fresh = new Song();
  static auto* song = new Song();
  static auto* again = new Song();
  *song = *fresh;

  const MidiImportResult result = ImportMidiBytes(bytes, *song);
  if (!result.Ok) {
    Require(!result.Message.empty(), "a refusal without a reason");
    Require(result.Warnings.empty(), "a refusal with warnings");
    Require(song->NoteGrid == fresh->NoteGrid && song->InstrumentGrid == fresh->InstrumentGrid &&
                song->Tempo == fresh->Tempo && song->TrackInstrument == fresh->TrackInstrument,
            "a refused file changed the song");
    return 0;
  }
  Require(result.Message.empty(), "an import with a failure message");
  CheckNotes(*song);
  const int16_t songEnd = song->SongEnd;
  Require(FindSongEnd(*song, kAllTracks) == songEnd, "the song's end is not its last column");
  fuzz::CheckSong(kTarget, *song, size == 0 ? 0 : data[size - 1]);

  *again = *fresh;
  const MidiImportResult back = ImportMidiBytes(BuildMidiImage(*song, kAllTracks), *again);
  // Only an empty song says so: its export holds no notes.
  bool empty = true;
  for (const auto& track : song->NoteGrid)
    for (const int16_t cell : track) empty = empty && !HoldsNote(cell);
  Require(back.Ok && back.Warnings.size() == (empty ? 1u : 0u),
          "the song's export does not import cleanly");
  Require(again->NoteGrid == song->NoteGrid && again->InstrumentGrid == song->InstrumentGrid &&
              again->Tempo == song->Tempo && again->TrackInstrument == song->TrackInstrument,
          "the song's export imports as another song");
  return 0;
}
