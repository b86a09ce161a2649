// How much of a band arrangement the MIDI import keeps: of the notes that begin within the song's
// 1001 columns, the share found in the imported song at their column with their instrument and
// key, over all notes and for the drums, the bass and the melody; and how many files come in at
// another tempo than the music's. The files are made by BandArrangements.h, the same every run.
//
//   bench_composer_midi_import_share [FILES]   (200 files without an argument)
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "BandArrangements.h"
#include "files/MidiImport.h"
#include "model/SongModel.h"

namespace {

using namespace orvane::composer;
using orvane::composer::bench::PartRole;

struct Share {
  long Kept = 0, All = 0;
  void Print(const char* what) const {
    std::printf("%-8s %6.1f %%  (%ld of %ld notes)\n", what, All ? 100.0 * Kept / All : 0.0, Kept,
                All);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 200;
  Share overall, byRole[4];
  int wrongTempo = 0;
  std::map<std::string, Share> byLayout;
  for (int i = 0; i < files; ++i) {
    const bench::BandFile file = bench::MakeBandFile(static_cast<uint32_t>(1000 + i));
    auto song = std::make_unique<Song>();
    const MidiImportResult result = ImportMidiBytes(file.Bytes, *song);
    if (!result.Ok) {
      std::printf("file %d refused: %s\n", i, result.Message.c_str());
      return 1;
    }
    if (song->Tempo != file.Tempo) ++wrongTempo;
    std::map<std::tuple<int, int, int>, int> found;  // column, instrument, row
    for (int t = 0; t < kTrackCount; ++t)
      for (int c = 0; c < kColumnCount; ++c)
        if (IsFirstCell(song->NoteGrid[t][c]))
          ++found[{c, song->InstrumentGrid[t][c], song->NoteGrid[t][c]}];
    for (const bench::ArrangedNote& note : file.Notes) {
      if (note.Column > kLastColumn) continue;
      int& left = found[{static_cast<int>(note.Column), note.Instrument, 127 - note.Key}];
      const bool kept = left > 0;
      if (kept) --left;
      for (Share* share :
           {&overall, &byRole[static_cast<int>(note.Role)], &byLayout[file.Layout]}) {
        ++share->All;
        share->Kept += kept ? 1 : 0;
      }
    }
  }
  std::printf("%d band files\n", files);
  overall.Print("overall");
  byRole[static_cast<int>(PartRole::Drums)].Print("drums");
  byRole[static_cast<int>(PartRole::Bass)].Print("bass");
  byRole[static_cast<int>(PartRole::Melody)].Print("melody");
  byRole[static_cast<int>(PartRole::Other)].Print("others");
  for (const auto& [layout, share] : byLayout) share.Print(("  " + layout).c_str());
  std::printf("wrong tempo: %d of %d files\n", wrongTempo, files);
  return 0;
}
