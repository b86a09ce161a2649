// The track panel: choosing the edit track and hiding tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/SongFixture.h"
#include "midi/MessageText.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer::testing {
namespace {

using test::MessageTexts;
using Texts = std::vector<std::string>;

// Song with instrument 40 stored for track 5, while the first note there was written with
// instrument 2, so a cell that gets the track's instrument can be told from one that keeps its
// own.
class TrackPanelTest : public ::testing::Test {
 protected:
  TrackPanelTest() {
    song.IsLoading = false;
    song.TrackInstrument[5] = 40;
    WriteNote(song, 5, 30, 8, 6, 2);   // 8..13, partly selected below
    WriteNote(song, 5, 31, 20, 1, 2);  // outside the selection
  }

  test::RecordingMidiOutput output;
  // Declared after output because it keeps working with that object's address: members are built
  // in order and destroyed in reverse, so output outlives the song.
  Composer song{&output};
};

TEST_F(TrackPanelTest, ChoosingATrackWithAnotherInstrumentRunsTheInstrumentBox) {
  song.SelStart = 10;
  song.SelEnd = 13;

  EXPECT_EQ(song.ChooseEditTrack(5), (TrackChoice{true, 40, true}));

  EXPECT_EQ(song.EditTrack, 5);
  EXPECT_EQ(song.CurrentChannel, 5);
  EXPECT_EQ(song.InstrumentBoxIndex, 40);
  // Controllers 0 and 32 are the MIDI bank select pair that goes before a program change. The
  // group is sent twice here, but only once in the next test, where the instrument box has nothing
  // to change.
  EXPECT_EQ(MessageTexts(output), (Texts{"control 5 0 0", "control 5 32 0", "program 5 40",
                                         "control 5 0 0", "control 5 32 0", "program 5 40"}));
  // Instrument -1 marks a note whose cells differ: columns 8 and 9 keep 2, while the selected
  // 10..13 become 40. The note at 20 lies outside the selection and stays at 2.
  EXPECT_EQ(NotesOn(song, 5), (Notes{{8, 6, 30, -1}, {20, 1, 31, 2}}));
  EXPECT_EQ(CellsOf(song.InstrumentGrid, 5, 8, 13), (Cells{2, 2, 40, 40, 40, 40}));
  EXPECT_TRUE(song.CanHideTrack(0));
  EXPECT_FALSE(song.CanHideTrack(5));
}

TEST_F(TrackPanelTest, ChoosingATrackWithTheBoxsInstrumentOnlySelectsItOnItsChannel) {
  song.SelStart = 10;
  song.SelEnd = 13;
  song.TrackInstrument[5] = 0;

  EXPECT_EQ(song.ChooseEditTrack(5), (TrackChoice{true, 0, false}));
  EXPECT_EQ(MessageTexts(output), (Texts{"control 5 0 0", "control 5 32 0", "program 5 0"}));
  EXPECT_EQ(CellsOf(song.InstrumentGrid, 5, 8, 13), (Cells{2, 2, 2, 2, 2, 2}));
}

TEST_F(TrackPanelTest, NoPreviewWhileLoading) {
  song.IsLoading = true;
  EXPECT_EQ(song.ChooseEditTrack(5), (TrackChoice{true, 40, false}));
  EXPECT_EQ(song.TrackInstrument[5], 40);
}

TEST_F(TrackPanelTest, TheEditTrackIsNeverHiddenAndAHiddenTrackIsNeverEdited) {
  song.ChooseEditTrack(2);
  // The result tells whether visibility changed, so refusing the edit track and hiding an already
  // hidden track both give false.
  EXPECT_FALSE(song.SetTrackHidden(2, true));
  EXPECT_TRUE(song.TrackVisible[2]);

  EXPECT_TRUE(song.SetTrackHidden(3, true));
  EXPECT_FALSE(song.TrackVisible[3]);
  EXPECT_FALSE(song.CanChooseTrack(3));
  EXPECT_FALSE(song.SetTrackHidden(3, true)) << "nothing changed";
  // Drops the messages of the earlier choice, so that the empty check below covers the refused one
  // alone.
  output.Sent.clear();
  EXPECT_FALSE(song.ChooseEditTrack(3).Chosen);
  EXPECT_EQ(song.EditTrack, 2);
  EXPECT_TRUE(output.Sent.empty());

  // Another edit track leaves the hidden track hidden; showing it again makes it choosable.
  song.ChooseEditTrack(6);
  EXPECT_FALSE(song.TrackVisible[3]);
  EXPECT_TRUE(song.CanHideTrack(2));
  EXPECT_TRUE(song.SetTrackHidden(2, true));
  EXPECT_TRUE(song.SetTrackHidden(3, false));
  EXPECT_TRUE(song.CanChooseTrack(3));
  EXPECT_TRUE(song.ChooseEditTrack(3).Chosen);

  // The nearest numbers outside the tracks 0..7. Both calls must refuse them and leave track 3,
  // chosen just above, as the edit track.
  for (int track : {-1, 8}) {
    EXPECT_FALSE(song.ChooseEditTrack(track).Chosen);
    EXPECT_FALSE(song.SetTrackHidden(track, true));
  }
  EXPECT_EQ(song.EditTrack, 3);
}

}  // namespace
}  // namespace orvane::composer::testing
