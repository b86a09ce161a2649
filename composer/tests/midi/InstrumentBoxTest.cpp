// The instrument box: what a choice changes in the song and on the edit track's channel, and
// the preview tone.
#include <gtest/gtest.h>

#include "core/Composer.h"
#include "midi/MessageText.h"
#include "support/PutNote.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::MessageTexts;
using test::PutNote;
using test::RecordingMidiOutput;
using Texts = std::vector<std::string>;

class InstrumentBoxTest : public ::testing::Test {
 protected:
  InstrumentBoxTest() {
    composer.IsLoading = false;
    composer.EditTrack = 2;
    // Edit track: a note 8..12 (first cell 8), a one-column note at 15, a note at 21.
    PutNote(composer, {.Track = 2, .Row = 40, .First = 8, .Last = 12, .Instrument = 5});
    PutNote(composer, {.Track = 2, .Row = 41, .First = 15, .Last = 15, .Instrument = 5});
    PutNote(composer, {.Track = 2, .Row = 42, .First = 21, .Last = 21, .Instrument = 5});
    composer.InstrumentGrid[2][14] = 9;  // an empty cell's stale value must stay as it is
    // Another track inside the selection
    PutNote(composer, {.Track = 3, .Row = 40, .First = 10, .Last = 10, .Instrument = 5});
  }

  RecordingMidiOutput output;
  Composer composer{&output};
};

TEST_F(InstrumentBoxTest, WithSelectionOnlyTheEditTracksNoteCellsInRangeChange) {
  composer.SelStart = 10;
  composer.SelEnd = 20;
  EXPECT_TRUE(composer.ChooseInstrument(40));

  for (int c = 0; c <= 30; ++c) {
    int expected = composer.NoteGrid[2][c] >= 0 ? 5 : 0;
    if (c >= 10 && c <= 20 && composer.NoteGrid[2][c] >= 0) expected = 40;
    if (c == 14) expected = 9;
    EXPECT_EQ(composer.InstrumentGrid[2][c], expected) << "column " << c;
  }
  EXPECT_EQ(composer.InstrumentGrid[3][10], 5);
  EXPECT_EQ(composer.TrackInstrument[2], 40);
  EXPECT_EQ(composer.CurrentChannel, 2);
  EXPECT_EQ(MessageTexts(output), (Texts{"control 2 0 0", "control 2 32 0", "program 2 40"}));
}

TEST_F(InstrumentBoxTest, TheSelectionsFirstAndLastColumnsTakeTheInstrumentAndNothingBeyond) {
  // One column before the selection
  PutNote(composer, {.Track = 2, .Row = 43, .First = 7, .Last = 7, .Instrument = 5});
  // One column after it
  PutNote(composer, {.Track = 2, .Row = 44, .First = 16, .Last = 16, .Instrument = 5});
  composer.SelStart = 8;  // the first cell of the note 8..12
  composer.SelEnd = 15;   // a one-column note in the selection's last column
  composer.ChooseInstrument(40);
  EXPECT_EQ(std::vector<int>(composer.InstrumentGrid[2].begin() + 7,
                             composer.InstrumentGrid[2].begin() + 17),
            (std::vector<int>{5, 40, 40, 40, 40, 40, 0, 9, 40, 5}));
}

TEST_F(InstrumentBoxTest, WithoutSelectionOnlyTheTrackInstrumentAndChannelChange) {
  composer.CurrentChannel = 6;
  EXPECT_TRUE(composer.ChooseInstrument(130));
  for (int c : {8, 10, 12, 15, 21}) EXPECT_EQ(composer.InstrumentGrid[2][c], 5) << "column " << c;
  EXPECT_EQ(composer.TrackInstrument[2], 130);
  EXPECT_EQ(composer.CurrentChannel, 2);
  EXPECT_TRUE(composer.DrumChannel[2]);
  EXPECT_EQ(composer.DrumNote[2], 37);
  EXPECT_TRUE(output.Sent.empty());
}

TEST_F(InstrumentBoxTest, ChoosingProgram0AfterPercussionRestoresTheProgram) {
  composer.ChooseInstrument(130);
  composer.ChooseInstrument(0);
  EXPECT_EQ(output.Messages(), (std::vector<uint32_t>{176u + 2, 8368u + 2, 192u + 2}));
  EXPECT_FALSE(composer.DrumChannel[2]);
}

TEST_F(InstrumentBoxTest, NoPreviewWhileLoading) {
  composer.IsLoading = true;
  EXPECT_FALSE(composer.ChooseInstrument(7));
  EXPECT_EQ(composer.TrackInstrument[2], 7) << "the choice itself still applies";
  EXPECT_EQ(MessageTexts(output), (Texts{"control 2 0 0", "control 2 32 0", "program 2 7"}));
}

TEST_F(InstrumentBoxTest, PreviewSoundsRow67OnTheEditTrackAndEndsWhereItStarted) {
  composer.ChooseInstrument(0);
  output.Sent.clear();
  composer.CurrentChannel = 5;
  const SoundingNote outer = composer.StartPreview();
  // A second choice during the wait switches the channel to percussion and previews that.
  ASSERT_TRUE(composer.ChooseInstrument(130));
  const SoundingNote inner = composer.StartPreview();
  composer.EndPreview(inner);
  composer.EndPreview(outer);
  EXPECT_EQ(MessageTexts(output), (Texts{"on 2 60 127", "on 9 37 127", "off 9 37", "off 2 60"}));
}

TEST_F(InstrumentBoxTest, IndicesOutsideTheListChangeNothing) {
  composer.SelStart = 0;
  composer.SelEnd = 30;
  for (int index : {-1, 175}) EXPECT_FALSE(composer.ChooseInstrument(index));
  EXPECT_EQ(composer.TrackInstrument[2], 0);
  EXPECT_EQ(composer.InstrumentGrid[2][8], 5);
  EXPECT_TRUE(output.Sent.empty());
}

}  // namespace
}  // namespace orvane::composer
