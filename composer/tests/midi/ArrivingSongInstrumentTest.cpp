// What the edit track's channel and the instrument box take when a song arrives: the edit
// track's instrument, sent once, with the song's sounds made ready before it and no cell touched.
#include <gtest/gtest.h>

#include <ostream>

#include "core/Composer.h"
#include "midi/MessageText.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::MessageTexts;
using test::RecordingMidiOutput;
using Texts = std::vector<std::string>;

struct ArrivalCase {
  const char* Name;
  int EditTrack;
  int TrackInstrument;  // of the edit track, as the song brought it
  int BoxIndex;         // instrument box afterwards
  Texts Sent;
  bool Drum;  // the edit track's channel plays percussion afterwards
};
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.Name; }

class ArrivingSongInstrumentTest : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivingSongInstrumentTest, TheEditTrackTakesItsInstrument) {
  const ArrivalCase& c = GetParam();
  RecordingMidiOutput output;
  Composer composer{&output};
  composer.IsLoading = false;
  composer.EditTrack = static_cast<int16_t>(c.EditTrack);
  composer.CurrentChannel = 0;
  composer.InstrumentBoxIndex = 3;
  composer.TrackInstrument[c.EditTrack] = static_cast<int16_t>(c.TrackInstrument);
  // A selection left over from the song before keeps its cells.
  composer.NoteGrid[c.EditTrack][5] = 40;
  composer.InstrumentGrid[c.EditTrack][5] = 9;
  composer.SelStart = 0;
  composer.SelEnd = 10;

  composer.TakeEditTrackInstrument();

  EXPECT_EQ(composer.CurrentChannel, c.EditTrack);
  EXPECT_EQ(composer.InstrumentBoxIndex, c.BoxIndex);
  EXPECT_EQ(MessageTexts(output), c.Sent);
  EXPECT_EQ(composer.DrumChannel[c.EditTrack], c.Drum);
  ASSERT_EQ(output.SoundsKept.size(), 1u);
  EXPECT_EQ(output.SoundsKept[0].SentBefore, 0u);
  EXPECT_EQ(composer.InstrumentGrid[c.EditTrack][5], 9);
  EXPECT_EQ(composer.TrackInstrument[c.EditTrack], c.TrackInstrument);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, ArrivingSongInstrumentTest,
    ::testing::Values(
        ArrivalCase{
            "Program", 2, 41, 41, {"control 2 0 0", "control 2 32 0", "program 2 41"}, false},
        ArrivalCase{
            "FirstProgram", 0, 0, 0, {"control 0 0 0", "control 0 32 0", "program 0 0"}, false},
        ArrivalCase{"Percussion", 5, 128, 128, {}, true},
        ArrivalCase{"OutOfRangeIsTheFirst",
                    7,
                    300,
                    0,
                    {"control 7 0 0", "control 7 32 0", "program 7 0"},
                    false},
        ArrivalCase{"NegativeIsTheFirst",
                    1,
                    -4,
                    0,
                    {"control 1 0 0", "control 1 32 0", "program 1 0"},
                    false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvane::composer
