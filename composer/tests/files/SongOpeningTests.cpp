// Opening and saving a song as the window does: what follows a read, and what a failure keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Composer.h"
#include "files/SongFile.h"
#include "files/SongOpening.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "midi/MessageText.h"
#include "support/PutNote.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::MessageTexts;
using test::PutNote;
using Texts = std::vector<std::string>;

class SongOpeningTest : public ::testing::Test {
 protected:
  SongOpeningTest() {
    composer.IsLoading = false;
    composer.LayOutView(1000, 600);  // 56 columns
    // The song in memory before the open
    PutNote(composer, {.Track = 0, .Row = 60, .First = 3, .Last = 4, .Instrument = 0});
    composer.SetTempo(60);
    composer.EditTrack = 2;
    composer.SetTrackHidden(4, true);
    composer.ScrollColumnsTo(500);
    composer.StartColumn = 510;
    composer.TopRow = 20;
    composer.SelStart = 9;
    composer.SelEnd = 11;
  }

  // Writes a song file: tempo 300, track 2 notes at 10..12 with instrument 7, track
  // instruments 40 for track 2 and 130 for track 3.
  std::string WriteFileSong(const std::string& name) {
    auto song = std::make_unique<Song>();
    PutNote(*song, {.Track = 2, .Row = 50, .First = 10, .Last = 12, .Instrument = 7});
    song->Tempo = 300;
    song->TrackInstrument[2] = 40;
    song->TrackInstrument[3] = 130;
    const std::string path = Folder.PathOf(name);
    test::WriteWholeFile(path, SongFileText(*song));
    return path;
  }

  test::TempFolder Folder;
  test::RecordingMidiOutput output;
  Composer composer{&output};
};

TEST_F(SongOpeningTest, OpeningTakesTheFilesSongTempoAndEditTrackInstrumentAndRewinds) {
  const std::string path = WriteFileSong("song.mia");
  ASSERT_TRUE(SongFileExists(path));

  const FileResult result = composer.OpenSong(path);
  ASSERT_TRUE(result.Ok) << result.Message;

  EXPECT_EQ(composer.Tempo, 300);
  EXPECT_EQ(composer.ColumnInterval, 50)
      << "the interval follows the song read, not the one before";
  EXPECT_EQ(composer.NoteGrid[0][3], kEmptyCell);
  EXPECT_EQ(composer.NoteGrid[2][10], 50);
  EXPECT_EQ(composer.TrackInstrument[3], 130);

  // The edit track's instrument, without a preview, and the loaded cells kept as they were
  // although a selection covers them.
  EXPECT_EQ(MessageTexts(output), (Texts{"control 2 0 0", "control 2 32 0", "program 2 40"}));
  EXPECT_EQ(composer.InstrumentBoxIndex, 40);
  EXPECT_EQ(composer.CurrentChannel, 2);
  EXPECT_FALSE(composer.IsLoading);
  for (int c = 10; c <= 12; ++c) EXPECT_EQ(composer.InstrumentGrid[2][c], 7) << "column " << c;

  EXPECT_EQ(composer.ScrollColumn, 0);
  EXPECT_EQ(composer.ViewEndColumn, composer.LastViewColumn);
  EXPECT_EQ(composer.StartColumn, 0);
  EXPECT_EQ(composer.HorizontalScrollBar().Value, composer.HalfViewColumns);

  EXPECT_EQ(composer.SongFileName, path);
  EXPECT_EQ(composer.FilePath, path);
  EXPECT_EQ(composer.WindowCaption(), "Orvane Tarnello - " + path);

  // What the file does not hold stays as it was.
  EXPECT_EQ(composer.EditTrack, 2);
  EXPECT_EQ(composer.TopRow, 20);
  EXPECT_FALSE(composer.TrackVisible[4]);
  EXPECT_EQ(composer.SelStart, 9);
  EXPECT_EQ(composer.SelEnd, 11);
}

TEST_F(SongOpeningTest, APercussionInstrumentMarksTheChannelAndStartUpStaysLoading) {
  const std::string path = WriteFileSong("drums.mia");
  composer.EditTrack = 3;
  composer.IsLoading = true;  // a song named on the command line opens during start-up
  ASSERT_TRUE(composer.OpenSong(path).Ok);
  EXPECT_TRUE(output.Sent.empty());
  EXPECT_TRUE(composer.DrumChannel[3]);
  EXPECT_EQ(composer.DrumNote[3], 37);
  EXPECT_EQ(composer.InstrumentBoxIndex, 130);
  EXPECT_TRUE(composer.IsLoading);
}

TEST_F(SongOpeningTest, AFailedOpenChangesNothingAndNamesTheFile) {
  composer.SaveSong(Folder.PathOf("kept.mia"));
  ASSERT_EQ(composer.SongFileName, Folder.PathOf("kept.mia"));
  const Grid notes = composer.NoteGrid;

  for (const std::string& path : {Folder.PathOf("missing.mia"), Folder.Path().string()}) {
    const FileResult result = composer.OpenSong(path);
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Message.find(path), std::string::npos) << result.Message;
    EXPECT_EQ(composer.NoteGrid, notes);
    EXPECT_EQ(composer.Tempo, 60);
    EXPECT_EQ(composer.ColumnInterval, 250);
    EXPECT_EQ(composer.ScrollColumn, 500 - composer.HalfViewColumns);
    EXPECT_EQ(composer.StartColumn, 510);
    EXPECT_EQ(composer.WindowCaption(), "Orvane Tarnello - " + Folder.PathOf("kept.mia"));
    EXPECT_TRUE(output.Sent.empty());
  }
  EXPECT_FALSE(SongFileExists(Folder.PathOf("missing.mia")));
  EXPECT_FALSE(SongFileExists(""));
}

TEST_F(SongOpeningTest, SavingMakesThePathTheSongFileOnlyWhenItWasWritten) {
  EXPECT_EQ(composer.WindowCaption(), "Orvane Tarnello");
  const std::string bad = Folder.PathOf("no-such-folder/song.mia");
  const FileResult failed = composer.SaveSong(bad);
  EXPECT_FALSE(failed.Ok);
  EXPECT_NE(failed.Message.find(bad), std::string::npos) << failed.Message;
  EXPECT_EQ(composer.SongFileName, "");
  EXPECT_EQ(composer.WindowCaption(), "Orvane Tarnello");

  const std::string good = Folder.PathOf("song.mia");
  ASSERT_TRUE(composer.SaveSong(good).Ok);
  EXPECT_EQ(test::ReadWholeFile(good), SongFileText(composer));
  EXPECT_EQ(composer.SongFileName, good);
  EXPECT_EQ(composer.FilePath, good);
  EXPECT_EQ(composer.WindowCaption(), "Orvane Tarnello - " + good);
}

// Enters a folder for one test and goes back to the one before.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

// A song opened or saved under a relative name belongs to that file wherever the working folder
// goes later: Save writes it there, and no other folder gets a file.
TEST_F(SongOpeningTest, TheSongFileIsKeptAsAnAbsolutePathWhateverTheWorkingFolder) {
  WriteFileSong("my song.mia");
  test::TempFolder elsewhere;
  {
    WorkingFolder inSongFolder(Folder.Path());
    ASSERT_TRUE(composer.OpenSong("my song.mia").Ok);
    EXPECT_EQ(composer.SongFileName, Folder.PathOf("my song.mia"));
    EXPECT_EQ(composer.WindowCaption(), "Orvane Tarnello - " + Folder.PathOf("my song.mia"));
    ASSERT_TRUE(composer.SaveSong("./saved.mia").Ok);
    EXPECT_EQ(composer.SongFileName, Folder.PathOf("saved.mia"));
  }
  WorkingFolder inOtherFolder(elsewhere.Path());
  PutNote(composer, {.Track = 6, .Row = 70, .First = 30, .Last = 31, .Instrument = 3});
  ASSERT_TRUE(composer.SaveSong(composer.SongFileName).Ok);
  EXPECT_EQ(test::ReadWholeFile(Folder.PathOf("saved.mia")), SongFileText(composer));
  EXPECT_TRUE(elsewhere.Names().empty());
}

// A recovery file's song comes back unsaved, under the file its owner names, as long as that name
// is absolute: a relative one no longer says which folder it meant.
TEST_F(SongOpeningTest, ARestoredSongIsUnsavedAndBelongsOnlyToAnAbsoluteOwnerName) {
  const std::string recovery = WriteFileSong("recovery-5-1.mia");
  for (const auto& [owner, kept] :
       {std::pair<std::string, std::string>{"/songs/tune.mia", "/songs/tune.mia"},
        {"tune.mia", ""},
        {"songs/../tune.mia", ""},
        {"", ""}}) {
    ASSERT_TRUE(composer.RestoreSong(recovery, owner).Ok) << owner;
    EXPECT_EQ(composer.NoteGrid[2][10], 50);
    EXPECT_EQ(composer.SongFileName, kept) << owner;
    EXPECT_EQ(composer.FilePath, kept) << owner;
    EXPECT_TRUE(composer.History.IsModified()) << owner;
    EXPECT_FALSE(composer.History.CanUndo()) << owner;
  }
  const Grid notes = composer.NoteGrid;
  EXPECT_FALSE(composer.RestoreSong(Folder.PathOf("gone.mia"), "/songs/other.mia").Ok);
  EXPECT_EQ(composer.SongFileName, "");
  EXPECT_EQ(composer.NoteGrid, notes);
}

TEST_F(SongOpeningTest, OpeningTellsTheOutputTheFilesSoundsBeforeItsFirstProgramChange) {
  const std::string path = WriteFileSong("sounds.mia");
  ASSERT_TRUE(composer.OpenSong(path).Ok);
  ASSERT_EQ(output.SoundsKept.size(), 1u);
  EXPECT_EQ(output.SoundsKept[0].SentBefore, 0u);
  SongSounds expected;
  expected.Programs.set(0);    // the other tracks' instruments
  expected.Programs.set(7);    // the notes
  expected.Programs.set(40);   // track 2's next note
  expected.Percussion = true;  // track 3's
  EXPECT_EQ(output.SoundsKept[0].Sounds, expected);
}

}  // namespace
}  // namespace orvane::composer
