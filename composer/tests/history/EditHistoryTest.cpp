/*
 * Checks undo and redo through Composer, and the step limit on EditHistory alone. An edit changes
 * the song in place; RecordEdit then compares the song with the last recorded state and adds a
 * step if they differ. UndoEdit and RedoEdit move between the recorded states. The tests take a
 * SongSnapshot around an edit or a replacement and compare whole songs with it, while view state
 * is checked field by field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "edit/SongFixture.h"
#include "files/SongFile.h"
#include "history/SongSnapshot.h"

namespace orvane::composer::testing {
namespace {

// A song with notes on several tracks, held cells reaching into every column range the
// commands below touch, and tempo and track instruments away from their start values.
class HistoryTest : public SongTest {
 protected:
  // Note takes track, row, first column, length and instrument, so track 0 has notes over columns
  // 2 to 7 and 12 to 14, and track 1 has one over 0 to 19.
  void SetUp() override {
    Note(0, 40, 2, 6, 5);
    Note(0, 45, 12, 3, 130);
    Note(1, 60, 0, 20, 33);
    Note(3, 0, 7, 2, 174);
    Note(7, 127, 990, 11, 12);
    song.TrackInstrument = {5, 33, 0, 174, 0, 0, 0, 12};
    song.SetTempo(96);
    // Makes this song the start of the history. Without it the notes and tempo set above would
    // count as an unrecorded edit, and the tests could undo past their starting song.
    song.History.Reset(song);
  }
};

void SelectColumns(Composer& s, int first, int last);

struct EditCase {
  const char* Name;
  std::function<void(Composer&)> Edit;
};
// GoogleTest finds this by argument type and prints the case's name in failure messages.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.Name; }

// HistoryTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UndoEachEdit : public HistoryTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UndoEachEdit, UndoRestoresTheSongExactlyAndRedoGivesTheEditedSong) {
  const SongSnapshot before = SongSnapshot::Of(song);
  GetParam().Edit(song);
  const SongSnapshot after = SongSnapshot::Of(song);
  ASSERT_NE(before, after) << "the edit must change the song";
  ASSERT_TRUE(song.RecordEdit());

  // The view and editing state are no part of a step: undo and redo leave them as they are.
  song.SelStart = 3;
  song.SelEnd = 9;
  song.StartColumn = 17;
  song.ScrollColumn = 4;
  song.EditTrack = 2;
  song.TrackVisible[5] = false;
  song.SongFileName = "kept.mia";

  ASSERT_TRUE(song.UndoEdit());
  EXPECT_EQ(SongSnapshot::Of(song), before);
  // The interval has to follow the tempo in both directions. In the Tempo case it must match 96
  // after the undo and 300 again after the redo.
  EXPECT_EQ(song.ColumnInterval, ColumnIntervalFor(before.Tempo));
  // The fixture reset the history, so the single recorded step is all there is to undo.
  EXPECT_FALSE(song.History.CanUndo());
  ASSERT_TRUE(song.RedoEdit());
  EXPECT_EQ(SongSnapshot::Of(song), after);
  EXPECT_EQ(song.ColumnInterval, ColumnIntervalFor(after.Tempo));
  EXPECT_FALSE(song.History.CanRedo());

  EXPECT_EQ(song.SelStart, 3);
  EXPECT_EQ(song.SelEnd, 9);
  EXPECT_EQ(song.StartColumn, 17);
  EXPECT_EQ(song.ScrollColumn, 4);
  EXPECT_EQ(song.EditTrack, 2);
  EXPECT_FALSE(song.TrackVisible[5]);
  EXPECT_EQ(song.SongFileName, "kept.mia");
}

void SelectColumns(Composer& s, int first, int last) {
  s.SelStart = static_cast<int16_t>(first);
  s.SelEnd = static_cast<int16_t>(last);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UndoEachEdit,
    ::testing::Values(EditCase{"DrawnNoteOverAnotherNote",
                               [](Composer& s) {
                                 // The new note takes columns 4 and 5 out of the note over 2 to 7.
                                 // Column 6 is then a held cell cut off from its start, which is
                                 // where SplitHeldCell is applied.
                                 WriteNote(s, 0, 50, 4, 2, 7);
                                 SplitHeldCell(s, 0, 6);
                               }},
                      EditCase{"ErasedNote",
                               [](Composer& s) {
                                 // Clears the whole note of track 1, columns 0 to 19.
                                 for (int c = 0; c < 20; ++c) {
                                   s.NoteGrid[1][c] = kEmptyCell;
                                   s.InstrumentGrid[1][c] = 0;
                                 }
                               }},
                      EditCase{"Cut",
                               [](Composer& s) {
                                 // The range starts inside the notes of tracks 0 and 1 and ends
                                 // inside track 1's, so undo has to bring back notes cut at either
                                 // edge.
                                 SelectColumns(s, 4, 8);
                                 s.CutSelection();
                               }},
                      EditCase{"PasteOverwrite",
                               [](Composer& s) {
                                 SelectColumns(s, 0, 5);
                                 s.CopySelection();
                                 // Column 13 lies inside notes on tracks 0 and 1, so the paste
                                 // meets held cells there.
                                 s.StartColumn = 13;
                                 s.PasteOverwrite();
                               }},
                      EditCase{"PasteInsert",
                               [](Composer& s) {
                                 SelectColumns(s, 2, 3);
                                 s.CopySelection();
                                 // Column 5 is in the middle of track 0's first note, which the
                                 // insertion has to break into.
                                 s.StartColumn = 5;
                                 s.PasteInsert();
                               }},
                      EditCase{"InsertSpace",
                               [](Composer& s) {
                                 s.StartColumn = 3;
                                 s.InsertOneColumn();
                               }},
                      EditCase{"TransposeUp", [](Composer& s) { s.Transpose(1); }},
                      EditCase{"TransposeSelectionDown",
                               [](Composer& s) {
                                 SelectColumns(s, 3, 5);
                                 // The argument chooses a direction, not an amount: 0 must still
                                 // change the song, or the test's check that before and after
                                 // differ fails.
                                 s.Transpose(0);
                               }},
                      EditCase{"ReverseNotes", [](Composer& s) { s.ReverseNotes(); }},
                      EditCase{"FlipNotes", [](Composer& s) { s.FlipNotes(); }},
                      EditCase{"InstrumentOfSelectedCells",
                               [](Composer& s) {
                                 // Takes in part of each of track 0's notes, so undo must restore
                                 // the instrument cell by cell.
                                 SelectColumns(s, 3, 13);
                                 s.ChooseInstrument(100);
                               }},
                      EditCase{"Tempo", [](Composer& s) { s.SetTempo(300); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// New and a song read from a file begin a history of their own. A step back past them would
// bring the song before under the new song's file name, and Save would write it over that file.
struct ReplaceCase {
  const char* Name;
  // Receives the path of a song file the test has just written; the New case ignores it.
  std::function<void(Composer&, const std::string& file)> Replace;
  bool Unsaved;  // the new song counts as changed since its file was written
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.Name; }

class ReplaceTheSong : public HistoryTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceTheSong, StartsTheHistoryAfreshAtTheNewSong) {
  Song other;
  WriteNote(other, 4, 70, 0, 4, 22);
  other.Tempo = 200;
  const auto file = std::filesystem::temp_directory_path() / "orvane-history-replace.mia";
  ASSERT_TRUE(WriteSongFile(other, file.string()).Ok);
  // Leaves one step to undo and one to redo: 96 to 150 is recorded, then 150 to 160, and the
  // second is undone. The later checks that both are gone would prove nothing on an empty history.
  song.SetTempo(150);
  ASSERT_TRUE(song.RecordEdit());
  song.SetTempo(160);
  ASSERT_TRUE(song.RecordEdit());
  ASSERT_TRUE(song.UndoEdit());
  ASSERT_TRUE(song.History.CanRedo());

  GetParam().Replace(song, file.string());
  std::filesystem::remove(file);
  const SongSnapshot replaced = SongSnapshot::Of(song);
  // The history must already stand at the new song, so there is no difference to record. Had it
  // kept the old state, the replacement itself would become a step, and undo would bring the
  // former song back.
  EXPECT_FALSE(song.RecordEdit());
  EXPECT_FALSE(song.History.CanUndo());
  EXPECT_FALSE(song.History.CanRedo());
  EXPECT_FALSE(song.UndoEdit());
  EXPECT_FALSE(song.RedoEdit());
  // A refused undo or redo must not touch the song.
  EXPECT_EQ(SongSnapshot::Of(song), replaced);
  EXPECT_EQ(song.History.IsModified(), GetParam().Unsaved);

  // The first edit of the new song is undone to the new song, not further.
  song.SetTempo(40);
  ASSERT_TRUE(song.RecordEdit());
  ASSERT_TRUE(song.UndoEdit());
  EXPECT_EQ(SongSnapshot::Of(song), replaced);
  EXPECT_FALSE(song.UndoEdit());
}

INSTANTIATE_TEST_SUITE_P(
    Songs, ReplaceTheSong,
    ::testing::Values(
        ReplaceCase{"New", [](Composer& s, const std::string&) { s.NewSong(); }, false},
        ReplaceCase{"Open",
                    [](Composer& s, const std::string& file) { ASSERT_TRUE(s.OpenSong(file).Ok); },
                    false},
        ReplaceCase{"Restore",
                    [](Composer& s, const std::string& file) {
                      // The test writes only the first path. The restore must succeed with no file
                      // made at the second, and the song then counts as modified.
                      ASSERT_TRUE(s.RestoreSong(file, "/songs/tune.mia").Ok);
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HistoryTest, ANewEditAfterUndoDropsTheRedoBranch) {
  song.SetTempo(100);
  song.RecordEdit();
  song.SetTempo(110);
  song.RecordEdit();
  ASSERT_TRUE(song.UndoEdit());
  EXPECT_EQ(song.Tempo, 100);
  EXPECT_TRUE(song.History.CanRedo());

  // This edit starts from tempo 100, so the undone state with tempo 110 can no longer be reached.
  Note(2, 10, 0, 1);
  ASSERT_TRUE(song.RecordEdit());
  EXPECT_FALSE(song.History.CanRedo());
  EXPECT_FALSE(song.RedoEdit());
  EXPECT_EQ(song.Tempo, 100);
  // Undoes the note alone; the tempo step before it stays until the next undo takes it back to 96.
  ASSERT_TRUE(song.UndoEdit());
  EXPECT_EQ(song.Tempo, 100);
  EXPECT_TRUE(NotesOn(song, 2).empty());
  ASSERT_TRUE(song.UndoEdit());
  EXPECT_EQ(song.Tempo, 96);
  EXPECT_FALSE(song.UndoEdit());
}

TEST_F(HistoryTest, NothingChangedAddsNoStep) {
  EXPECT_FALSE(song.RecordEdit());
  // Sets the tempo the song already has: what counts is whether the content differs, not whether a
  // setter ran.
  song.SetTempo(96);
  song.SelStart = 4;  // the selection is not a step
  song.TrackVisible[3] = false;
  EXPECT_FALSE(song.RecordEdit());
  EXPECT_FALSE(song.History.CanUndo());
  EXPECT_FALSE(song.UndoEdit());
}

TEST_F(HistoryTest, UndoFirstKeepsAChangeNoHandlerRecorded) {
  song.SetTempo(150);
  song.RecordEdit();
  song.SetTempo(160);  // not recorded
  // UndoEdit first records the pending change to 160 as a step, then goes back to 150. Otherwise
  // it would go from 150 to 96, and 160 would be lost to redo.
  ASSERT_TRUE(song.UndoEdit());
  EXPECT_EQ(song.Tempo, 150);
  ASSERT_TRUE(song.RedoEdit());
  EXPECT_EQ(song.Tempo, 160);
}

TEST_F(HistoryTest, UndoAndRedoAreRefusedDuringPlayback) {
  song.SetTempo(150);
  song.RecordEdit();
  song.IsPlaying = true;
  EXPECT_FALSE(song.UndoEdit());
  EXPECT_EQ(song.Tempo, 150);
  song.IsPlaying = false;
  // The refusal during playback did not use up the step, so the same undo works once playback has
  // stopped.
  ASSERT_TRUE(song.UndoEdit());
  song.IsPlaying = true;
  EXPECT_FALSE(song.RedoEdit());
  EXPECT_EQ(song.Tempo, 96);
}

TEST_F(HistoryTest, UndoFindsTheSongEndForTheVisibleTracks) {
  // Track 7 has a note up to column 1000. With it hidden, the last visible cell is column 19, the
  // end of track 1's note.
  Hide(7);
  song.FindSongEnd();
  Note(2, 5, 400, 1);
  song.RecordEdit();
  EXPECT_EQ(song.FindSongEnd(), 400);
  ASSERT_TRUE(song.UndoEdit());
  // Reads the stored field without calling FindSongEnd again, so UndoEdit itself must have brought
  // it back from 400 to 19.
  EXPECT_EQ(song.SongEnd, 19);
}

TEST_F(HistoryTest, TheInstrumentBoxFollowsTheRestoredTrackInstrument) {
  song.EditTrack = 3;
  // The test moves the box by hand, here and after the choice, so the values seen after undo and
  // redo must come from UndoEdit and RedoEdit.
  song.InstrumentBoxIndex = 174;
  SelectColumns(song, 7, 8);
  song.ChooseInstrument(20);
  song.InstrumentBoxIndex = 20;
  song.RecordEdit();
  ASSERT_TRUE(song.UndoEdit());
  EXPECT_EQ(song.InstrumentBoxIndex, 174);
  EXPECT_EQ(song.CurrentChannel, 3);
  // The fields are first column, length, row and instrument.
  EXPECT_EQ(NotesOn(song, 3), (Notes{{7, 2, 0, 174}}))
      << "the selected cells keep their instrument";
  ASSERT_TRUE(song.RedoEdit());
  EXPECT_EQ(song.InstrumentBoxIndex, 20);
  EXPECT_EQ(NotesOn(song, 3), (Notes{{7, 2, 0, 20}}));
}

TEST_F(HistoryTest, SavingKeepsTheHistoryAndUndoingToTheSavedSongMakesItUnmodified) {
  EXPECT_FALSE(song.History.IsModified());
  song.SetTempo(100);
  song.RecordEdit();
  EXPECT_TRUE(song.History.IsModified());
  song.History.MarkSaved();
  EXPECT_FALSE(song.History.IsModified());
  EXPECT_TRUE(song.History.CanUndo());

  // The saved mark stays on the state with tempo 100: undoing leaves that state and redoing
  // returns to it.
  ASSERT_TRUE(song.UndoEdit());
  EXPECT_TRUE(song.History.IsModified());
  ASSERT_TRUE(song.RedoEdit());
  EXPECT_FALSE(song.History.IsModified());
  // Makes the song count as modified although its content still equals the saved state.
  song.History.MarkModified();
  EXPECT_TRUE(song.History.IsModified());
}

TEST_F(HistoryTest, EveryStateHasItsOwnRevision) {
  const uint64_t start = song.History.Revision();
  song.SetTempo(100);
  song.RecordEdit();
  const uint64_t edited = song.History.Revision();
  EXPECT_NE(edited, start);
  song.UndoEdit();
  EXPECT_EQ(song.History.Revision(), start);
  // Both edits are one step from the start, so a revision that merely counted steps would give
  // them the same number.
  song.SetTempo(110);  // a different edit from the same state is a different state
  song.RecordEdit();
  EXPECT_NE(song.History.Revision(), edited);
  EXPECT_NE(song.History.Revision(), start);
}

struct LimitCase {
  const char* Name;
  std::size_t Limit;
  int Edits;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

// Uses a bare EditHistory without Reset, so its first state is that of a default Song, with tempo
// 120.
class StepLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(StepLimit, KeepsTheNewestStepsUpToTheLimit) {
  const LimitCase& p = GetParam();
  EditHistory history(p.Limit);
  Song song;
  for (int i = 1; i <= p.Edits; ++i) {
    // Each tempo differs from the one before, so each Record adds a step, and the tempo tells
    // which state the song is in.
    song.Tempo = static_cast<int16_t>(20 + i);
    ASSERT_TRUE(history.Record(song));
  }
  const std::size_t kept = std::min<std::size_t>(p.Limit, p.Edits);
  EXPECT_EQ(history.UndoCount(), kept);
  for (std::size_t i = 0; i < kept; ++i) ASSERT_TRUE(history.Undo(song));
  EXPECT_FALSE(history.Undo(song));
  // With a limit of 5 and 9 edits, the 5 kept steps lead from tempo 29 back to edit 4, tempo 24.
  // If no step was dropped the result is 0, and undo reaches the default song.
  const int oldestKept = static_cast<int>(p.Edits - kept);
  EXPECT_EQ(song.Tempo, oldestKept == 0 ? 120 : 20 + oldestKept) << "the oldest state kept";
  EXPECT_EQ(history.RedoCount(), kept);
  for (std::size_t i = 0; i < kept; ++i) ASSERT_TRUE(history.Redo(song));
  EXPECT_EQ(song.Tempo, 20 + p.Edits);
  EXPECT_FALSE(history.Redo(song));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StepLimit,
    ::testing::Values(LimitCase{"BelowTheLimit", 5, 4}, LimitCase{"AtTheLimit", 5, 5},
                      LimitCase{"PastTheLimit", 5, 9}, LimitCase{"LimitOfOne", 1, 3},
                      LimitCase{"DefaultKeepsTwoHundred", kUndoStepLimit, 260}),
    [](const auto& info) { return std::string(info.param.Name); });

// The cases above take their expected count from the limit they are given, so the size of the
// default is checked here.
TEST(StepLimitDefault, IsAtLeastTwoHundred) { EXPECT_GE(EditHistory().StepLimit(), 200u); }

}  // namespace
}  // namespace orvane::composer::testing
