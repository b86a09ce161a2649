/*
 * Checks how song files are read: round trips through WriteSongFile, the accepted line ends,
 * shortened and malformed files, very long lines, and files that must be refused. The tests put
 * text into a temporary folder and read it with ReadSongFile, mostly into a song that already has
 * notes, a tempo and track instruments. That earlier content shows what a read replaces, what it
 * keeps, and that a refused file changes nothing. The text has 18 lines: a note line and an
 * instrument line for each of eight tracks, then the tempo and the track instruments.
 */
#include <gtest/gtest.h>

#include <memory>

#include "files/SongFile.h"
#include "files/SongTextReader.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

using test::PutNote;

// Inside the accepted range of 20 to 300 but different from the 96 in the example files, so a kept
// tempo cannot be mistaken for one that was read.
constexpr int16_t kTempoBefore = 150;

// A song that a read must replace: notes, tempo and track instruments unlike any file's.
std::unique_ptr<Song> SongBeforeRead() {
  auto song = std::make_unique<Song>();
  PutNote(*song, {.Track = 5, .Row = 30, .First = 500, .Last = 509, .Instrument = 9});
  song->Tempo = kTempoBefore;
  // No expected result below contains 99, so a track instrument left over from the earlier song
  // shows up.
  song->TrackInstrument.fill(99);
  return song;
}

class SongFileRead : public ::testing::Test {
 protected:
  // Reads text as a song file into SongBeforeRead(); fails the test when the read fails.
  std::unique_ptr<Song> Read(const std::string& text) {
    const std::string path = Folder.PathOf("song.mia");
    test::WriteWholeFile(path, text);
    auto song = SongBeforeRead();
    const FileResult result = ReadSongFile(path, *song);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns the song.
    EXPECT_TRUE(result.Ok) << result.Message;
    return song;
  }

  test::TempFolder Folder;
};

// Copies the first cells of a row so that they compare with a short list, and a failure prints
// only those. count must not exceed the length of the row.
std::vector<int16_t> Cells(const TrackRow& row, size_t count) {
  return std::vector<int16_t>(row.begin(), row.begin() + static_cast<long>(count));
}

TEST_F(SongFileRead, WrittenSongsReadBackUnchanged) {
  // The fixed seed makes a failure repeatable. The generator lives outside the loop, so each
  // density continues the sequence instead of starting it again.
  std::mt19937 random(7);
  for (const double density : {0.0, 0.05, 0.6}) {
    auto song = std::make_unique<Song>(test::RandomSong(random, density));
    song->NoteGrid[2][0] = 1040;  // held cells without a first cell are kept as stored
    song->NoteGrid[2][1] = 1040;
    song->InstrumentGrid[2][0] = 12;
    // The note runs to column 1000, the last one, and uses 174, the highest instrument a read
    // accepts, so the round trip covers both upper ends.
    PutNote(*song, {.Track = 4, .Row = 0, .First = 995, .Last = 1000, .Instrument = 174});
    const std::string path = Folder.PathOf("round.mia");
    ASSERT_TRUE(WriteSongFile(*song, path).Ok);

    auto read = SongBeforeRead();
    ASSERT_TRUE(ReadSongFile(path, *read).Ok);

    EXPECT_EQ(read->NoteGrid, song->NoteGrid) << "density " << density;
    EXPECT_EQ(read->Tempo, song->Tempo);
    EXPECT_EQ(read->TrackInstrument, song->TrackInstrument);
    for (int t = 0; t < kTrackCount; ++t) {
      // The file holds a track only up to its last note column, so instruments are expected back
      // up to there and zero after it. The column is taken from the song that was written, not
      // from the one read.
      const int last = LastNoteColumn(*song, t);
      // ASSERT stops at the first wrong cell; with EXPECT one shifted line could report about a
      // thousand columns.
      for (int c = 0; c < kColumnCount; ++c)
        ASSERT_EQ(read->InstrumentGrid[t][c], c <= last ? song->InstrumentGrid[t][c] : 0)
            << "track " << t << " column " << c << " density " << density;
    }
  }
}

TEST_F(SongFileRead, InstrumentsBeyondTheLastNoteReadBackAsZero) {
  Song song;
  PutNote(song, {.Track = 0, .Row = 60, .First = 3, .Last = 3, .Instrument = 5});
  // Column 7 lies after the only note, in column 3, so the instrument line ends before the 40 and
  // the read has nothing to put there.
  song.InstrumentGrid[0][7] = 40;
  const std::string path = Folder.PathOf("song.mia");
  ASSERT_TRUE(WriteSongFile(song, path).Ok);

  Song read;
  ASSERT_TRUE(ReadSongFile(path, read).Ok);
  EXPECT_EQ(read.InstrumentGrid[0][3], 5);
  EXPECT_EQ(read.InstrumentGrid[0][7], 0);
}

// The worked example as a list of lines, to be joined with any line end.
const std::vector<std::string> kExampleLines = {"67,1067,1067,-1,64",
                                                "0,0,0,0,0",
                                                "-1",
                                                "0",
                                                "-1",
                                                "0",
                                                "-1",
                                                "0",
                                                "-1",
                                                "0",
                                                "-1",
                                                "0",
                                                "-1",
                                                "0",
                                                "-1",
                                                "0",
                                                " 96 ",
                                                "0,0,0,0,0,0,0,0"};

// Puts lineEnd after every line it takes, the last one included. A count of 0 gives an empty text,
// and the default takes all lines.
std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd,
                 size_t count = SIZE_MAX) {
  std::string text;
  for (size_t i = 0; i < lines.size() && i < count; ++i) text += lines[i] + lineEnd;
  return text;
}

TEST_F(SongFileRead, AcceptsEveryLineEnd) {
  Song expected;
  expected.Tempo = 96;
  // Row 67 in columns 0 to 2 is 67,1067,1067 in the file: the first cell holds the row, the held
  // cells hold the row plus 1000. Column 3 stays empty as -1 and column 4 starts row 64.
  PutNote(expected, {.Track = 0, .Row = 67, .First = 0, .Last = 2, .Instrument = 0});
  PutNote(expected, {.Track = 0, .Row = 64, .First = 4, .Last = 4, .Instrument = 0});
  const std::string crlf = Join(kExampleLines, "\r\n");
  std::string mixed;
  // Cycles through CR LF, LF and CR. No example line is empty, so a lone CR is never followed
  // directly by an LF that would turn the two into one line end.
  for (size_t i = 0; i < kExampleLines.size(); ++i)
    mixed += kExampleLines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");

  // The last text loses its final CR LF, so it also shows that the last line counts without a line
  // end.
  for (const std::string& text :
       {Join(kExampleLines, "\r\n"), Join(kExampleLines, "\n"), Join(kExampleLines, "\r"), mixed,
        crlf.substr(0, crlf.size() - 2)}) {
    auto song = Read(text);
    EXPECT_EQ(song->NoteGrid, expected.NoteGrid) << text;
    EXPECT_EQ(song->InstrumentGrid, expected.InstrumentGrid);
    EXPECT_EQ(song->Tempo, 96);
    EXPECT_EQ(song->TrackInstrument, expected.TrackInstrument);
  }
}

// Shorter files: the first `lines` lines of a full file.
struct TruncatedCase {
  const char* Name;
  // How many lines of kFullLines the file keeps; the members after it are the values expected from
  // that read.
  size_t Lines;
  int16_t Tempo;
  std::array<int16_t, kTrackCount> TrackInstrument;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TruncatedCase& c, std::ostream* out) { *out << c.Name; }

// Track 0 plays instrument 12 from column 0, track 3 instrument 33, the track instrument line
// says otherwise: so it shows which of the two a shorter file uses.
const std::vector<std::string> kFullLines = {
    "67,1067", "12,12", "-1", "0",  "-1", "0",  "60", "33",   "-1",
    "0",       "-1",    "0",  "-1", "0",  "-1", "0",  " 96 ", "1,2,3,4,5,6,7,8"};

// SongFileRead brings Read and the temporary folder, WithParamInterface brings GetParam; TEST_P
// needs both in one fixture.
class TruncatedSongFile : public SongFileRead,
                          public ::testing::WithParamInterface<TruncatedCase> {};

TEST_P(TruncatedSongFile, KeepsWhatTheFileDoesNotSay) {
  const TruncatedCase& c = GetParam();
  auto song = Read(Join(kFullLines, "\r\n", c.Lines));

  EXPECT_EQ(song->Tempo, c.Tempo);
  EXPECT_EQ(song->TrackInstrument, c.TrackInstrument);
  EXPECT_EQ(Cells(song->NoteGrid[0], 3),
            (c.Lines >= 1 ? std::vector<int16_t>{67, 1067, -1} : std::vector<int16_t>{-1, -1, -1}));
  // A file that ends after the first line still gives its notes; their instruments are then zero.
  EXPECT_EQ(song->InstrumentGrid[0][1], c.Lines >= 2 ? 12 : 0);
  // Track t has its note line at index 2t and its instrument line at 2t + 1, so track 3 needs
  // seven lines for its note and eight for its instrument.
  EXPECT_EQ(song->NoteGrid[3][0], c.Lines >= 7 ? 60 : -1);
  EXPECT_EQ(song->InstrumentGrid[3][0], c.Lines >= 8 ? 33 : 0);
  // The note that SongBeforeRead puts in track 5 starts at column 500. Even an empty file must
  // remove it, although the same read keeps the tempo.
  EXPECT_EQ(song->NoteGrid[5][500], -1) << "the earlier song is cleared";
}

// With 17 lines the track instruments are missing and come from column 0 of each track: 12 for
// track 0, 33 for track 3, zero elsewhere. With 16 lines the tempo is missing as well and stays
// 150. With seven lines track 3 has its note but no instrument line, so its 33 becomes zero. The
// case names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, TruncatedSongFile,
    ::testing::Values(TruncatedCase{"Complete", 18, 96, {1, 2, 3, 4, 5, 6, 7, 8}},
                      TruncatedCase{"EndsAfterTempo", 17, 96, {12, 0, 0, 33, 0, 0, 0, 0}},
                      TruncatedCase{"EndsAfterGrid", 16, kTempoBefore, {12, 0, 0, 33, 0, 0, 0, 0}},
                      TruncatedCase{"EndsInsideTrack3", 7, kTempoBefore, {12, 0, 0, 0, 0, 0, 0, 0}},
                      TruncatedCase{"OneLine", 1, kTempoBefore, {0, 0, 0, 0, 0, 0, 0, 0}},
                      TruncatedCase{"Empty", 0, kTempoBefore, {0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Files outside the written form. Track 0's two lines, the tempo line and the track instrument
// line vary; track 3 holds a note with instrument 33 so a missing track instrument shows.
struct MalformedCase {
  const char* Name;
  // Raw text for line indexes 0, 1, 16 and 17, without line ends; the test adds those when it
  // joins the lines.
  std::string NoteLine, InstrumentLine, TempoLine, TrackInstrumentLine;
  std::vector<int16_t> Notes, Instruments;  // expected first cells of track 0
  int16_t Tempo;
  std::array<int16_t, kTrackCount> TrackInstrument;
};

// Keeps failure messages down to the case name; the struct holds strings and vectors whose raw
// bytes would say nothing.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.Name; }

class MalformedSongFile : public SongFileRead,
                          public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSongFile, IsMendedOnReading) {
  const MalformedCase& c = GetParam();
  std::vector<std::string> lines = kFullLines;
  // Eight tracks with two lines each fill indexes 0 to 15, which puts the tempo at 16 and the
  // track instruments at 17. The remaining lines stay as in kFullLines.
  lines[0] = c.NoteLine;
  lines[1] = c.InstrumentLine;
  lines[16] = c.TempoLine;
  lines[17] = c.TrackInstrumentLine;
  auto song = Read(Join(lines, "\r\n"));

  // Cells from 0 to 127 and from 1000 to 1127 are kept, all others become -1: 127 and 1127 stay
  // while 128, 999 and 1128 read as empty. Held cells without a first cell before them are not
  // repaired.
  EXPECT_EQ(Cells(song->NoteGrid[0], c.Notes.size()), c.Notes);
  // Instruments from 0 to 174 are kept and others become zero, so 175 and -1 both read as 0.
  // Unlike a note, a bad instrument has no empty value to fall back to.
  EXPECT_EQ(Cells(song->InstrumentGrid[0], c.Instruments.size()), c.Instruments);
  // The tempo is limited to 20 to 300: 10 becomes 20 and 301 becomes 300. Text without a number
  // reads as 0 and is therefore raised to 20, while an empty line leaves the earlier tempo.
  EXPECT_EQ(song->Tempo, c.Tempo);
  // A field that is present but invalid gives zero, as x does for track 3. A missing field takes
  // the instrument in column 0 instead, so "5,6" gives 5, 6, 0, 33 and then zeros. Fields after
  // the eighth are ignored.
  EXPECT_EQ(song->TrackInstrument, c.TrackInstrument);
  EXPECT_EQ(song->NoteGrid[3][0], 60) << "later lines stay in place";
}

// What the line "1,2,3,4,5,6,7,8" reads as, both in the cases below and in kFullLines.
const std::array<int16_t, kTrackCount> kPlainTrackInstruments{1, 2, 3, 4, 5, 6, 7, 8};

// A field is read as blanks, an optional minus and digits, up to the first character that does not
// fit: " 12abc" gives 12, "1.9" gives 1 and " 4 5" gives 4. Without digits in that place it gives
// 0, as for "abc", "--3", "- 3" and also "+7". An empty field between commas is 0 too, which for a
// note is row 0, but an empty line has no fields and leaves its cells empty. Numbers too large for
// an integer must count as out of range and not wrap into a valid value.
INSTANTIATE_TEST_SUITE_P(
    Fields, MalformedSongFile,
    ::testing::Values(MalformedCase{"NotesOutsideTheEncodingReadEmpty",
                                    "128,999,1128,-2,5000,-1,1127,1000,0,127",
                                    "0",
                                    " 96 ",
                                    "1,2,3,4,5,6,7,8",
                                    {-1, -1, -1, -1, -1, -1, 1127, 1000, 0, 127},
                                    {0},
                                    96,
                                    kPlainTrackInstruments},
                      MalformedCase{"HeldCellsWithoutFirstCellLoadAsStored",
                                    "1067,1067,-1,1060",
                                    "4,4,0,4",
                                    " 96 ",
                                    "1,2,3,4,5,6,7,8",
                                    {1067, 1067, -1, 1060},
                                    {4, 4, 0, 4},
                                    96,
                                    kPlainTrackInstruments},
                      MalformedCase{"InstrumentsOutsideTheListReadZero",
                                    "1,2,3,4,5",
                                    "175,-1,174,128,300",
                                    " 96 ",
                                    "1,2,3,4,5,6,7,8",
                                    {1, 2, 3, 4, 5},
                                    {0, 0, 174, 128, 0},
                                    96,
                                    kPlainTrackInstruments},
                      MalformedCase{"FieldsThatAreNotPlainIntegers",
                                    " 12abc,abc,,  -1x,1.9,--3,- 3,+7, 4 5",
                                    "\t7,8 ,x9",
                                    " 96 ",
                                    "1,2,3,4,5,6,7,8",
                                    {12, 0, 0, -1, 1, 0, 0, 0, 4},
                                    {7, 8, 0},
                                    96,
                                    kPlainTrackInstruments},
                      MalformedCase{"HugeNumbersAreOutOfRange",
                                    "99999999999999999999,-99999999999999999999",
                                    "99999999999999999999",
                                    " 99999999999999999999 ",
                                    "1,2,3,4,5,6,7,8",
                                    {-1, -1},
                                    {0},
                                    300,
                                    kPlainTrackInstruments},
                      MalformedCase{"EmptyGridLinesGiveNoFields",
                                    "",
                                    "",
                                    " 96 ",
                                    "1,2,3,4,5,6,7,8",
                                    {-1},
                                    {0},
                                    96,
                                    kPlainTrackInstruments},
                      MalformedCase{"SlowTempoRaisedTo20",
                                    "-1",
                                    "0",
                                    " 10 ",
                                    "1,2,3,4,5,6,7,8",
                                    {-1},
                                    {0},
                                    20,
                                    kPlainTrackInstruments},
                      MalformedCase{"FastTempoLoweredTo300",
                                    "-1",
                                    "0",
                                    " 301 ",
                                    "1,2,3,4,5,6,7,8",
                                    {-1},
                                    {0},
                                    300,
                                    kPlainTrackInstruments},
                      MalformedCase{"NegativeTempoRaisedTo20",
                                    "-1",
                                    "0",
                                    " -120 ",
                                    "1,2,3,4,5,6,7,8",
                                    {-1},
                                    {0},
                                    20,
                                    kPlainTrackInstruments},
                      MalformedCase{"TempoTextReadsZero",
                                    "-1",
                                    "0",
                                    "fast",
                                    "1,2,3,4,5,6,7,8",
                                    {-1},
                                    {0},
                                    20,
                                    kPlainTrackInstruments},
                      MalformedCase{"TempoRangeEndsKept",
                                    "-1",
                                    "0",
                                    "300",
                                    "1,2,3,4,5,6,7,8",
                                    {-1},
                                    {0},
                                    300,
                                    kPlainTrackInstruments},
                      MalformedCase{"EmptyTempoLineKeepsTempo",
                                    "-1",
                                    "0",
                                    "",
                                    "1,2,3,4,5,6,7,8",
                                    {-1},
                                    {0},
                                    kTempoBefore,
                                    kPlainTrackInstruments},
                      MalformedCase{"TrackInstrumentsOutsideTheListReadZero",
                                    "-1",
                                    "0",
                                    " 96 ",
                                    "175,-3,174,x,5,6,7,8,9,10",
                                    {-1},
                                    {0},
                                    96,
                                    {0, 0, 174, 0, 5, 6, 7, 8}},
                      MalformedCase{"FewTrackInstrumentsTakeColumnZero",
                                    "50",
                                    "17",
                                    " 96 ",
                                    "5,6",
                                    {50},
                                    {17},
                                    96,
                                    {5, 6, 0, 33, 0, 0, 0, 0}},
                      MalformedCase{"EmptyTrackInstrumentLineTakesColumnZero",
                                    "50",
                                    "17",
                                    " 96 ",
                                    "",
                                    {50},
                                    {17},
                                    96,
                                    {17, 0, 0, 33, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The long lines add up to about 2.3 million bytes, which has to stay within kMaxSongFileBytes for
// this read to succeed.
TEST_F(SongFileRead, LongLinesKeepTheFirst1001ValuesAndTheLinesAfterThem) {
  std::vector<std::string> lines = kFullLines;
  lines[0] = "67";
  // Makes 1500 values, of which a row can take 1001; the remaining 499 must neither be stored past
  // the row nor spill into the next line.
  for (int i = 1; i < 1500; ++i) lines[0] += ",1067";
  lines[1] = std::string(200000, ',');         // 200001 empty fields
  lines[2] = std::string(1 << 20, '7');        // one number of a million digits
  lines[3] = "5" + std::string(1 << 20, ' ');  // trailing blanks
  auto song = Read(Join(lines, "\r\n"));

  EXPECT_EQ(song->NoteGrid[0][0], 67);
  EXPECT_EQ(song->NoteGrid[0][1000], 1067);
  EXPECT_EQ(song->InstrumentGrid[0][1000], 0);
  // The million sevens are one number far out of range, so the cell is empty, whatever integer
  // type the digits are collected in.
  EXPECT_EQ(song->NoteGrid[1][0], -1);
  EXPECT_EQ(song->InstrumentGrid[1][0], 5);
  // Track 3 is the first track with a note after the long lines; finding it in place shows that
  // each long line was consumed up to its own line end.
  EXPECT_EQ(song->NoteGrid[3][0], 60);
  EXPECT_EQ(song->Tempo, 96);
  EXPECT_EQ(song->TrackInstrument, kPlainTrackInstruments);
}

// Around every edge of the bytes a song file holds: the control bytes next to TAB, LF and CR,
// the first and last printable ones, DEL and the high half.
TEST_F(SongFileRead, OnlyTextBytesAreASongFile) {
  struct Case {
    unsigned char Byte;
    bool Song;
  };
  // Of the control bytes only TAB, LF and CR are accepted. The printable range runs from the blank
  // at 0x20 to the tilde at 0x7E, and the neighbours on both sides, 0x1F and 0x7F, are refused.
  const Case cases[] = {{0x00, false}, {0x01, false}, {0x08, false}, {0x09, true},  {0x0A, true},
                        {0x0B, false}, {0x0C, false}, {0x0D, true},  {0x0E, false}, {0x1B, false},
                        {0x1F, false}, {0x20, true},  {'~', true},   {0x7F, false}, {0x80, false},
                        {0xC3, false}, {0xFF, false}};
  for (const Case& c : cases)
    EXPECT_EQ(IsSongFileByte(c.Byte), c.Song) << "byte " << static_cast<int>(c.Byte);
}

// A program, an image or a song in another encoding is no song: its bytes would be mended into
// notes, and Save would write them over that file. It is refused wherever the byte stands,
// also after the last line that the reader needs.
TEST_F(SongFileRead, AFileWithAByteNoSongFileHoldsIsRefusedAndTheSongStays) {
  // The literal is split after \x7f because a hexadecimal escape takes every hex digit that
  // follows, and the E of ELF is one.
  const std::string elf = std::string(
                              "\x7f"
                              "ELF\x02\x01\x01",
                              7) +
                          std::string(9, '\0');
  std::vector<std::string> inTrack = kFullLines;
  // The foreign byte follows digits, where a number ends at the first character that does not fit.
  // Without a check of the bytes themselves the field would simply read as 1060.
  inTrack[3] = "60,1060\x01,1060";
  std::vector<std::string> inTempo = kFullLines;
  // The same for the tempo: " 96" would still read as 96 with this byte behind it.
  inTempo[16] = " 96\xa0";
  const std::string full = Join(kFullLines, "\r\n");
  // The first case and the byte order mark put the foreign bytes before a complete song, two
  // others put them after its 18 lines, so neither a good start nor a good end may get a file
  // accepted.
  struct Case {
    const char* Name;
    std::string Text;
  } cases[] = {{"program", elf + "\r\n" + full},
               {"in a track line", Join(inTrack, "\r\n")},
               {"in the tempo line", Join(inTempo, "\r\n")},
               {"NUL after the last line", full + "\r\n" + std::string(1, '\0')},
               {"UTF-8 after the last line", full + "\r\n\xc3\xa9"},
               {"a byte order mark", "\xef\xbb\xbf" + full}};
  for (const Case& c : cases) {
    const std::string path = Folder.PathOf("other.bin");
    test::WriteWholeFile(path, c.Text);
    auto song = SongBeforeRead();
    const FileResult result = ReadSongFile(path, *song);
    EXPECT_FALSE(result.Ok) << c.Name;
    EXPECT_EQ(result.Message, "Could not read song file \"" + path + "\": not a song file")
        << c.Name;
    // A second song built the same way serves as the expected value, as the read had the first one
    // in its hands.
    auto untouched = SongBeforeRead();
    EXPECT_EQ(song->NoteGrid, untouched->NoteGrid) << c.Name;
    EXPECT_EQ(song->Tempo, kTempoBefore) << c.Name;
  }
  // The same text without the foreign byte is a song.
  auto song = Read(full + "\r\n\t \r\n");
  // The additional line of TAB and blanks after the track instruments is accepted and changes
  // nothing.
  EXPECT_EQ(song->Tempo, 96);
}

TEST_F(SongFileRead, FailureNamesTheFileAndLeavesTheSongAlone) {
  const std::string missing = Folder.PathOf("missing.mia");
  const std::string folder = Folder.PathOf("folder.mia");
  std::filesystem::create_directory(folder);
  const std::string huge = Folder.PathOf("huge.mia");  // text, so that its size is what counts
  // The two short lines take seven bytes, so the file is seven bytes over the limit.
  test::WriteWholeFile(huge, "67\r\n0\r\n" + std::string(kMaxSongFileBytes, ' '));

  // /dev/zero never reaches an end, so it has to be refused for its kind before its content is
  // read. The other three reasons are the system's own error texts.
  for (const auto& [path, reason] :
       {std::pair<std::string, std::string>{missing, "No such file or directory"},
        {folder, "Is a directory"},
        {"/dev/zero", "not a regular file"},
        {huge, "File too large"}}) {
    auto song = SongBeforeRead();
    const FileResult result = ReadSongFile(path, *song);

    EXPECT_FALSE(result.Ok);
    // The path is searched with its quotes, so a message that holds only part of it, or names it
    // unquoted, fails.
    EXPECT_NE(result.Message.find("\"" + path + "\""), std::string::npos) << result.Message;
    EXPECT_NE(result.Message.find(reason), std::string::npos) << result.Message;
    auto untouched = SongBeforeRead();
    EXPECT_EQ(song->NoteGrid, untouched->NoteGrid);
    EXPECT_EQ(song->Tempo, kTempoBefore);
    EXPECT_EQ(song->TrackInstrument, untouched->TrackInstrument);
  }
}

}  // namespace
}  // namespace orvane::composer
