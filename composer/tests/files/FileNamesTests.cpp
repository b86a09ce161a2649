/*
 * Checks how typed names become file names and how a cancelled file dialog is recognised.
 */
#include <gtest/gtest.h>

#include "files/FileNames.h"

namespace orvane::composer {
namespace {

TEST(FileNames, SaveAndExportAppendTheirExtensionUnlessPresent) {
  // The match is case-sensitive and looks only at the command's own extension: "song.mid" saved as
  // a song becomes "song.mid.mia". A bare "mia" has no dot and still gets one.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      // typed name, song file written, MIDI file written
      {"song", "song.mia", "song.mid"},
      {"song.mia", "song.mia", "song.mia.mid"},
      {"song.mid", "song.mid.mia", "song.mid"},
      {"song.MIA", "song.MIA.mia", "song.MIA.mid"},
      {"song.MID", "song.MID.mia", "song.MID.mid"},
      {"/home/me/my songs/a.b", "/home/me/my songs/a.b.mia", "/home/me/my songs/a.b.mid"},
      {"mia", "mia.mia", "mia.mid"},
  };
  for (const auto& [typed, song, midi] : cases) {
    EXPECT_EQ(SongSaveName(typed), song) << typed;
    EXPECT_EQ(MidiExportName(typed), midi) << typed;
  }
}

// The pattern counts as cancelled also behind a folder, but only the dialog's own pattern does.
TEST(FileNames, CancelledDialogGivesNothingOrThePattern) {
  EXPECT_TRUE(IsDialogCancelled("", "*.mia"));
  EXPECT_TRUE(IsDialogCancelled("*.mia", "*.mia"));
  EXPECT_TRUE(IsDialogCancelled("/home/me/*.mid", "*.mid"));
  EXPECT_FALSE(IsDialogCancelled("/home/me/song.mia", "*.mia"));
  EXPECT_FALSE(IsDialogCancelled("*.mia", "*.mid"));
}

}  // namespace
}  // namespace orvane::composer
