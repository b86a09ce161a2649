// Standard MIDI Files made in the test, imported as songs: what lands where, what is left out
// with which words, and which files are refused.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "files/MidiFileParser.h"
#include "files/MidiImport.h"
#include "files/MidiTestFiles.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

using test::HexBytes;
using test::MidiFileOf;

// An expected note in the song's own units: Track and Column count from 0 and Length is in
// columns. Row runs against pitch, as 127 minus the MIDI key, so middle C (key 60) is row 67 and a
// higher note has a smaller row. A percussion note has Instrument 93 plus its key, so key 38 is
// 131. The tables below fill the members by position, so their order matters.
struct NoteAt {
  int Track, Column, Length, Row, Instrument;
};

// The song the notes make: each track's instrument is that of its first note listed.
Song SongOf(const std::vector<NoteAt>& notes, int tempo) {
  // Starts from a default Song, so a track without notes keeps the default instrument, and the
  // import has to leave the same value there.
  Song song;
  song.Tempo = static_cast<int16_t>(tempo);
  TrackFlags named{};
  for (const NoteAt& n : notes) {
    // PutNote takes the last column inclusively, hence the minus 1: a note of length 1 at column 3
    // has First and Last both 3.
    test::PutNote(song, {.Track = n.Track,
                         .Row = n.Row,
                         .First = n.Column,
                         .Last = n.Column + n.Length - 1,
                         .Instrument = n.Instrument});
    // Only a track's first listed note sets its instrument, so a case whose track changes programs
    // must list that track's earliest note first. With notes of instruments 0, 7 and 3 in that
    // order, the track's instrument is 0.
    if (!named[n.Track]) song.TrackInstrument[n.Track] = static_cast<int16_t>(n.Instrument);
    named[n.Track] = true;
  }
  // Has to follow the loop, because the end is worked out from the notes in the grid and
  // ExpectSameSong compares it.
  FindSongEnd(song, test::kAllVisible);
  return song;
}

// The notes of a song as "track column length row instrument" lines, for readable failures.
std::string NotesOf(const Song& song) {
  std::ostringstream text;
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c < kColumnCount; ++c) {
      // Empty cells and held cells are passed over, so a note is printed once, at the column where
      // it begins. Held cells with no first cell before them are not printed at all; the grid
      // comparison in ExpectSameSong catches those.
      if (!IsFirstCell(song.NoteGrid[t][c])) continue;
      // Counts the held cells that follow the first one. The bound is tested before the cell is
      // read, so a note that reaches the last column stops there. Two notes that touch stay apart,
      // because the second begins with a first cell, not a held one.
      int length = 1;
      while (c + length < kColumnCount && IsHeldCell(song.NoteGrid[t][c + length])) ++length;
      text << t << ' ' << c << ' ' << length << ' ' << song.NoteGrid[t][c] << ' '
           << song.InstrumentGrid[t][c] << '\n';
    }
  return text.str();
}

// Compares the texts first, since a differing line there tells which note is wrong. The grids are
// then compared as plain booleans, so a failure does not print thousands of cells. They still
// catch what the text leaves out, such as a stray held cell or an instrument that changes in the
// middle of a note. The checks are EXPECTs, so one run reports the differences of all parts.
void ExpectSameSong(const Song& actual, const Song& expected) {
  EXPECT_EQ(NotesOf(actual), NotesOf(expected));
  EXPECT_TRUE(actual.NoteGrid == expected.NoteGrid);
  EXPECT_TRUE(actual.InstrumentGrid == expected.InstrumentGrid);
  EXPECT_EQ(actual.Tempo, expected.Tempo);
  EXPECT_EQ(actual.TrackInstrument, expected.TrackInstrument);
  EXPECT_EQ(actual.SongEnd, expected.SongEnd);
}

// One note of a channel at column 0, one column long (division 96), after a program change.
std::string ProgramNote(int channel, int program, int key) {
  std::ostringstream text;
  // Channel counts from 0 and is added to the status byte, so it must stay within 0 to 15, or the
  // program change would turn into another kind of event. ProgramNote(1, 3, 60) gives "00 c1 3 00
  // 91 3c 7F 18 81 3c 00 00 FF 2F 00": bytes below 16 have one digit, and computed bytes have
  // lower-case letters. The 18 is 24 ticks, a quarter of the 96 in a quarter note and so one
  // column.
  text << std::hex << "00 " << 0xC0 + channel << ' ' << program << " 00 " << 0x90 + channel << ' '
       << key << " 7F 18 " << 0x80 + channel << ' ' << key << " 00 00 FF 2F 00";
  return text.str();
}

// The end-of-track event with delta time 0, so it adds no time after the last event. It has no
// blank in front, so a text joined to it must end with one.
const std::string kEnd = "00 FF 2F 00";

// A chunk with only a tempo, then chunks 2..last of which 3 and 9 onwards hold a note.
std::vector<uint8_t> ConductorAndChunks(int format, int last) {
  // The tempo is 07 A1 20, 500,000 microseconds per quarter note, which is 120 beats per minute.
  // This chunk holds no note, which makes it the conductor chunk.
  std::vector<std::string> chunks = {"00 FF 51 03 07 A1 20 " + kEnd};
  // Chunk numbers count from 1, as in the warnings, and the conductor chunk is number 1. The
  // chunk's number is also its program, so the instrument in the imported song tells which chunk a
  // note came from. With last 9, chunk 3 lands on track index 1 and chunk 9 on index 7. With last
  // 11, chunks 10 and 11 would need a ninth and a tenth track, so the chunks with notes take
  // tracks 0 to 3 instead.
  for (int chunk = 2; chunk <= last; ++chunk)
    chunks.push_back(chunk == 3 || chunk >= 9 ? ProgramNote(1, chunk, 60) : kEnd);
  return MidiFileOf(format, 96, chunks);
}

// count one-column notes of key from column 0 on, on channel, after a change to program (none
// when -1) and a track name (none when empty); division 96.
std::string Run(int channel, int program, int key, int count, const std::string& name = "") {
  std::ostringstream text;
  text << std::hex;
  if (!name.empty()) {
    // The length is written as one byte, which holds for names of up to 127 characters; a longer
    // one would need a length of several bytes.
    text << "00 FF 03 " << name.size();
    // Without the cast the stream would write the letter itself instead of its code. Names must be
    // plain ASCII, since a negative char would come out as eight hex digits.
    for (const char c : name) text << ' ' << static_cast<int>(c);
    text << ' ';
  }
  if (program >= 0) text << "00 " << 0xC0 + channel << ' ' << program << ' ';
  // A note ends 24 ticks after it begins and the next one begins at that same tick, so count notes
  // fill columns 0 to count - 1 without gaps and never sound together. With a count of 3 they
  // begin at ticks 0, 24 and 48.
  for (int i = 0; i < count; ++i)
    text << "00 " << 0x90 + channel << ' ' << key << " 7F 18 " << 0x80 + channel << ' ' << key
         << " 00 ";
  return text.str() + "00 FF 2F 00";
}

// A Standard MIDI File cut short by some bytes.
std::vector<uint8_t> CutShort(std::vector<uint8_t> file, std::size_t bytes) {
  // The file is a copy, so the caller's bytes stay whole. bytes must not exceed the file's size,
  // or the unsigned subtraction wraps round to a huge size.
  file.resize(file.size() - bytes);
  return file;
}

// File is a function, so a case's bytes are built when its test runs and not when the table is
// made, which matters for the case of 60,000 chunks. Warnings are compared as a whole list, so
// their wording and their order both count. Name becomes part of the test's name and may hold only
// letters and digits, without duplicates in one table.
struct ImportCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> File;
  std::vector<NoteAt> Notes;
  int Tempo;
  std::vector<std::string> Warnings;
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter. Without it,
// a failing or listed case would be printed as the raw bytes of the struct.
void PrintTo(const ImportCase& c, std::ostream* out) { *out << c.Name; }

class MidiImportFiles : public ::testing::TestWithParam<ImportCase> {};

// Runs once for each entry of the two tables below, Cases and Rules. An import with warnings still
// counts as Ok and leaves Message empty.
TEST_P(MidiImportFiles, GiveTheSongAndTheWarnings) {
  const ImportCase& c = GetParam();
  const std::vector<uint8_t> file = c.File();
  // Start from a song with notes everywhere, so that nothing of it may survive the import.
  std::mt19937 random(7);
  Song song = test::RandomSong(random, 0.3);

  const MidiImportResult result = ImportMidiBytes(file, song);

  // An ASSERT, because after a refusal the song still holds the random notes, and the comparisons
  // below would only bury the reason in noise.
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_EQ(result.Message, "");
  ExpectSameSong(song, SongOf(c.Notes, c.Tempo));
  EXPECT_EQ(result.Warnings, c.Warnings);
}

// In the event texts a delta time comes before each event. At division 96 a column is 24 ticks: 18
// is one column, 30 is two and 60 is four. Channel 9 counted from 0, as in 99 and 89, is
// percussion. Expected notes count tracks from 0, while the warnings count tracks, channels and
// chunks from 1, so "song track 1" is Track 0 in the notes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiImportFiles,
    ::testing::Values(
        // Channels become tracks in channel order, whatever order their events come in.
        ImportCase{"Format0ThreeChannels",
                   [] {
                     // The drum on channel 9 comes first in the file, yet channels 0, 3 and 9 go
                     // to tracks 0, 1 and 2. The first two note-offs come at tick 48 and the last
                     // one at 72, so the lengths are 2, 2 and 3 columns. Key 38 (26) on the
                     // percussion channel gives row 89 and instrument 131.
                     return MidiFileOf(0, 96,
                                       {"00 99 26 7F 00 C0 05 00 90 3C 7F 00 93 40 7F"
                                        " 30 89 26 00 00 80 3C 00 18 83 40 00 " +
                                        kEnd});
                   },
                   {{0, 0, 2, 67, 5}, {1, 0, 3, 63, 0}, {2, 0, 2, 89, 131}},
                   120,
                   {}},
        // The highest note keeps the chunk's track, the root comes next, the inner note last.
        ImportCase{
            "ChordHighestThenRoot",
            [] {
              // The events give root, top and inner note (keys 60, 67, 64), so neither the order
              // in the file nor plain order of pitch would give the expected tracks. All three end
              // at tick 96, which is 4 columns.
              return MidiFileOf(1, 96,
                                {"00 90 3C 7F 00 90 43 7F 00 90 40 7F"
                                 " 60 80 3C 00 00 80 40 00 00 80 43 00 " +
                                 kEnd});
            },
            {{0, 0, 4, 60, 0}, {1, 0, 4, 67, 0}, {2, 0, 4, 63, 0}},
            120,
            {"Split the notes that sound together in track chunk 1 over song tracks 1, 2 and 3."}},
        // Ticks 11..37 are columns 0.46..1.54; 60..61 are 2.5..2.54 (halves round up, and a note
        // is at least one column); 100..130 are 4.17..5.42 and touch the note before.
        ImportCase{"NotesOffTheGrid",
                   [] {
                     // Beginning and end are rounded separately and the length is their
                     // difference. Ticks 11 and 37 go to columns 0 and 2, which gives 2 columns.
                     // Ticks 60 and 61 both go to column 3, and the length of 0 is raised to 1.
                     // Ticks 100 and 130 go to 4 and 5. A length rounded by itself would make the
                     // first note, of 26 ticks, only 1 column long.
                     return MidiFileOf(1, 96,
                                       {"0B 90 3C 7F 1A 80 3C 00 17 90 3E 7F 01 80 3E 00"
                                        " 27 90 40 7F 1E 80 40 00 " +
                                        kEnd});
                   },
                   {{0, 0, 2, 67, 0}, {0, 3, 1, 65, 0}, {0, 4, 1, 63, 0}},
                   120,
                   {}},
        ImportCase{"TenInstrumentChunks",
                   [] {
                     std::vector<std::string> chunks;
                     // Channel 9 is skipped, since it would turn the tenth chunk into percussion.
                     // The ten chunks have one note each and differ in program (10 to 19) and key
                     // (60 to 69). The tenth has the highest key, row 58, and keeps a track, while
                     // chunks 8 and 9 lose theirs. The chunks carry no track name, so the warning
                     // calls them by their instruments.
                     for (int i = 0; i < 10; ++i)
                       chunks.push_back(ProgramNote(i < 9 ? i : 10, 10 + i, 60 + i));
                     return MidiFileOf(1, 96, chunks);
                   },
                   {{0, 0, 1, 67, 10},
                    {1, 0, 1, 66, 11},
                    {2, 0, 1, 65, 12},
                    {3, 0, 1, 64, 13},
                    {4, 0, 1, 63, 14},
                    {5, 0, 1, 62, 15},
                    {6, 0, 1, 61, 16},
                    {7, 0, 1, 58, 19}},
                   120,
                   {"Left out 2 parts of the file (Percussive Organ (track chunk 8) and Rock Organ "
                    "(track chunk 9)): a song has at most 8 tracks."}},
        // After a conductor chunk, chunk n + 1 is track n, empty or not, in format 1 and 2, as
        // long as that puts every chunk with notes on a track; otherwise they take tracks in order.
        ImportCase{"ConductorChunkKeepsTrackPlaces",
                   [] { return ConductorAndChunks(1, 9); },
                   {{1, 0, 1, 67, 3}, {7, 0, 1, 67, 9}},
                   120,
                   {}},
        ImportCase{"Format2ConductorChunkKeepsTrackPlaces",
                   [] { return ConductorAndChunks(2, 9); },
                   {{1, 0, 1, 67, 3}, {7, 0, 1, 67, 9}},
                   120,
                   {}},
        ImportCase{"ConductorAndEmptyChunksButTooManyForTheirPlaces",
                   [] { return ConductorAndChunks(1, 11); },
                   {{0, 0, 1, 67, 3}, {1, 0, 1, 67, 9}, {2, 0, 1, 67, 10}, {3, 0, 1, 67, 11}},
                   120,
                   {}},
        ImportCase{"DrumKeysOutsideTheSet",
                   [] {
                     // Keys 34, 35, 81 and 82 sound one after another in columns 0 to 3, the two
                     // edges of the set and their neighbours outside. The kept notes stay in
                     // columns 1 and 2: leaving a note out does not move the ones after it.
                     return MidiFileOf(0, 96,
                                       {"00 99 22 7F 18 89 22 00 00 99 23 7F 18 89 23 00"
                                        " 00 99 51 7F 18 89 51 00 00 99 52 7F 18 89 52 00 " +
                                        kEnd});
                   },
                   {{0, 1, 1, 92, 128}, {0, 2, 1, 46, 174}},
                   120,
                   {"Left out 2 percussion notes of keys 34 and 82, outside the percussion set "
                    "(keys 35 to 81)."}},
        // The first tempo in time is that of the second chunk; format 2 takes the file's first.
        ImportCase{"FirstTempoInTime",
                   [] {
                     // 08 52 AE is 545,454 microseconds, or 110 beats per minute, at tick 48 of
                     // the first chunk. 03 0D 40 is 200,000, or 300, at tick 0 of the second.
                     // Format 1 puts both on one time line, so 300 comes first and 110 is the
                     // ignored change.
                     return MidiFileOf(
                         1, 96, {"30 FF 51 03 08 52 AE " + kEnd, "00 FF 51 03 03 0D 40 " + kEnd});
                   },
                   {},
                   300,
                   {"The song is empty: the file holds no notes.",
                    "Ignored 1 tempo change: the song keeps 300 beats per minute."}},
        ImportCase{"Format2FirstTempoInFile",
                   [] {
                     // The same two chunks as in the case above. In format 2 they do not share a
                     // time line, so the first chunk's tempo counts first although its tick is the
                     // later one in its chunk.
                     return MidiFileOf(
                         2, 96, {"30 FF 51 03 08 52 AE " + kEnd, "00 FF 51 03 03 0D 40 " + kEnd});
                   },
                   {},
                   110,
                   {"The song is empty: the file holds no notes.",
                    "Ignored 1 tempo change: the song keeps 110 beats per minute."}},
        ImportCase{
            "SameTempoAgainIsNoChange",
            [] { return MidiFileOf(0, 96, {"00 FF 51 03 08 52 AE 60 FF 51 03 08 52 AE " + kEnd}); },
            {},
            110,
            {"The song is empty: the file holds no notes."}},
        ImportCase{"NoTempoNoNotes",
                   [] { return MidiFileOf(1, 96, {kEnd}); },
                   {},
                   120,
                   {"The song is empty: the file holds no notes."}},
        // Notes, but none the song can hold.
        ImportCase{"NoNoteTheSongCanHold",
                   [] {
                     // At division 4 a tick is a column. The delta time 87 68 is 7 * 128 + 104 =
                     // 1000, and with the tick before it the second note begins at column 1001,
                     // one past the last. The file does hold notes, so the first warning is worded
                     // differently from that of a file without any. The warning about the end of
                     // the song comes before the one about percussion, though the drum note is
                     // earlier in time.
                     return MidiFileOf(
                         0, 4, {"00 99 22 7F 01 89 22 00 87 68 90 3C 7F 01 80 3C 00 " + kEnd});
                   },
                   {},
                   120,
                   {"The song is empty: it can hold none of the file's notes.",
                    "Left out 1 note beginning after column 1000, the song's last column.",
                    "Left out 1 percussion note of key 34, outside the percussion set (keys 35 to "
                    "81)."}},
        ImportCase{
            "VelocityZeroAndRunningStatus",
            [] { return MidiFileOf(0, 96, {"00 90 3C 7F 18 3C 00 00 3E 7F 30 3E 00 " + kEnd}); },
            {{0, 0, 1, 67, 0}, {0, 1, 2, 65, 0}},
            120,
            {}},
        // Division 4: a tick is a column. Ticks 1000 and 1001 begin notes.
        ImportCase{"NotesPastColumn1000",
                   [] {
                     // Key 60 sounds from tick 1000 to 1003 and would need 3 columns, but only
                     // column 1000 is left, so it is cut to 1. Key 62 begins at 1001 and is left
                     // out whole. The two are counted in separate warnings.
                     return MidiFileOf(
                         0, 4, {"87 68 90 3C 7F 01 90 3E 7F 02 80 3C 00 01 80 3E 00 " + kEnd});
                   },
                   {{0, 1000, 1, 67, 0}},
                   120,
                   {"Left out 1 note beginning after column 1000, the song's last column.",
                    "Cut 1 note short at column 1000, the song's last column."}},
        // Division 1 and three of the longest delta times: column 3,221,225,468.
        ImportCase{"NoteFarPastTheEnd",
                   [] {
                     // FF FF FF 7F is 2^28 - 1 ticks, the largest delta time four bytes can hold;
                     // two empty text events carry the first two. With division 1 a tick is four
                     // columns, so the note's column is beyond what a signed 32-bit integer can
                     // hold. If it wrapped round, the note could pass the check against the last
                     // column.
                     return MidiFileOf(0, 1,
                                       {"FF FF FF 7F FF 01 00 FF FF FF 7F FF 01 00 FF FF FF 7F 90 "
                                        "3C 7F 01 80 3C 00 " +
                                        kEnd});
                   },
                   {},
                   120,
                   {"The song is empty: it can hold none of the file's notes.",
                    "Left out 1 note beginning after column 1000, the song's last column."}},
        ImportCase{"NineNotesTogether",
                   [] {
                     std::ostringstream on, off;
                     for (int key = 60; key <= 68; ++key) {
                       on << "00 90 " << std::hex << key << " 7F ";
                       // Only the first note-off carries the 24 ticks. The other eight follow at
                       // delta time 0, so the nine notes begin and end together.
                       off << (key == 60 ? "18" : "00") << " 80 " << std::hex << key << " 00 ";
                     }
                     // Key 68, the top, takes track 0 and key 60, the root, track 1. The inner
                     // notes follow from the top down, keys 67 to 62 on tracks 2 to 7. That leaves
                     // key 61, the lowest inner note, without a track.
                     return MidiFileOf(0, 96, {on.str() + off.str() + kEnd});
                   },
                   {{0, 0, 1, 59, 0},
                    {1, 0, 1, 67, 0},
                    {2, 0, 1, 60, 0},
                    {3, 0, 1, 61, 0},
                    {4, 0, 1, 62, 0},
                    {5, 0, 1, 63, 0},
                    {6, 0, 1, 64, 0},
                    {7, 0, 1, 65, 0}},
                   120,
                   {"Split the notes that sound together in channel 1 over song tracks 1, 2, 3, 4, "
                    "5, 6, 7 and 8.",
                    "Left out 1 note of channel 1: no song track was free for notes that sound "
                    "together."}},
        // Every chunk keeps its own track; a further voice takes the lowest track left.
        ImportCase{
            "FurtherVoiceTakesTheLowestFreeTrack",
            [] {
              // Key 64 (row 63) is the top of chunk 1 and stays on track 0, and chunk 2 has track
              // 1. The lower note of chunk 1, key 60, therefore goes to track 2 and not to the
              // track next to its own.
              return MidiFileOf(1, 96,
                                {"00 90 3C 7F 00 90 40 7F 18 80 3C 00 00 80 40 00 " + kEnd,
                                 "00 91 30 7F 18 81 30 00 " + kEnd});
            },
            {{0, 0, 1, 63, 0}, {1, 0, 1, 79, 0}, {2, 0, 1, 67, 0}},
            120,
            {"Split the notes that sound together in track chunk 1 over song tracks 1 and 3."}},
        // A later voice that is free again takes the next note before a new track is opened.
        ImportCase{"FreedVoiceIsReused",
                   [] {
                     // Key 64 ends at tick 24, the tick at which key 67 begins, so the two do not
                     // sound together and share track 0. Key 60 sounds through both on track 1.
                     // Treating notes that only touch as overlapping would open a third track.
                     return MidiFileOf(0, 96,
                                       {"00 90 3C 7F 00 90 40 7F 18 80 40 00 00 90 43 7F"
                                        " 18 80 43 00 00 80 3C 00 " +
                                        kEnd});
                   },
                   {{0, 0, 1, 63, 0}, {0, 1, 1, 60, 0}, {1, 0, 2, 67, 0}},
                   120,
                   {"Split the notes that sound together in channel 1 over song tracks 1 and 2."}},
        // Format 1 plays its chunks together: programs of the conductor chunk are in force for
        // the notes of the others, equal ticks in file order.
        ImportCase{"ProgramInForceAcrossChunks",
                   [] {
                     // The notes begin at ticks 0, 48 and 96, columns 0, 2 and 4. Program 9 is set
                     // at tick 96 in the earlier chunk, so it comes before the note-on of the same
                     // tick and the last note has instrument 9.
                     return MidiFileOf(1, 96,
                                       {"00 C2 07 60 C2 09 " + kEnd,
                                        "00 92 3C 7F 18 82 3C 00 18 92 3C 7F 18 82 3C 00"
                                        " 18 92 3C 7F 18 82 3C 00 " +
                                            kEnd});
                   },
                   {{0, 0, 1, 67, 7}, {0, 2, 1, 67, 7}, {0, 4, 1, 67, 9}},
                   120,
                   {}},
        // A later chunk's program change at an earlier tick is in force; one at the same tick
        // comes after the earlier chunk's note-on.
        ImportCase{"ProgramsOfAllChunksInTimeOrder",
                   [] {
                     // The second chunk sets program 7 at tick 0, after the first chunk's note-on
                     // of that tick, so the first note keeps program 0. The note at tick 24 gets
                     // 7. Program 3, set at tick 48, is in force for the note at tick 96. Reading
                     // one chunk to its end before the next would give the second note 0 instead
                     // of 7.
                     return MidiFileOf(1, 96,
                                       {"00 90 3C 7F 18 80 3C 00 00 90 3E 7F 18 80 3E 00 00 C0 03"
                                        " 30 90 40 7F 18 80 40 00 " +
                                            kEnd,
                                        "00 C0 07 " + kEnd});
                   },
                   {{0, 0, 1, 67, 0}, {0, 1, 1, 65, 7}, {0, 4, 1, 63, 3}},
                   120,
                   {}},
        ImportCase{"Format2ProgramsStayInTheirChunk",
                   [] {
                     // The events are those of ProgramInForceAcrossChunks, with only the format
                     // changed. The notes get instrument 0, the program in force where their own
                     // chunk sets none.
                     return MidiFileOf(2, 96,
                                       {"00 C2 07 60 C2 09 " + kEnd,
                                        "00 92 3C 7F 18 82 3C 00 18 92 3C 7F 18 82 3C 00"
                                        " 18 92 3C 7F 18 82 3C 00 " +
                                            kEnd});
                   },
                   {{0, 0, 1, 67, 0}, {0, 2, 1, 67, 0}, {0, 4, 1, 67, 0}},
                   120,
                   {}},
        ImportCase{"ProgramAtTheNoteOnCounts",
                   [] {
                     // Program 6 arrives at tick 24, in the middle of a note that lasts until tick
                     // 48. That note stays whole and keeps 5; the next one, at tick 48, gets 6.
                     return MidiFileOf(0, 96,
                                       {"00 C0 05 00 90 3C 7F 18 C0 06 18 80 3C 00 00 90 3E 7F"
                                        " 18 80 3E 00 " +
                                        kEnd});
                   },
                   {{0, 0, 2, 67, 5}, {0, 2, 1, 65, 6}},
                   120,
                   {}},
        // A note-off without a note-on is ignored; a note without a note-off ends with its chunk.
        ImportCase{"UnendedNoteEndsWithItsChunk",
                   [] { return MidiFileOf(0, 96, {"00 80 3E 00 00 90 3C 7F 60 FF 2F 00"}); },
                   {{0, 0, 4, 67, 0}},
                   120,
                   {}},
        ImportCase{
            "RepeatedNoteOnEndsTheSoundingNote",
            [] { return MidiFileOf(0, 96, {"00 90 3C 7F 30 90 3C 7F 30 80 3C 00 " + kEnd}); },
            {{0, 0, 2, 67, 0}, {0, 2, 2, 67, 0}},
            120,
            {}},
        // Velocity, controllers, pitch bend, aftertouch, system exclusive and other meta events
        // are read past; meta events keep the running status.
        ImportCase{"OtherEventsAreIgnored",
                   [] {
                     // The closing "3C 00" has no status byte. It is read as a note-on with
                     // velocity 0, because the status 90 outlives the text event before it, and so
                     // it ends the note at tick 24. Event lengths matter too: D0 has one data byte
                     // and B0, E0 and A0 have two, so a wrong count would shift whatever follows.
                     return MidiFileOf(0, 96,
                                       {"00 B0 07 64 00 E0 00 40 00 D0 10 00 A0 3C 10"
                                        " 00 F0 03 7E 7F F7 00 FF 58 04 04 02 18 08"
                                        " 00 90 3C 10 00 FF 01 02 41 42 18 3C 00 " +
                                        kEnd});
                   },
                   {{0, 0, 1, 67, 0}},
                   120,
                   {}},
        ImportCase{"OtherChunkKindsAreSkipped",
                   [] {
                     std::vector<uint8_t> file =
                         MidiFileOf(0, 96, {"00 90 3C 7F 18 80 3C 00 " + kEnd});
                     const std::vector<uint8_t> other = HexBytes("58 59 5A 57 00 00 00 02 90 90");
                     // The header chunk is 14 bytes long, 8 of type and length and 6 of data, so
                     // this puts the other chunk between it and the first track chunk. Its two
                     // data bytes are 90 90, which would look like note-ons if they were read as
                     // events. It does not count towards the number of track chunks in the header.
                     file.insert(file.begin() + 14, other.begin(), other.end());
                     return file;
                   },
                   {{0, 0, 1, 67, 0}},
                   120,
                   {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// One rule each: what a listener misses first is what the song keeps.
INSTANTIATE_TEST_SUITE_P(
    Rules, MidiImportFiles,
    ::testing::Values(
        // All 8 tracks are taken: of the drums on one beat, the kick stays, not the highest key.
        ImportCase{"KickSnareAndHatOnOneBeatWithBassAndMelody",
                   [] {
                     // The kit's notes come in the order 42, 38, 36, so the kept key 36 (row 91,
                     // instrument 129) is neither the first in the file nor the highest. The first
                     // chunk has only a tempo and takes no track: the kit is chunk 2 and lands on
                     // track 0.
                     std::vector<std::string> chunks = {
                         "00 FF 51 03 07 A1 20 " + kEnd,
                         "00 FF 03 03 4B 69 74 00 99 2A 7F 00 99 26 7F 00 99 24 7F 18 89 2A 00"
                         " 00 89 26 00 00 89 24 00 " +
                             kEnd,
                         Run(1, 33, 40, 1), Run(2, 73, 72, 1)};
                     // Five more parts bring the chunks with notes to eight, so no track is left
                     // over for the snare or the hat.
                     for (int i = 0; i < 5; ++i) chunks.push_back(Run(3 + i, 89, 60 + i, 1));
                     return MidiFileOf(1, 96, chunks);
                   },
                   {{0, 0, 1, 91, 129},
                    {1, 0, 1, 87, 33},
                    {2, 0, 1, 55, 73},
                    {3, 0, 1, 67, 89},
                    {4, 0, 1, 66, 89},
                    {5, 0, 1, 65, 89},
                    {6, 0, 1, 64, 89},
                    {7, 0, 1, 63, 89}},
                   120,
                   {"Left out 2 notes of \"Kit\" (track chunk 2): no song track was free for notes "
                    "that sound together."}},
        // One track is left for the chord's three other notes: the root takes it.
        ImportCase{
            "FourNoteChordKeepsTopAndRoot",
            [] {
              // The chord is keys 60, 64, 67 and 72. The top, 72 (row 55), keeps the chunk's own
              // track 0, and the root, 60 (row 67), takes track 7. Keys 64 and 67 are the two
              // notes left out.
              std::vector<std::string> chunks = {
                  "00 90 3C 7F 00 90 40 7F 00 90 43 7F 00 90 48 7F 18 80 3C 00 00 80 40 00"
                  " 00 80 43 00 00 80 48 00 " +
                  kEnd};
              // Six chunks on channels 1 to 6 take tracks 1 to 6, which leaves exactly one track
              // for the rest of the chord.
              for (int channel = 1; channel <= 6; ++channel)
                chunks.push_back(Run(channel, -1, 50 + channel, 1));
              return MidiFileOf(1, 96, chunks);
            },
            {{0, 0, 1, 55, 0},
             {1, 0, 1, 76, 0},
             {2, 0, 1, 75, 0},
             {3, 0, 1, 74, 0},
             {4, 0, 1, 73, 0},
             {5, 0, 1, 72, 0},
             {6, 0, 1, 71, 0},
             {7, 0, 1, 67, 0}},
            120,
            {"Split the notes that sound together in track chunk 1 over song tracks 1 and 8.",
             "Left out 2 notes of track chunk 1: no song track was free for notes that sound "
             "together."}},
        // A placeholder of 120 at tick 0, the real tempo at the first note, a change after it.
        ImportCase{"PlaceholderTempo",
                   [] {
                     // The tempos are 120 at tick 0, 110 at tick 96 and 300 at tick 192, and the
                     // first note begins at tick 96. The song keeps the tempo in force at that
                     // note. Only the change to 300 is reported: the 120 ends before anything
                     // sounds, so nothing is lost with it.
                     return MidiFileOf(1, 96,
                                       {"00 FF 51 03 07 A1 20 60 FF 51 03 08 52 AE 60 FF 51 03 03 "
                                        "0D 40 " +
                                            kEnd,
                                        "60 90 3C 7F 18 80 3C 00 " + kEnd});
                   },
                   {{0, 4, 1, 67, 0}},
                   110,
                   {"Ignored 1 tempo change: the song keeps 110 beats per minute."}},
        // At one tick, the tempo later in the file is the one in force.
        ImportCase{"TempoAtTheFirstNoteInFileOrder",
                   [] {
                     // Both tempos are at tick 96, as is the first note. The second chunk's 300
                     // comes later in the file and replaces the 110. The 110 was never in force
                     // for a note, so there is no warning about an ignored change.
                     return MidiFileOf(1, 96,
                                       {"60 FF 51 03 08 52 AE " + kEnd,
                                        "60 FF 51 03 03 0D 40 00 90 3C 7F 18 80 3C 00 " + kEnd});
                   },
                   {{0, 4, 1, 67, 0}},
                   300,
                   {}},
        // Two note-ons of one key at one tick are one note, and take one track.
        ImportCase{"DoubledNote",
                   [] {
                     // The second note-on of key 60 comes at the same tick, so it neither ends the
                     // first one nor starts another, unlike in RepeatedNoteOnEndsTheSoundingNote,
                     // where it comes 48 ticks later. One note-off ends the note, and key 64 is
                     // the only reason for a second track.
                     return MidiFileOf(
                         0, 96,
                         {"00 90 3C 7F 00 90 3C 7F 00 90 40 7F 18 80 3C 00 00 80 40 00 " + kEnd});
                   },
                   {{0, 0, 1, 63, 0}, {1, 0, 1, 67, 0}},
                   120,
                   {"Split the notes that sound together in channel 1 over song tracks 1 and 2."}},
        // A grace note (ticks 0..10) and its note (11..35) share column 0 without sounding
        // together; with every track taken, the grace note is told apart from a chord's note.
        ImportCase{"GraceNote",
                   [] {
                     // Tick 10 is column 0.42 and tick 11 is 0.46, so both notes begin in column
                     // 0, and either is one column long. In ticks they do not overlap, which is
                     // why the warning speaks of the same sixteenth and not of sounding together.
                     // Key 60 (row 67) stays and the grace note, key 59, is left out.
                     std::vector<std::string> chunks = {
                         "00 90 3B 7F 0A 80 3B 00 01 90 3C 7F 18 80 3C 00 " + kEnd};
                     for (int channel = 1; channel <= 7; ++channel)
                       chunks.push_back(Run(channel, -1, 70 + channel, 1));
                     return MidiFileOf(1, 96, chunks);
                   },
                   {{0, 0, 1, 67, 0},
                    {1, 0, 1, 56, 0},
                    {2, 0, 1, 55, 0},
                    {3, 0, 1, 54, 0},
                    {4, 0, 1, 53, 0},
                    {5, 0, 1, 52, 0},
                    {6, 0, 1, 51, 0},
                    {7, 0, 1, 50, 0}},
                   120,
                   {"Left out 1 note of track chunk 1: it begins in the same sixteenth as another "
                    "note, and no song track was free."}},
        // Drums, bass and melody get tracks first, then the busiest; a part without a track of
        // its own still fills a free place (chunk 2's second note on the melody's track).
        ImportCase{
            "TenPartsDrumsBassMelodyFirst",
            [] {
              std::vector<std::string> chunks;
              // Chunk i has i notes, so no two of these parts are equally busy. Chunks 3 to 7 win
              // the five tracks that drums, bass and melody leave over.
              for (int i = 1; i <= 7; ++i) chunks.push_back(Run(i - 1, -1, 60, i));
              // The high part (key 84), the low part (key 36) and the percussion have one note
              // each, so note counts alone would have dropped them. They keep the file's order and
              // land on tracks 5, 6 and 7. In column 0 the eight tracks are taken, so the first
              // notes of chunks 1 and 2 are lost. In column 1 tracks 0 to 4 are still busy and
              // track 5 is the lowest free one, so chunk 2's second note goes there.
              chunks.push_back(Run(7, 73, 84, 1));
              chunks.push_back(Run(8, 33, 36, 1));
              chunks.push_back(Run(9, -1, 36, 1));
              return MidiFileOf(1, 96, chunks);
            },
            {{0, 0, 1, 67, 0},  {0, 1, 1, 67, 0},  {0, 2, 1, 67, 0}, {1, 0, 1, 67, 0},
             {1, 1, 1, 67, 0},  {1, 2, 1, 67, 0},  {1, 3, 1, 67, 0}, {2, 0, 1, 67, 0},
             {2, 1, 1, 67, 0},  {2, 2, 1, 67, 0},  {2, 3, 1, 67, 0}, {2, 4, 1, 67, 0},
             {3, 0, 1, 67, 0},  {3, 1, 1, 67, 0},  {3, 2, 1, 67, 0}, {3, 3, 1, 67, 0},
             {3, 4, 1, 67, 0},  {3, 5, 1, 67, 0},  {4, 0, 1, 67, 0}, {4, 1, 1, 67, 0},
             {4, 2, 1, 67, 0},  {4, 3, 1, 67, 0},  {4, 4, 1, 67, 0}, {4, 5, 1, 67, 0},
             {4, 6, 1, 67, 0},  {5, 0, 1, 43, 73}, {5, 1, 1, 67, 0}, {6, 0, 1, 91, 33},
             {7, 0, 1, 91, 129}},
            120,
            {"Gave 2 parts of the file no track of their own (track chunk 1 and track chunk "
             "2): a song has at most 8 tracks; 1 of their notes went to free places on other "
             "tracks."}},
        // One track is free for two notes that did not fit: the melody's comes before that of
        // the busier pad.
        ImportCase{"MelodyFillsTheGapsFirst",
                   [] {
                     std::string pad =
                         "00 FF 03 03 50 61 64 00 C0 59 00 90 40 7F 00 90 3C 7F"
                         " 18 80 40 00 00 80 3C 00 ";
                     // With these the pad has 8 notes, against the tune's 5, so going by the
                     // busier part first would give the free track to the pad.
                     for (int i = 0; i < 6; ++i) pad += "00 90 3C 7F 18 80 3C 00 ";
                     std::string tune =
                         "00 FF 03 04 54 75 6E 65 00 C1 49 00 91 56 7F 00 91 54 7F"
                         " 18 81 56 00 00 81 54 00 ";
                     for (int i = 0; i < 3; ++i) tune += "00 91 54 7F 18 81 54 00 ";
                     std::vector<std::string> chunks = {pad + kEnd, tune + kEnd};
                     // Five more chunks bring the parts to seven, which leaves only track 7 free.
                     // In column 0 the pad's key 60 and the tune's key 84 both need it. The tune's
                     // note gets it, as row 43, and the pad's is left out.
                     for (int channel = 2; channel <= 6; ++channel)
                       chunks.push_back(Run(channel, -1, 38 + channel, 1));
                     return MidiFileOf(1, 96, chunks);
                   },
                   {{0, 0, 1, 63, 89},
                    {0, 1, 1, 67, 89},
                    {0, 2, 1, 67, 89},
                    {0, 3, 1, 67, 89},
                    {0, 4, 1, 67, 89},
                    {0, 5, 1, 67, 89},
                    {0, 6, 1, 67, 89},
                    {1, 0, 1, 41, 73},
                    {1, 1, 1, 43, 73},
                    {1, 2, 1, 43, 73},
                    {1, 3, 1, 43, 73},
                    {2, 0, 1, 87, 0},
                    {3, 0, 1, 86, 0},
                    {4, 0, 1, 85, 0},
                    {5, 0, 1, 84, 0},
                    {6, 0, 1, 83, 0},
                    {7, 0, 1, 43, 73}},
                   120,
                   {"Split the notes that sound together in \"Tune\" (track chunk 2) over song "
                    "tracks 2 and 8.",
                    "Left out 1 note of \"Pad\" (track chunk 1): no song track was free for notes "
                    "that sound together."}},
        // Counts and ranges, not 59,991 numbers.
        ImportCase{"SixtyThousandChunks",
                   [] {
                     std::vector<std::string> chunks = {kEnd};
                     // The first chunk stays empty and the other 59,999 get the same one-note
                     // text. Chunks 2 to 9 fill the eight tracks and chunks 10 to 60000 are left
                     // out: 60000 - 9 = 59991. The number of chunks has to stay within 65535,
                     // since the header holds it in two bytes.
                     chunks.resize(60000, Run(0, -1, 60, 1));
                     return MidiFileOf(1, 96, chunks);
                   },
                   {{0, 0, 1, 67, 0},
                    {1, 0, 1, 67, 0},
                    {2, 0, 1, 67, 0},
                    {3, 0, 1, 67, 0},
                    {4, 0, 1, 67, 0},
                    {5, 0, 1, 67, 0},
                    {6, 0, 1, 67, 0},
                    {7, 0, 1, 67, 0}},
                   120,
                   {"Left out 59991 parts of the file (track chunks 10\u201360000): a song has at "
                    "most 8 tracks."}},
        // The whole chunks before a cut are kept, in their places.
        ImportCase{"CutInsideAChunk",
                   [] {
                     // Three bytes less removes the end-of-track event of the last chunk but not
                     // its delta time. The note of that chunk is still complete, and yet the chunk
                     // is dropped whole. The tempo chunk counts as one of the 2 kept chunks, and
                     // the note of chunk 2 goes to track 0.
                     return CutShort(MidiFileOf(1, 96,
                                                {"00 FF 51 03 07 A1 20 " + kEnd, Run(0, 5, 60, 1),
                                                 Run(1, 6, 62, 1)}),
                                     3);
                   },
                   {{0, 0, 1, 67, 5}},
                   120,
                   {"The file is cut off in track chunk 3 of 3: kept the 2 whole track chunks "
                    "before it."}},
        ImportCase{
            "CutInsideAChunkHeader",
            [] {
              const std::string last = Run(1, 6, 62, 1);
              // Removes the last chunk's data and the 4 bytes of its length, so the file ends
              // right after the chunk's type. The cut is reported in the same way as one inside
              // the data.
              return CutShort(MidiFileOf(1, 96, {Run(0, 5, 60, 1), last}),
                              test::HexBytes(last).size() + 4);
            },
            {{0, 0, 1, 67, 5}},
            120,
            {"The file is cut off in track chunk 2 of 2: kept the 1 whole track chunk before "
             "it."}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MidiImportTempo, IsRoundedBeatsPerMinuteWithin20To300) {
  // The tempo is 60,000,000 divided by the microseconds, rounded and then held within the range.
  // 3,100,000 gives 19.4 and is raised to 20, and 190,000 gives 315.8 and is lowered to 300. The 0
  // must not lead to a division by zero; it counts as the fastest tempo.
  const std::pair<uint32_t, int> cases[] = {
      {500000, 120}, {545454, 110}, {1600000, 38},  // 37.5 rounds up
      {2000000, 30}, {3000000, 20}, {3100000, 20}, {200000, 300}, {190000, 300}, {0, 300}};
  for (const auto& [microseconds, tempo] : cases) {
    std::ostringstream events;
    // Splits the number into three bytes, highest first, as the tempo event stores it: 545454
    // becomes "8 52 ae". The top byte is not masked, so a value has to fit in 24 bits.
    events << std::hex << "00 FF 51 03 " << (microseconds >> 16) << ' '
           << ((microseconds >> 8) & 255) << ' ' << (microseconds & 255) << " 00 FF 2F 00";
    Song song;
    ASSERT_TRUE(ImportMidiBytes(MidiFileOf(0, 96, {events.str()}), song).Ok);
    EXPECT_EQ(song.Tempo, tempo) << microseconds << " microseconds per quarter note";
  }
}

// Reason is the whole text of the result's Message, not a part of it, so a change of wording in
// the importer has to be made here too.
struct RefusalCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> File;
  const char* Reason;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.Name; }

class MidiImportRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A refused file has to leave the song exactly as it was, so the importer may not write to it
// before the file has proved readable to its end. The starting song has notes, which makes a
// partial or cleared song show up as a difference. A refusal carries its reason in Message and
// gives no warnings.
TEST_P(MidiImportRefusals, NameTheReasonAndKeepTheSong) {
  std::mt19937 random(3);
  const Song before = test::RandomSong(random, 0.2);
  Song song = before;

  const MidiImportResult result = ImportMidiBytes(GetParam().File(), song);

  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message, GetParam().Reason);
  EXPECT_TRUE(result.Warnings.empty());
  ExpectSameSong(song, before);
}

// The cases follow the reading of a file: first the header and its fields, then the track chunks
// and the events in them. The division E728 has its top bit set, which in a MIDI header means time
// in frames instead of ticks per quarter note.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiImportRefusals,
    ::testing::Values(
        RefusalCase{"NotMThd", [] { return HexBytes("52 49 46 46 00 00 00 06 00 00 00 01 00 60"); },
                    "it is not a MIDI file (it does not begin with \"MThd\")"},
        RefusalCase{"Empty", [] { return std::vector<uint8_t>(); },
                    "it is not a MIDI file (it does not begin with \"MThd\")"},
        RefusalCase{"HeaderCutOff", [] { return HexBytes("4D 54 68 64 00 00"); },
                    "the header chunk is cut off"},
        RefusalCase{"HeaderDataCutOff", [] { return HexBytes("4D 54 68 64 00 00 00 06 00 01"); },
                    "the header chunk runs past the end of the file"},
        RefusalCase{"HeaderTooShort",
                    [] { return HexBytes("4D 54 68 64 00 00 00 05 00 00 00 01 00"); },
                    "the header chunk is too short"},
        RefusalCase{"SmpteDivision", [] { return MidiFileOf(0, 0xE728, {kEnd}); },
                    "time in frames is not supported"},
        RefusalCase{"DivisionZero", [] { return MidiFileOf(0, 0, {kEnd}); },
                    "the time division is 0 ticks per quarter note"},
        RefusalCase{"Format3", [] { return MidiFileOf(3, 96, {kEnd}); },
                    "format 3 is not a Standard MIDI File format"},
        RefusalCase{"TruncatedChunk", [] { return MidiFileOf(0, 96, {"00 90 3C"}); },
                    "an event cut off in track chunk 1"},
        RefusalCase{"DeltaTimeCutOff", [] { return MidiFileOf(0, 96, {"00 90 3C 7F 81"}); },
                    "a number cut off in track chunk 1"},
        RefusalCase{"LengthPastFile",
                    [] {
                      std::vector<uint8_t> file =
                          MidiFileOf(0, 96, {"00 90 3C 7F 18 80 3C 00 " + kEnd});
                      // The chunk's length now promises one byte more than the file has. It is the
                      // first chunk, so there is no whole one before it to keep, and the file is
                      // refused instead of imported with a warning as in CutInsideAChunk.
                      file.pop_back();
                      return file;
                    },
                    "track chunk 1 runs past the end of the file"},
        RefusalCase{"OtherChunkPastFile",
                    [] {
                      std::vector<uint8_t> file = MidiFileOf(0, 96, {});
                      file[11] = 1;  // one track chunk named, but only a chunk of another kind
                      // The length says 9 data bytes, but only one follows. A chunk that would be
                      // skipped anyway must still fit in the file, or the search for the next
                      // chunk would begin past its end.
                      const std::vector<uint8_t> other = HexBytes("58 59 5A 57 00 00 00 09 00");
                      file.insert(file.end(), other.begin(), other.end());
                      return file;
                    },
                    "a chunk runs past the end of the file"},
        RefusalCase{"MissingChunk",
                    [] {
                      std::vector<uint8_t> file = MidiFileOf(1, 96, {kEnd});
                      // Byte 11 is the low byte of the header's number of track chunks. It now
                      // says 2 while the file ends cleanly after one.
                      file[11] = 2;
                      return file;
                    },
                    "the file ends before track chunk 2"},
        RefusalCase{"RunningStatusWithoutStatus",
                    [] { return MidiFileOf(0, 96, {"00 3C 7F " + kEnd}); },
                    "running status without a status byte in track chunk 1"},
        RefusalCase{"RunningStatusAfterSystemExclusiveOnly",
                    [] { return MidiFileOf(0, 96, {"00 F0 01 F7 00 3C 7F " + kEnd}); },
                    "running status without a status byte in track chunk 1"},
        RefusalCase{"DeltaTimeOfFiveBytes",
                    [] { return MidiFileOf(0, 96, {"FF FF FF FF 7F 90 3C 7F " + kEnd}); },
                    "a number longer than 4 bytes in track chunk 1"},
        RefusalCase{"DataByteAbove127", [] { return MidiFileOf(0, 96, {"00 90 BC 7F " + kEnd}); },
                    "a data byte above 127 in track chunk 1"},
        RefusalCase{"MetaEventPastChunk", [] { return MidiFileOf(0, 96, {"00 FF 01 05 41"}); },
                    "an event longer than its chunk in track chunk 1"},
        RefusalCase{"SystemExclusivePastChunk", [] { return MidiFileOf(0, 96, {"00 F0 05 41"}); },
                    "an event longer than its chunk in track chunk 1"},
        RefusalCase{"UnknownEventByte", [] { return MidiFileOf(0, 96, {"00 F4 " + kEnd}); },
                    "an unknown event byte 0xF4 in track chunk 1"},
        RefusalCase{"FaultInSecondChunk",
                    [] {
                      // The first chunk is whole, yet the file is refused: a faulty event is not
                      // treated like a cut, which keeps the chunks before it. The message has to
                      // name chunk 2, so the count must go on from chunk to chunk.
                      return MidiFileOf(1, 96, {kEnd, "00 3C 7F"});
                    },
                    "running status without a status byte in track chunk 2"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MidiImportSize, AcceptsUpTo64MegabytesAndNoMore) {
  // A valid file with padding after its last chunk, which is ignored.
  std::vector<uint8_t> file = MidiFileOf(0, 96, {"00 90 3C 7F 18 80 3C 00 " + kEnd});
  // 64 << 20 is 67,108,864 bytes, exactly the limit. The new bytes are zeros. The header names one
  // track chunk, so reading stops before them, and they are not taken for a broken chunk.
  file.resize(64u << 20);
  Song song;
  const MidiImportResult atCap = ImportMidiBytes(file, song);
  ASSERT_TRUE(atCap.Ok) << atCap.Message;
  // Key 60 in the first column of the first track is row 67, which shows that the note was really
  // imported and the file not merely accepted.
  EXPECT_EQ(song.NoteGrid[0][0], 67);

  // One byte more is enough for a refusal. The added byte lies in the ignored padding, so it is
  // the size of the whole file that counts and not the part that is read.
  file.push_back(0);
  const MidiImportResult pastCap = ImportMidiBytes(file, song);
  EXPECT_FALSE(pastCap.Ok);
  EXPECT_EQ(pastCap.Message, "it is larger than 64 MB");
}

TEST(MidiImportRecognition, ByTheHeaderChunkType) {
  // The four bytes of the type are enough, even with nothing after them. Recognition therefore
  // does not promise that the import will succeed: HeaderCutOff begins with the same bytes and is
  // refused.
  EXPECT_TRUE(IsMidiBytes(HexBytes("4D 54 68 64")));
  EXPECT_TRUE(IsMidiBytes(MidiFileOf(1, 96, {kEnd})));
  // With three bytes the type is incomplete, so the length has to be checked before the fourth
  // byte is compared.
  EXPECT_FALSE(IsMidiBytes(HexBytes("4D 54 68")));
  // This is the type of a track chunk, "MTrk". It shares the first two letters with the header's,
  // so all four have to be compared.
  EXPECT_FALSE(IsMidiBytes(HexBytes("4D 54 72 6B 00 00 00 06")));
  EXPECT_FALSE(IsMidiBytes(HexBytes("6D 74 68 64 00 00 00 06")));  // "mthd"
}

}  // namespace
}  // namespace orvane::composer
