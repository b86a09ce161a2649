// Exported files byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "files/MidiExport.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

using test::PutNote;

// Compares the exporter's images with files written out by hand in hex. Hex turns such text into
// bytes, ExpectedFile wraps the event text of eight tracks in the header, tempo chunk and chunk
// heads, and BuildMidiImage must give the same bytes. The parameterized cases each fill a default
// song and state the events of every track, including the silent ones, which carry just the common
// end time. In the event text, one column is 0C, or 12 ticks.
std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  for (unsigned value; in >> std::hex >> value;) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

std::vector<uint8_t> ExpectedFile(const std::string& tempoBytes,
                                  const std::array<std::string, kTrackCount>& trackEvents) {
  // The header says format 1, nine chunks and 0x30 = 48 ticks per quarter. The first chunk's
  // length 0x13 = 19 is 7 bytes of tempo, 8 of time signature and 4 of end of track.
  std::vector<uint8_t> file =
      Hex("4D 54 68 64 00 00 00 06 00 01 00 09 00 30"
          " 4D 54 72 6B 00 00 00 13 00 FF 51 03 " +
          tempoBytes + " 00 FF 58 04 04 02 18 08 00 FF 2F 00");
  for (const std::string& text : trackEvents) {
    const std::vector<uint8_t> events = Hex(text);
    // The length fills one byte, so a track's expected events must stay within 255 bytes.
    const std::vector<uint8_t> head = {'M', 'T', 'r', 'k',
                                       0,   0,   0,   static_cast<uint8_t>(events.size())};
    file.insert(file.end(), head.begin(), head.end());
    file.insert(file.end(), events.begin(), events.end());
  }
  return file;
}

std::array<std::string, kTrackCount> AllTracks(const std::string& events) {
  std::array<std::string, kTrackCount> tracks;
  tracks.fill(events);
  return tracks;
}

std::string Dump(const std::vector<uint8_t>& bytes) {
  std::ostringstream out;
  // The cast to int is needed because a stream prints uint8_t as a character; the leading zero
  // keeps the dump aligned with the expected text.
  for (const uint8_t b : bytes)
    out << std::hex << std::uppercase << (b < 16 ? "0" : "") << int(b) << ' ';
  return out.str();
}

// 14 header bytes, 8 + 19 for the tempo chunk and 8 x (8 + 4) for the tracks make 137. The song
// has no notes, yet each track ends at 0C, one column in.
TEST(MidiExport, EmptySongHas137Bytes) {
  const std::vector<uint8_t> image = BuildMidiImage(Song(), test::kAllVisible);
  EXPECT_EQ(image.size(), 137u);
  EXPECT_EQ(image, ExpectedFile("07 A1 20", AllTracks("0C FF 2F 00"))) << Dump(image);
}

// 60000000 / 110 is 545454.5..., exported as 545454 = 08 52 AE, so the fraction is cut off and not
// rounded up.
TEST(MidiExport, TempoIsMicrosecondsPerQuarterWithoutRemainder) {
  const std::pair<int, const char*> cases[] = {
      {120, "07 A1 20"}, {110, "08 52 AE"}, {20, "2D C6 C0"}, {300, "03 0D 40"}, {96, "09 89 68"}};
  for (const auto& [tempo, bytes] : cases) {
    Song song;
    song.Tempo = static_cast<int16_t>(tempo);
    const std::vector<uint8_t> image = BuildMidiImage(song, test::kAllVisible);
    // Must hold before the slice below. The tempo bytes start at 26: 14 of header, 8 of chunk head
    // and the 4 bytes 00 FF 51 03.
    ASSERT_EQ(image.size(), 137u);
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 26, image.begin() + 29), Hex(bytes))
        << "tempo " << tempo;
  }
}

struct ExportCase {
  const char* Name;
  // Edits a default song and the visibility flags, which start with all tracks shown.
  std::function<void(Song&, TrackFlags&)> Make;
  std::array<std::string, kTrackCount> Tracks;  // expected events of tracks 0..7
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// object's raw bytes.
void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.Name; }

class MidiExportBytes : public ::testing::TestWithParam<ExportCase> {};

TEST_P(MidiExportBytes, Match) {
  Song song;
  TrackFlags visible = test::kAllVisible;
  GetParam().Make(song, visible);
  const std::vector<uint8_t> image = BuildMidiImage(song, visible);
  // The tempo is fixed at 120 here, so a case's Make must leave the song's tempo alone.
  const std::vector<uint8_t> expected = ExpectedFile("07 A1 20", GetParam().Tracks);
  EXPECT_EQ(image, expected) << "\n got      " << Dump(image) << "\n expected " << Dump(expected);
}

// The text for the other tracks holds their end time, which must match the sum of the deltas in
// the events given for this track.
std::array<std::string, kTrackCount> Tracks(int track, const std::string& events,
                                            const std::string& others) {
  auto tracks = AllTracks(others);
  tracks[track] = events;
  return tracks;
}

// The lambda at the end names each test after its case, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Songs, MidiExportBytes,
    ::testing::Values(
        ExportCase{"OneNoteAtColumnZero",
                   [](Song& s, TrackFlags&) {
                     PutNote(s, {.Track = 0, .Row = 67, .First = 0, .Last = 0, .Instrument = 0});
                   },
                   Tracks(0, "00 C0 00 00 90 3C 7F 0C 80 3C 00 00 FF 2F 00", "0C FF 2F 00")},
        ExportCase{
            "NoteElevenColumnsAfterTheLastEvent",
            [](Song& s, TrackFlags&) {
              PutNote(s, {.Track = 0, .Row = 67, .First = 0, .Last = 0, .Instrument = 0});
              // The first note ends at tick 12 and this one starts at 12 x 12 = 144. The delta of
              // 132 no longer fits seven bits and is written 81 04, that is 1 x 128 + 4.
              PutNote(s, {.Track = 0, .Row = 67, .First = 12, .Last = 12, .Instrument = 0});
            },
            Tracks(0, "00 C0 00 00 90 3C 7F 0C 80 3C 00 81 04 90 3C 7F 0C 80 3C 00 00 FF 2F 00",
                   "81 1C FF 2F 00")},
        ExportCase{"PercussionGoesToChannel10WithItsKey",
                   [](Song& s, TrackFlags&) {
                     PutNote(s, {.Track = 2, .Row = 10, .First = 0, .Last = 1, .Instrument = 131});
                     // Rows 10 and 100 both give key 0x26 = 131 - 93 = 38, and no program change
                     // is written for percussion.
                     PutNote(s, {.Track = 2, .Row = 100, .First = 3, .Last = 3, .Instrument = 131});
                   },
                   Tracks(2, "00 99 26 7F 18 89 26 00 0C 99 26 7F 0C 89 26 00 00 FF 2F 00",
                          "30 FF 2F 00")},
        ExportCase{"HiddenTrackHoldsOnlyItsEnd",
                   [](Song& s, TrackFlags& visible) {
                     PutNote(s, {.Track = 0, .Row = 67, .First = 0, .Last = 4, .Instrument = 0});
                     // This hidden note would run to column 899, but the song still ends after
                     // five columns, at 60 = 3C ticks.
                     PutNote(s, {.Track = 1, .Row = 20, .First = 0, .Last = 899, .Instrument = 3});
                     visible[1] = false;
                   },
                   Tracks(0, "00 C0 00 00 90 3C 7F 3C 80 3C 00 00 FF 2F 00", "3C FF 2F 00")},
        ExportCase{"NoteHeldToColumn1000EndsAt1001",
                   [](Song& s, TrackFlags&) {
                     // The start at 998 x 12 = 11976 is DD 48 (93 x 128 + 72), and the end at 1001
                     // x 12 = 12012 is DD 6C.
                     PutNote(s,
                             {.Track = 0, .Row = 67, .First = 998, .Last = 1000, .Instrument = 0});
                   },
                   Tracks(0, "DD 48 C0 00 00 90 3C 7F 24 80 3C 00 00 FF 2F 00", "DD 6C FF 2F 00")},
        ExportCase{"ProgramNoteThenPercussionNote",
                   [](Song& s, TrackFlags&) {
                     PutNote(s, {.Track = 3, .Row = 67, .First = 0, .Last = 1, .Instrument = 5});
                     PutNote(s, {.Track = 3, .Row = 0, .First = 2, .Last = 2, .Instrument = 131});
                   },
                   Tracks(3, "00 C3 05 00 93 3C 7F 18 83 3C 00 00 99 26 7F 0C 89 26 00 00 FF 2F 00",
                          "24 FF 2F 00")},
        ExportCase{"PercussionNoteThenProgramNote",
                   [](Song& s, TrackFlags&) {
                     PutNote(s, {.Track = 3, .Row = 5, .First = 0, .Last = 0, .Instrument = 131});
                     // At a shared tick the order is program change, note-off, note-on, so the
                     // delta 0C sits on C3 and the old note's end follows with 00.
                     PutNote(s, {.Track = 3, .Row = 67, .First = 1, .Last = 1, .Instrument = 5});
                   },
                   Tracks(3, "00 99 26 7F 0C C3 05 00 89 26 00 00 93 3C 7F 0C 83 3C 00 00 FF 2F 00",
                          "18 FF 2F 00")},
        ExportCase{"ProgramChangesOnlyWhenTheInstrumentChanges",
                   [](Song& s, TrackFlags&) {
                     PutNote(s, {.Track = 1, .Row = 67, .First = 0, .Last = 0, .Instrument = 0});
                     // Same instrument as the note before, so C1 is not repeated; the two are
                     // still separate notes, with an off and an on at tick 12.
                     PutNote(s, {.Track = 1, .Row = 67, .First = 1, .Last = 1, .Instrument = 0});
                     PutNote(s, {.Track = 1, .Row = 67, .First = 2, .Last = 2, .Instrument = 7});
                   },
                   Tracks(1,
                          "00 C1 00 00 91 3C 7F 0C 81 3C 00 00 91 3C 7F 0C C1 07 00 81 3C 00 "
                          "00 91 3C 7F 0C 81 3C 00 00 FF 2F 00",
                          "24 FF 2F 00")},
        ExportCase{"KeyAndInstrumentRangeEnds",
                   [](Song& s, TrackFlags&) {
                     // Rows run opposite to keys: row 0 is key 127 (7F) and row 127 is key 0.
                     PutNote(s, {.Track = 4, .Row = 0, .First = 0, .Last = 0, .Instrument = 127});
                     PutNote(s, {.Track = 4, .Row = 127, .First = 1, .Last = 1, .Instrument = 127});
                     // Percussion instruments 128 and 174 give the keys at both ends of the range,
                     // 35 (23) and 81 (51).
                     PutNote(s, {.Track = 5, .Row = 60, .First = 0, .Last = 0, .Instrument = 128});
                     PutNote(s, {.Track = 5, .Row = 60, .First = 1, .Last = 1, .Instrument = 174});
                   },
                   [] {
                     auto t = AllTracks("18 FF 2F 00");
                     t[4] = "00 C4 7F 00 94 7F 7F 0C 84 7F 00 00 94 00 7F 0C 84 00 00 00 FF 2F 00";
                     t[5] = "00 99 23 7F 0C 89 23 00 00 99 51 7F 0C 89 51 00 00 FF 2F 00";
                     return t;
                   }()},
        ExportCase{"TrackStartingWithHeldCellsEndsNothing",
                   [](Song& s, TrackFlags&) {
                     // 1067 is a held cell of row 67 with no start before it. It makes no sound
                     // but still counts for the length, so the tracks end after two columns, at 24
                     // = 18.
                     s.NoteGrid[0][0] = 1067;
                     s.NoteGrid[0][1] = 1067;
                   },
                   AllTracks("18 FF 2F 00")},
        ExportCase{"HeldCellsWithoutNoteBeforeAFirstCell",
                   [](Song& s, TrackFlags&) {
                     s.NoteGrid[0][0] = 1067;
                     // The program change waits for the first real note, so C0 comes at tick 12
                     // and not at the held cell.
                     PutNote(s, {.Track = 0, .Row = 67, .First = 1, .Last = 1, .Instrument = 0});
                   },
                   Tracks(0, "0C C0 00 00 90 3C 7F 0C 80 3C 00 00 FF 2F 00", "18 FF 2F 00")},
        ExportCase{"NoteOffUsesTheKeyOfItsNoteOn",
                   [](Song& s, TrackFlags&) {
                     PutNote(s, {.Track = 0, .Row = 67, .First = 0, .Last = 0, .Instrument = 0});
                     // The off must name key 60 (3C) from the start cell; taking 127 - 60 = 67
                     // from this cell would leave key 60 sounding.
                     s.NoteGrid[0][1] = 1060;  // held cell moved to another row
                   },
                   Tracks(0, "00 C0 00 00 90 3C 7F 18 80 3C 00 00 FF 2F 00", "18 FF 2F 00")}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvane::composer
