/*
 * Checks what starting a new song resets and what it leaves alone. SetUp first moves the song away
 * from its defaults, so that a value NewSong forgets to reset shows up as a difference. The cases
 * then call NewSong once and look at the cleared song and view, at the exact messages sent, and at
 * the editing state that has to survive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "edit/SongFixture.h"
#include "midi/MidiOutput.h"
#include "midi/ShortMessages.h"

namespace orvane::composer::testing {
namespace {

// Keeps each message in its packed form, so the expected ones can be built with the same Pack
// functions and compared as numbers.
class RecordingOutput : public MidiOutput {
 public:
  std::vector<uint32_t> Sent;
  std::vector<std::string> ListDevices() override { return {}; }
  int Open(int) override { return 0; }
  void Send(uint32_t message) override { Sent.push_back(message); }
  void Close() override {}
};

class NewSongTest : public ::testing::Test {
 protected:
  RecordingOutput output;
  Composer song{&output};

  // A song in the middle of an editing session: notes everywhere, hidden tracks, percussion
  // on the edit track, a scrolled view, a selection and a filled clipboard.
  void SetUp() override {
    song.IsLoading = false;
    for (int t = 0; t < kTrackCount; ++t) WriteNote(song, t, 10 + t, 100 * t, 50, 20 + t);
    // This selection exists only to fill the clipboard, giving it a ClipWidth of 60 - 0 = 60. The
    // selection 5..9 set afterwards is the one that must survive.
    song.SelStart = 0;
    song.SelEnd = 60;
    song.CopySelectionToClipboard();
    song.SelStart = 5;
    song.SelEnd = 9;
    song.TrackVisible = {true, false, true, false, true, true, false, true};
    for (int t = 0; t < kTrackCount; ++t) song.TrackInstrument[t] = static_cast<int16_t>(30 + t);
    song.EditTrack = 3;
    song.CurrentChannel = 0;
    song.SelectInstrument(140);  // percussion on channel 0
    song.CurrentChannel = 5;
    song.SetTempo(200);
    song.StartColumn = 300;
    song.ScrollColumn = 250;
    song.ViewEndColumn = 289;
    song.ToolMode = kSelectMode;
    song.TopRow = 30;
    song.SongFileName = "/home/user/tune.mia";
    // Drops whatever the set-up sent, so only NewSong's messages are compared.
    output.Sent.clear();
  }
};

TEST_F(NewSongTest, EmptiesTheSongAndResetsTracksTempoInstrumentsAndStart) {
  song.NewSong();

  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(CellsOf(song.NoteGrid, t, 0, kLastColumn), Cells(kColumnCount, kEmptyCell)) << t;
    EXPECT_EQ(CellsOf(song.InstrumentGrid, t, 0, kLastColumn), Cells(kColumnCount, 0)) << t;
    EXPECT_TRUE(song.TrackVisible[t]) << t;
    EXPECT_EQ(song.TrackInstrument[t], 0) << t;
  }
  EXPECT_EQ(song.EditTrack, 0);
  EXPECT_EQ(song.Tempo, 120);
  EXPECT_EQ(song.ColumnInterval, 125);
  EXPECT_EQ(song.CurrentChannel, 0);
  EXPECT_FALSE(song.DrumChannel[0]);
  EXPECT_EQ(song.StartColumn, 0);
  EXPECT_EQ(song.ScrollColumn, 0);
  EXPECT_EQ(song.ViewEndColumn, song.LastViewColumn);
  EXPECT_TRUE(song.SongFileName.empty());
  EXPECT_FALSE(song.IsLoading);
}

// The order matters in MIDI: a bank select takes effect with the program change that follows it.
// Comparing the whole list also rules out a note-on.
TEST_F(NewSongTest, SendsInstrumentZeroOnChannelZeroWithoutAPreviewNote) {
  song.NewSong();
  EXPECT_EQ(output.Sent, (std::vector<uint32_t>{PackBankSelectMsb(0), PackBankSelectLsb(0),
                                                PackProgramChange(0, 0)}));
}

TEST_F(NewSongTest, KeepsClipboardSelectionToolAndTopRow) {
  const Grid clipNotes = song.ClipNotes;
  const Grid clipInstruments = song.ClipInstruments;
  song.NewSong();
  EXPECT_EQ(song.ClipNotes, clipNotes);
  EXPECT_EQ(song.ClipInstruments, clipInstruments);
  EXPECT_EQ(song.ClipWidth, 60);
  EXPECT_EQ(song.SelStart, 5);
  EXPECT_EQ(song.SelEnd, 9);
  EXPECT_EQ(song.ToolMode, kSelectMode);
  EXPECT_EQ(song.TopRow, 30);
}

}  // namespace
}  // namespace orvane::composer::testing
