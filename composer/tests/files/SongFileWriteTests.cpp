/*
 * Checks the text SongFileText makes of a song and that WriteSongFile stores exactly that text.
 * Expected files are put together from Lines and EmptyTrackLines, so the CR LF ends and the form
 * of an empty track are each written down once. The longer test splits the text back into lines
 * and fields instead.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

using test::PutNote;

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A track without notes still takes two lines, one empty cell and one zero instrument, which keeps
// later tracks at their fixed line numbers.
std::string EmptyTrackLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "-1\r\n0\r\n";
  return text;
}

TEST(SongFileText, WorkedExample) {
  Song song;
  song.Tempo = 96;
  PutNote(song, {.Track = 0, .Row = 67, .First = 0, .Last = 2, .Instrument = 0});
  PutNote(song, {.Track = 0, .Row = 64, .First = 4, .Last = 4, .Instrument = 0});

  EXPECT_EQ(SongFileText(song), Lines({"67,1067,1067,-1,64", "0,0,0,0,0"}) + EmptyTrackLines(7) +
                                    Lines({" 96 ", "0,0,0,0,0,0,0,0"}));
}

TEST(SongFileText, EmptySongHasEighteenLines) {
  // Pins the defaults of a new song: tempo 120, written with a blank on both sides, and zero
  // instruments.
  EXPECT_EQ(SongFileText(Song()), EmptyTrackLines(8) + Lines({" 120 ", "0,0,0,0,0,0,0,0"}));
}

TEST(SongFileText, EachTrackEndsAtItsLastNoteColumn) {
  Song song;
  // Held to column 1000
  PutNote(song, {.Track = 3, .Row = 5, .First = 998, .Last = 1000, .Instrument = 7});
  // Percussion, ends at column 3
  PutNote(song, {.Track = 6, .Row = 127, .First = 2, .Last = 3, .Instrument = 130});
  song.InstrumentGrid[6][10] = 44;  // beyond the last note: not written
  song.TrackInstrument = {1, 2, 3, 174, 5, 6, 130, 8};

  std::istringstream text(SongFileText(song));
  std::vector<std::string> lines;
  // Splitting at LF leaves the CR on each line, so a line that ends in LF alone fails the check.
  for (std::string line; std::getline(text, line, '\n');) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 18u);

  auto values = [](const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
  };
  // Track 3 has its lines at 2 * 3 = 6 and 7.
  const auto notes3 = values(lines[6]);
  const auto instruments3 = values(lines[7]);
  ASSERT_EQ(notes3.size(), 1001u);
  ASSERT_EQ(instruments3.size(), 1001u);
  EXPECT_EQ(notes3[997], "-1");
  EXPECT_EQ(notes3[998], "5");
  // Row 5 held is 1000 + 5.
  EXPECT_EQ(notes3[1000], "1005");
  EXPECT_EQ(instruments3[1000], "7");

  EXPECT_EQ(lines[12], "-1,-1,127,1127");
  EXPECT_EQ(lines[13], "0,0,130,130");
  EXPECT_EQ(lines[17], "1,2,3,174,5,6,130,8");
}

TEST(WriteSongFile, ReplacesAnEarlierFileWithExactlyTheText) {
  test::TempFolder folder;
  const std::string path = folder.PathOf("song.mia");
  // Much longer than the new text, so any of the old content left behind it would show.
  test::WriteWholeFile(path, std::string(100000, 'x'));
  Song song;
  PutNote(song, {.Track = 1, .Row = 60, .First = 10, .Last = 13, .Instrument = 3});

  const FileResult result = WriteSongFile(song, path);

  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_EQ(test::ReadWholeFile(path), SongFileText(song));
  // No second file may remain in the folder after the write.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"song.mia"});
}

}  // namespace
}  // namespace orvane::composer
