// Undo, redo and recovery in the real window: the menu items and their states, undo of a drawn
// note, autosave into the private data folder, and the start-up question about left-over songs.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <chrono>
#include <filesystem>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/WindowTexts.h"
#include "board/recovery/ProcessLiveness.h"
#include "board/recovery/RecoveryKeeper.h"
#include "board/recovery/RecoveryTexts.h"
#include "files/RecoveryFile.h"
#include "files/SongFile.h"
#include "model/NoteWriter.h"
#include "tests/board/RecordingPlayback.h"
#include "tests/board/WindowFixture.h"

using namespace orvane::composer;
using namespace orvane::composer::test;

namespace {

// No process has this id (above the system's largest), so its files are left over.
constexpr int64_t kEndedProcess = 999999999;

QStringList FilesIn(const QTemporaryDir& folder) {
  return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A left-over recovery file of an ended composer holding one note of track 2 at column 7.
QString PlantLeftOver(const QTemporaryDir& folder, const std::string& songFile, int64_t stamp = 1) {
  Song song;
  WriteNote(song, 2, 44, 7, 3, 61);
  song.Tempo = 180;
  const QString path =
      folder.filePath(QString::fromStdString(RecoveryFileName(kEndedProcess, stamp)));
  const FileResult written = WriteRecoveryFile(Native(path), song, {kEndedProcess, songFile});
  if (!written.Ok) qFatal("%s", written.Message.c_str());
  return path;
}

void DrawNote(WindowFixture& fixture, int firstColumn, int lastColumn, int boardRow) {
  fixture.Press(Qt::LeftButton, WindowFixture::Cell(firstColumn, boardRow));
  for (int c = firstColumn + 1; c <= lastColumn; ++c)
    fixture.Move(Qt::LeftButton, WindowFixture::Cell(c, boardRow));
  fixture.Release(Qt::LeftButton, WindowFixture::Cell(lastColumn, boardRow));
}

void Key(WindowFixture& fixture, QKeySequence keys) {
  // Menu shortcuts reach only the active window.
  fixture.Window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&fixture.Window()));
  QTest::keySequence(fixture.Board(), keys);
}

}  // namespace

class UndoRecoveryTest : public QObject {
  Q_OBJECT
 private slots:
  void UndoAndRedoAreTheLastItemsOfExtraWithTheirShortcuts() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    const QList<QAction*> extra = w.Ui().mExtra->actions();
    QCOMPARE(extra.size(), 4);
    QCOMPARE(extra[2], w.Ui().mUndo);
    QCOMPARE(extra[3], w.Ui().mRedo);
    QCOMPARE(w.Ui().mUndo->text(), QString("Undo"));
    QCOMPARE(w.Ui().mRedo->text(), QString("Redo"));
    QCOMPARE(w.Ui().mUndo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Z")}));
    QCOMPARE(w.Ui().mRedo->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
  }

  void ItemsAreEnabledOnlyWithSomethingToUndoOrRedoAndNeverDuringPlayback() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    RecordingPlayback playback;
    w.SetPlaybackControls(&playback);
    auto states = [&w] { return std::pair{w.Ui().mUndo->isEnabled(), w.Ui().mRedo->isEnabled()}; };
    QCOMPARE(states(), std::pair(false, false));

    DrawNote(fixture, 2, 4, 3);
    QCOMPARE(states(), std::pair(true, false));
    w.Ui().PlayAndStop[0]->click();
    QCOMPARE(states(), std::pair(false, false));
    Key(fixture, QKeySequence("Ctrl+Z"));
    QVERIFY(HoldsNote(fixture.Core().NoteGrid[0][2]));  // refused while playing
    // Reverse Notes stays enabled during playback and is undone like any edit afterwards.
    w.Ui().mReverseNotes->trigger();
    QCOMPARE(states(), std::pair(false, false));
    w.Ui().PlayAndStop[1]->click();
    QCOMPARE(states(), std::pair(true, false));

    w.Ui().mUndo->trigger();
    QCOMPARE(states(), std::pair(true, true));
    QVERIFY(HoldsNote(fixture.Core().NoteGrid[0][2]));
    w.Ui().mUndo->trigger();
    QCOMPARE(states(), std::pair(false, true));
    QVERIFY(!HoldsNote(fixture.Core().NoteGrid[0][2]));
    w.Ui().mRedo->trigger();
    QCOMPARE(states(), std::pair(true, true));
    w.Ui().PlayAndStop[0]->click();
    QCOMPARE(states(), std::pair(false, false));
    w.Transport().PlaybackFinished();
    QCOMPARE(states(), std::pair(true, true));
  }

  void CtrlZAfterADragRemovesTheWholeNoteAndBothRedoKeysBringItBack() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    const int row = core.TopRow + 3;
    DrawNote(fixture, 2, 9, 3);
    QCOMPARE(core.NoteGrid[0][2], int16_t(row));
    QCOMPARE(core.NoteGrid[0][9], int16_t(row + kHeldOffset));
    const QImage drawn = fixture.Window().Board().Image();

    Key(fixture, QKeySequence("Ctrl+Z"));
    for (int c = 0; c <= kLastColumn; ++c) QCOMPARE(core.NoteGrid[0][c], kEmptyCell);
    // The board shows it: the note's cells are white again.
    QCOMPARE(fixture.Window().Board().Image().pixelColor(16 * 5 + 8, 16 * 3 + 8),
             QColor(Qt::white));

    Key(fixture, QKeySequence("Ctrl+Y"));
    QCOMPARE(core.NoteGrid[0][9], int16_t(row + kHeldOffset));
    QCOMPARE(fixture.Window().Board().Image(), drawn);
    Key(fixture, QKeySequence("Ctrl+Z"));
    Key(fixture, QKeySequence("Ctrl+Shift+Z"));
    QCOMPARE(core.NoteGrid[0][2], int16_t(row));
  }

  void UndoKeepsCaptionAndSongFileAndBringsTheTempoBarBack() {
    WindowFixture fixture;
    const QString song = fixture.Files.filePath("tune.mia");
    Song stored;
    stored.Tempo = 90;
    QVERIFY(WriteSongFile(stored, Native(song)).Ok);
    fixture.Recreate("\"" + song + "\"");
    MainWindow& w = fixture.Window();
    const QString caption = w.windowTitle();
    QCOMPARE(caption, "Orvane Tarnello - " + song);

    w.Ui().HScroll2->setValue(200);
    QCOMPARE(fixture.Core().Tempo, 200);
    w.Ui().mUndo->trigger();
    QCOMPARE(fixture.Core().Tempo, 90);
    QCOMPARE(w.Ui().HScroll2->value(), 90);
    QCOMPARE(w.Ui().TempoLabel->text(), QString("90"));
    QCOMPARE(fixture.Core().ColumnInterval, 166);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(fixture.Core().SongFileName, Native(song));
    QVERIFY(!fixture.Core().History.IsModified());
    // Undo stops at the opened song.
    QVERIFY(!w.Ui().mUndo->isEnabled());
  }

  // Undo after a song was read, then Save: the song file keeps its song. A step back to the
  // song before would have been written over it under its name.
  void UndoAfterASongWasReadThenSaveKeepsEveryFile() {
    for (const bool fromCommandLine : {true, false}) {
      WindowFixture fixture;
      Song a, b;
      WriteNote(a, 1, 30, 2, 3, 5);
      WriteNote(b, 3, 50, 6, 2, 7);
      b.Tempo = 70;
      const QString fileA = fixture.Files.filePath("a.mia");
      const QString fileB = fixture.Files.filePath("b.mia");
      QVERIFY(WriteSongFile(a, Native(fileA)).Ok);
      QVERIFY(WriteSongFile(b, Native(fileB)).Ok);
      const QByteArray bytesA = ReadBytes(fileA), bytesB = ReadBytes(fileB);
      if (fromCommandLine) {
        fixture.Recreate("\"" + fileB + "\"");
      } else {
        fixture.Dialogs.FileAnswers = {fileA, fileB};
        fixture.Window().Ui().mOpen->trigger();
        fixture.Window().Ui().mOpen->trigger();
      }
      QVERIFY(!fixture.Window().Ui().mUndo->isEnabled());
      Key(fixture, QKeySequence("Ctrl+Z"));
      Key(fixture, QKeySequence("Ctrl+S"));
      QCOMPARE(ReadBytes(fileB), bytesB);
      QCOMPARE(ReadBytes(fileA), bytesA);
      QVERIFY(HoldsNote(fixture.Core().NoteGrid[3][6]));
      QVERIFY(fixture.Dialogs.FileCalls.size() == (fromCommandLine ? 0u : 2u));
    }
  }

  void AnEditIsWrittenToTheRecoveryFileWithinTenSecondsAndSavingRemovesIt() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    DrawNote(fixture, 4, 6, 2);
    const QString recovery = w.Recovery().FilePath();
    QCOMPARE(QFileInfo(recovery).absolutePath(),
             QFileInfo(fixture.DataFolder.path()).absoluteFilePath());
    QVERIFY(!QFile::exists(recovery));
    QVERIFY(QTest::qWaitFor(
        [&] {
          return QFile::exists(QDir(w.Recovery().Folder())
                                   .filePath(QFileInfo(recovery).completeBaseName() + ".owner"));
        },
        10000));
    auto read = std::make_unique<Song>();
    QVERIFY(ReadSongFile(Native(recovery), *read).Ok);
    QCOMPARE(read->NoteGrid, fixture.Core().NoteGrid);
    QCOMPARE(ReadRecoveryOwner(Native(recovery)).ProcessId, QCoreApplication::applicationPid());

    fixture.Dialogs.FileAnswers.push_back(fixture.Files.filePath("kept.mia"));
    w.Ui().mSave->trigger();
    w.Recovery().WaitForWrites();
    QVERIFY(FilesIn(fixture.DataFolder).isEmpty());
    QVERIFY(w.Ui().mUndo->isEnabled());  // saving keeps the history
    QVERIFY(!fixture.Core().History.IsModified());
  }

  void ExitLeavesTheRecoveryFileWithTheLastChange() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    DrawNote(fixture, 4, 6, 2);
    w.Ui().mExit->trigger();  // before the autosave is due: the change is written on the way out
    auto read = std::make_unique<Song>();
    QVERIFY(ReadSongFile(Native(w.Recovery().FilePath()), *read).Ok);
    QCOMPARE(read->NoteGrid, fixture.Core().NoteGrid);
  }

  void AFailedWriteIsReportedOnceAndTriedAgain() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    // A plain file where the data folder should be: no recovery file can be written.
    const QString folder = fixture.DataFolder.path();
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    DrawNote(fixture, 4, 6, 2);
    w.Recovery().Flush();
    QCOMPARE(fixture.Dialogs.Messages.size(), 1);
    // The first error is the folder's, and the box says what is at stake.
    const QString message = fixture.Dialogs.Messages[0];
    QVERIFY2(message.startsWith("Could not create recovery folder \"" + folder + "\": "),
             qPrintable(message));
    QVERIFY(!message.contains("No such file or directory"));
    QVERIFY(message.contains("Unsaved changes are not protected until the song is saved"));
    QVERIFY(w.Recovery().Schedule().IsPending());  // the change is still to be written
    DrawNote(fixture, 8, 8, 2);
    w.Recovery().Flush();
    QCOMPARE(fixture.Dialogs.Messages.size(), 1);

    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    DrawNote(fixture, 10, 10, 2);
    w.Recovery().Flush();
    QCOMPARE(FilesIn(fixture.DataFolder).size(), 2);
    QVERIFY(!w.Recovery().Schedule().IsPending());
  }

  // While no recovery copy can be written, the commands that drop the song ask first; with the
  // copy current they go at once (New with its own question only).
  void WithChangesInNoFileExitCloseOpenAndNewAskToSaveThem() {
    enum Command { kExit, kCloseBox, kOpen, kNew };
    const std::pair<Command, const char*> commands[] = {
        {kExit, "Exit"}, {kCloseBox, "close box"}, {kOpen, "Open"}, {kNew, "New"}};
    for (const bool blocked : {true, false}) {
      for (const auto& [command, name] : commands) {
        for (const int answer :
             {int(kCancelButton), int(kDiscardChangesButton), int(kSaveButton)}) {
          if (!blocked && answer != kCancelButton) continue;  // no question to answer
          const QString what = QString("%1, %2, answer %3").arg(name).arg(blocked).arg(answer);
          WindowFixture fixture;
          MainWindow& w = fixture.Window();
          const QString folder = fixture.DataFolder.path();
          if (blocked) {
            QVERIFY(QDir(folder).removeRecursively());
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
          }
          DrawNote(fixture, 4, 6, 2);
          const QString saved = fixture.Files.filePath("saved.mia");
          fixture.Dialogs.ChoiceAnswers = {answer};
          fixture.Dialogs.FileAnswers = {saved};
          fixture.Dialogs.OkCancelAnswers = {true};
          bool closed = false;
          switch (command) {
            case kExit:
              w.Ui().mExit->trigger();
              closed = !w.isVisible();
              break;
            case kCloseBox: {
              QCloseEvent event;
              QApplication::sendEvent(&w, &event);
              closed = event.isAccepted();
              break;
            }
            case kOpen:
              w.Ui().mOpen->trigger();
              break;
            case kNew:
              w.Ui().mNew->trigger();
              break;
          }
          const bool songKept = HoldsNote(fixture.Core().NoteGrid[0][4]);
          const bool savedSong = QFile::exists(saved);
          if (!blocked) {
            QVERIFY2(fixture.Dialogs.Choices.isEmpty(), qPrintable(what));
            QCOMPARE(closed, command == kExit || command == kCloseBox);
            QCOMPARE(fixture.Dialogs.Questions.size(), command == kNew ? 1 : 0);
            continue;
          }
          QCOMPARE(fixture.Dialogs.Choices, QStringList{"Save changes to the new song?\n\nNo "
                                                        "recovery copy of them could be written: "
                                                        "if they are not saved, they are lost."});
          QCOMPARE(fixture.Dialogs.ChoiceButtons, (QStringList{"&Save", "&Discard", "&Cancel"}));
          QVERIFY2(fixture.Dialogs.Questions.isEmpty(), qPrintable(what));  // one question only
          const bool goes = answer != kCancelButton;
          QCOMPARE(savedSong, answer == kSaveButton);
          if (command == kExit || command == kCloseBox) {
            QVERIFY2(closed == goes, qPrintable(what));
            QVERIFY(songKept);
          } else if (command == kOpen) {
            // The open dialog comes only once the song may go; unscripted, it is cancelled.
            QCOMPARE(fixture.Dialogs.FileCalls.size(), size_t(answer == kSaveButton ? 2 : goes));
            QVERIFY(songKept);
          } else {
            QVERIFY2(songKept == !goes, qPrintable(what));
          }
          if (answer == kSaveButton) {
            auto read = std::make_unique<Song>();
            QVERIFY(ReadSongFile(Native(saved), *read).Ok);
            QVERIFY(HoldsNote(read->NoteGrid[0][4]));
          }
        }
      }
    }
  }

  // A save that does not happen (its name cancelled) keeps the window and the song.
  void ExitWithChangesInNoFileStaysWhenTheSaveIsCancelled() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    QVERIFY(QDir(fixture.DataFolder.path()).removeRecursively());
    QFile blocker(fixture.DataFolder.path());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    DrawNote(fixture, 4, 6, 2);
    fixture.Dialogs.ChoiceAnswers = {kSaveButton};
    w.Ui().mExit->trigger();
    QCOMPARE(fixture.Dialogs.FileCalls.size(), size_t(1));
    QVERIFY(w.isVisible());
    QVERIFY(fixture.Core().History.IsModified());
  }

  void NewAfterASaveLeavesNothingAndNewWithUnsavedChangesKeepsTheSongInAFileOfItsOwn() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    DrawNote(fixture, 4, 6, 2);
    w.Recovery().Flush();
    QCOMPARE(FilesIn(fixture.DataFolder).size(), 2);

    fixture.Dialogs.OkCancelAnswers.push_back(true);
    w.Ui().mNew->trigger();  // the unsaved song moves to a recovery file of its own
    w.Recovery().Flush();
    const QStringList kept = FilesIn(fixture.DataFolder);
    QCOMPARE(kept.size(), 2);
    QVERIFY(!QFile::exists(w.Recovery().FilePath()));
    const QString keptSong = fixture.DataFolder.filePath(kept.filter(".mia").value(0));
    auto read = std::make_unique<Song>();
    QVERIFY(ReadSongFile(Native(keptSong), *read).Ok);
    QVERIFY(HoldsNote(read->NoteGrid[0][4]));
    QCOMPARE(ReadRecoveryOwner(Native(keptSong)),
             (RecoveryOwner{QCoreApplication::applicationPid(), ""}));

    DrawNote(fixture, 8, 8, 2);
    fixture.Dialogs.FileAnswers.push_back(fixture.Files.filePath("saved.mia"));
    w.Ui().mSaveAs->trigger();
    DrawNote(fixture, 10, 10, 2);
    w.Recovery().Flush();
    QCOMPARE(FilesIn(fixture.DataFolder).size(), 4);
    w.Ui().mSave->trigger();
    fixture.Dialogs.OkCancelAnswers.push_back(true);
    w.Ui().mNew->trigger();  // saved: nothing of it is left behind
    w.Recovery().WaitForWrites();
    QCOMPARE(FilesIn(fixture.DataFolder), kept);
  }

  // Edit A, open B, edit B, end: B is in this composer's file and A in one of its own, which
  // names A's file. The next start offers both, newest first.
  void AnUnsavedSongReplacedByOpenIsOfferedAtTheNextStart() {
    WindowFixture fixture;
    const QString fileA = fixture.Files.filePath("a.mia");
    const QString fileB = fixture.Files.filePath("b.mia");
    QVERIFY(WriteSongFile(Song(), Native(fileA)).Ok);
    QVERIFY(WriteSongFile(Song(), Native(fileB)).Ok);
    fixture.Dialogs.FileAnswers = {fileA, fileB};
    MainWindow& w = fixture.Window();
    w.Ui().mOpen->trigger();
    DrawNote(fixture, 4, 6, 2);
    w.Ui().mOpen->trigger();
    DrawNote(fixture, 12, 13, 5);
    QVERIFY(fixture.Dialogs.Questions.isEmpty());  // no new question
    w.Ui().mExit->trigger();
    QCOMPARE(FilesIn(fixture.DataFolder).size(), 4);

    fixture.Dialogs.ChoiceAnswers = {kLaterButton, kRestoreButton};
    fixture.Recreate();
    QCOMPARE(fixture.Dialogs.Choices.size(), 2);
    QVERIFY(fixture.Dialogs.Choices[0].contains("\"" + fileB + "\""));
    QVERIFY(fixture.Dialogs.Choices[1].contains("\"" + fileA + "\""));
    Composer& core = fixture.Core();
    QVERIFY(HoldsNote(core.NoteGrid[0][4]));
    QVERIFY(!HoldsNote(core.NoteGrid[0][12]));
    QCOMPARE(core.SongFileName, Native(fileA));
    QVERIFY(core.History.IsModified());
  }

  // Started with a relative song name, the owner record holds the absolute one, and Restore and
  // Save from another working folder write the song's own file.
  void ARestoredSongIsSavedToItsOwnFileFromAnyWorkingFolder() {
    const QString before = QDir::currentPath();
    WindowFixture fixture;
    QTemporaryDir elsewhere;
    const QString song = fixture.Files.filePath("my song.mia");
    QVERIFY(WriteSongFile(Song(), Native(song)).Ok);
    QVERIFY(QDir::setCurrent(fixture.Files.path()));
    fixture.Recreate("\"my song.mia\"");
    DrawNote(fixture, 4, 6, 2);
    fixture.Window().Ui().mExit->trigger();
    QCOMPARE(ReadRecoveryOwner(Native(fixture.Window().Recovery().FilePath())).SongFileName,
             Native(song));

    QVERIFY(QDir::setCurrent(elsewhere.path()));
    fixture.Dialogs.ChoiceAnswers = {kRestoreButton};
    fixture.Recreate();
    Key(fixture, QKeySequence("Ctrl+S"));
    QVERIFY(QDir::setCurrent(before));
    auto read = std::make_unique<Song>();
    QVERIFY(ReadSongFile(Native(song), *read).Ok);
    QVERIFY(HoldsNote(read->NoteGrid[0][4]));
    QVERIFY(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty());
  }

  // The copy of an edit is offered again after "Later", while its song file was saved with newer
  // work: restored, it has no file name, and Save asks for one instead of writing over the file.
  void ACopyOlderThanItsSavedSongFileIsRestoredWithoutItsName() {
    WindowFixture fixture;
    const QString song = fixture.Files.filePath("song.mia");
    QVERIFY(WriteSongFile(Song(), Native(song)).Ok);
    const QString argument = "\"" + song + "\"";
    fixture.Recreate(argument);
    DrawNote(fixture, 4, 6, 2);
    fixture.Window().Ui().mExit->trigger();

    fixture.Dialogs.ChoiceAnswers = {kLaterButton};
    fixture.Recreate(argument);
    QCOMPARE(fixture.Dialogs.Choices.size(), 1);
    QVERIFY(!fixture.Dialogs.Choices[0].contains("saved since"));
    DrawNote(fixture, 20, 22, 6);
    Key(fixture, QKeySequence("Ctrl+S"));
    fixture.Window().Ui().mExit->trigger();
    const QByteArray newer = ReadBytes(song);
    QVERIFY(!newer.isEmpty());

    fixture.Dialogs.Choices.clear();
    fixture.Dialogs.ChoiceAnswers = {kRestoreButton};
    fixture.Recreate();
    QCOMPARE(fixture.Dialogs.Choices.size(), 1);
    QVERIFY2(fixture.Dialogs.Choices[0].contains("\"" + song +
                                                 "\" has been saved since this copy was made"),
             qPrintable(fixture.Dialogs.Choices[0]));
    Composer& core = fixture.Core();
    QVERIFY(HoldsNote(core.NoteGrid[0][4]));
    QVERIFY(!HoldsNote(core.NoteGrid[0][20]));
    QCOMPARE(core.SongFileName, std::string());
    QCOMPARE(fixture.Window().windowTitle(), QString("Orvane Tarnello"));
    const size_t dialogs = fixture.Dialogs.FileCalls.size();
    Key(fixture, QKeySequence("Ctrl+S"));  // asks for a name; unscripted, it is cancelled
    QCOMPARE(fixture.Dialogs.FileCalls.size(), dialogs + 1);
    QCOMPARE(fixture.Dialogs.FileCalls.back().Title, QString("Save Music File as"));
    QCOMPARE(ReadBytes(song), newer);
  }

  // A copy keeps what its file was when the song was read, whether Open set the song aside or
  // Exit left it: saved elsewhere before the copy was written, the file is still the newer song.
  void ACopyKeepsTheStampOfTheFileItsSongWasReadFrom() {
    for (const bool setAsideByOpen : {true, false}) {
      WindowFixture fixture;
      const QString fileA = fixture.Files.filePath("a.mia");
      const QString fileB = fixture.Files.filePath("b.mia");
      QVERIFY(WriteSongFile(Song(), Native(fileA)).Ok);
      QVERIFY(WriteSongFile(Song(), Native(fileB)).Ok);
      fixture.Recreate("\"" + fileA + "\"");
      DrawNote(fixture, 4, 6, 2);
      Song elsewhere;
      WriteNote(elsewhere, 5, 40, 30, 2, 9);
      QVERIFY(WriteSongFile(elsewhere, Native(fileA)).Ok);
      if (setAsideByOpen) {
        fixture.Dialogs.FileAnswers = {fileB};
        fixture.Window().Ui().mOpen->trigger();
      }
      fixture.Window().Ui().mExit->trigger();

      fixture.Dialogs.ChoiceAnswers = {kRestoreButton};
      fixture.Recreate();
      QCOMPARE(fixture.Dialogs.Choices.size(), 1);
      QVERIFY2(fixture.Dialogs.Choices[0].contains("\"" + fileA + "\" has been saved since"),
               qPrintable(fixture.Dialogs.Choices[0]));
      QCOMPARE(fixture.Core().SongFileName, std::string());
    }
  }

  // Saved and edited again, the copy belongs to the file as this composer saved it: restored, it
  // keeps its name, and the question raises no alarm.
  void ACopyOfEditsAfterASaveKeepsItsSongFile() {
    WindowFixture fixture;
    const QString song = fixture.Files.filePath("song.mia");
    QVERIFY(WriteSongFile(Song(), Native(song)).Ok);
    fixture.Recreate("\"" + song + "\"");
    DrawNote(fixture, 4, 6, 2);
    // Another size, so that the saved file differs from the one read whatever the clock says.
    Key(fixture, QKeySequence("Ctrl+S"));
    DrawNote(fixture, 20, 22, 6);
    fixture.Window().Ui().mExit->trigger();

    fixture.Dialogs.ChoiceAnswers = {kRestoreButton};
    fixture.Recreate();
    QCOMPARE(fixture.Dialogs.Choices.size(), 1);
    QVERIFY2(!fixture.Dialogs.Choices[0].contains("saved since"),
             qPrintable(fixture.Dialogs.Choices[0]));
    QCOMPARE(fixture.Core().SongFileName, Native(song));
    QVERIFY(HoldsNote(fixture.Core().NoteGrid[0][20]));
  }

  // Two composers on one file: what the other saved is not written over by Save without a word.
  void SaveAsksBeforeWritingOverWhatWasSavedThereSince() {
    const std::pair<int, const char*> answers[] = {
        {kReplaceButton, "Replace"}, {kSaveAsButton, "Save as"}, {kCancelSaveButton, "Cancel"}};
    for (const auto& [answer, name] : answers) {
      WindowFixture fixture;
      const QString song = fixture.Files.filePath("song.mia");
      const QString other = fixture.Files.filePath("other.mia");
      QVERIFY(WriteSongFile(Song(), Native(song)).Ok);
      fixture.Recreate("\"" + song + "\"");
      DrawNote(fixture, 4, 6, 2);
      Key(fixture, QKeySequence("Ctrl+S"));  // its own save: no question
      QVERIFY(fixture.Dialogs.Choices.isEmpty());

      Song elsewhere;
      WriteNote(elsewhere, 5, 40, 30, 2, 9);
      QVERIFY(WriteSongFile(elsewhere, Native(song)).Ok);
      const QByteArray theirs = ReadBytes(song);
      DrawNote(fixture, 8, 9, 2);
      fixture.Dialogs.ChoiceAnswers = {answer};
      fixture.Dialogs.FileAnswers = {other};
      Key(fixture, QKeySequence("Ctrl+S"));
      QCOMPARE(fixture.Dialogs.Choices,
               QStringList{"\"" + song +
                           "\" has been changed since this song was opened or saved here, "
                           "perhaps by another Orvane Tarnello.\n\nReplace it with this song, "
                           "save this song under another name, or cancel?"});
      QCOMPARE(fixture.Dialogs.ChoiceButtons, (QStringList{"&Replace", "Save &As...", "&Cancel"}));
      QVERIFY2((ReadBytes(song) == theirs) == (answer != kReplaceButton), name);
      QCOMPARE(QFile::exists(other), answer == kSaveAsButton);
      QCOMPARE(fixture.Core().History.IsModified(), answer == kCancelSaveButton);
      if (answer == kReplaceButton) {
        // Written by this composer now: the next Save asks nothing.
        DrawNote(fixture, 12, 12, 2);
        Key(fixture, QKeySequence("Ctrl+S"));
        QCOMPARE(fixture.Dialogs.Choices.size(), 1);
        QVERIFY(!fixture.Core().History.IsModified());
      }
    }
  }

  void RestoreTakesTheLeftOverSongKeepsItsFileNameAndMarksItUnsaved() {
    WindowFixture fixture;
    const QString leftOver = PlantLeftOver(fixture.DataFolder, "/songs/lost tune.mia");
    fixture.Dialogs.ChoiceAnswers.push_back(0);
    fixture.Recreate();
    MainWindow& w = fixture.Window();
    Composer& core = fixture.Core();

    QCOMPARE(fixture.Dialogs.Choices.size(), 1);
    QVERIFY(fixture.Dialogs.Choices[0].contains("\"/songs/lost tune.mia\""));
    QCOMPARE(fixture.Dialogs.ChoiceButtons, (QStringList{"&Restore", "&Discard", "&Later"}));
    QCOMPARE(core.NoteGrid[2][7], int16_t(44));
    QCOMPARE(core.InstrumentGrid[2][9], int16_t(61));
    QCOMPARE(core.Tempo, 180);
    QCOMPARE(w.Ui().HScroll2->value(), 180);
    QCOMPARE(core.SongFileName, std::string("/songs/lost tune.mia"));
    QCOMPARE(w.windowTitle(), QString("Orvane Tarnello - /songs/lost tune.mia"));
    QVERIFY(core.History.IsModified());
    QVERIFY(!w.Ui().mUndo->isEnabled());  // the history starts at the restored song

    // This composer's own file takes the song over before the left-over one goes.
    w.Recovery().WaitForWrites();
    QVERIFY(!QFile::exists(leftOver));
    auto read = std::make_unique<Song>();
    QVERIFY(ReadSongFile(Native(w.Recovery().FilePath()), *read).Ok);
    QCOMPARE(read->NoteGrid, core.NoteGrid);
    QCOMPARE(ReadRecoveryOwner(Native(w.Recovery().FilePath())).SongFileName,
             std::string("/songs/lost tune.mia"));
  }

  void DiscardRemovesTheFileAndLaterKeepsIt() {
    WindowFixture fixture;
    const QString leftOver = PlantLeftOver(fixture.DataFolder, "");
    fixture.Dialogs.ChoiceAnswers.push_back(2);
    fixture.Recreate();
    QVERIFY(fixture.Dialogs.Choices[0].contains("a new song"));
    QVERIFY(QFile::exists(leftOver));
    QVERIFY(!HoldsNote(fixture.Core().NoteGrid[2][7]));
    QVERIFY(!fixture.Window().Ui().mUndo->isEnabled());

    fixture.Dialogs.Choices.clear();
    fixture.Recreate();  // unscripted: the box closed, which is Later
    QCOMPARE(fixture.Dialogs.Choices.size(), 1);
    QVERIFY(QFile::exists(leftOver));

    fixture.Dialogs.ChoiceAnswers.push_back(1);
    fixture.Recreate();
    QVERIFY(FilesIn(fixture.DataFolder).isEmpty());
    QVERIFY(!HoldsNote(fixture.Core().NoteGrid[2][7]));
  }

  void ASongOnTheCommandLineOpensAfterTheQuestionAndTheRestoredOneKeepsAFileOfItsOwn() {
    WindowFixture fixture;
    PlantLeftOver(fixture.DataFolder, "/songs/lost tune.mia");
    const QString song = fixture.Files.filePath("other.mia");
    Song stored;
    WriteNote(stored, 5, 10, 0, 2, 3);
    QVERIFY(WriteSongFile(stored, Native(song)).Ok);
    fixture.Dialogs.ChoiceAnswers.push_back(0);
    fixture.Recreate("\"" + song + "\"");
    Composer& core = fixture.Core();
    QVERIFY(HoldsNote(core.NoteGrid[5][0]));
    QVERIFY(!HoldsNote(core.NoteGrid[2][7]));
    QCOMPARE(fixture.Window().windowTitle(), "Orvane Tarnello - " + song);
    QVERIFY(!fixture.Window().Ui().mUndo->isEnabled());

    // The restored song, replaced unsaved, waits for the next start under its own name.
    fixture.Window().Recovery().WaitForWrites();
    const QStringList kept = FilesIn(fixture.DataFolder).filter(".mia");
    QCOMPARE(kept.size(), 1);
    const std::string keptPath = Native(fixture.DataFolder.filePath(kept[0]));
    QCOMPARE(ReadRecoveryOwner(keptPath).SongFileName, std::string("/songs/lost tune.mia"));
    auto read = std::make_unique<Song>();
    QVERIFY(ReadSongFile(keptPath, *read).Ok);
    QCOMPARE(read->NoteGrid[2][7], int16_t(44));
  }

  void OnlyLeftOversOfEndedComposersAreOfferedAndAMalformedOneStillStarts() {
    WindowFixture fixture;
    // This process's own id on a file that is not its own: an earlier process had the id.
    const QString earlier = fixture.DataFolder.filePath(
        QString::fromStdString(RecoveryFileName(QCoreApplication::applicationPid(), 5)));
    QVERIFY(
        WriteRecoveryFile(Native(earlier), Song(), {QCoreApplication::applicationPid(), ""}).Ok);
    const QString broken =
        fixture.DataFolder.filePath(QString::fromStdString(RecoveryFileName(kEndedProcess, 2)));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12,1012,-1\n%~ garbage\n-1\n");
    file.close();
    std::filesystem::last_write_time(
        Native(broken),
        std::filesystem::last_write_time(Native(earlier)) - std::chrono::seconds(60));
    fixture.Dialogs.ChoiceAnswers = {2, 0};  // newest first: Later for the earlier id, then Restore
    fixture.Recreate();
    QCOMPARE(fixture.Dialogs.Choices.size(), 2);
    QCOMPARE(fixture.Core().NoteGrid[0][0], int16_t(12));
    QCOMPARE(fixture.Core().NoteGrid[0][1], int16_t(1012));
    QCOMPARE(fixture.Core().NoteGrid[0][2], kEmptyCell);
    QVERIFY(fixture.Core().History.IsModified());
  }

  void AComposerRunsWhileItsProcessRunsUnderThisProgramsName() {
    QVERIFY(IsComposerRunning(QCoreApplication::applicationPid()));
    QVERIFY(!IsComposerRunning(kEndedProcess));
    QVERIFY(!IsComposerRunning(0));
    QVERIFY(!IsComposerRunning(-4));
    QVERIFY(!IsComposerRunning(int64_t{1} << 40));
    // Process 1 runs, but it is no composer.
    QVERIFY(!IsComposerRunning(1));
  }

  // A composer that was killed stays a zombie until its parent reaps it; it has ended all the
  // same. A child of this process has this program's name, so only its state tells.
  void AComposerThatEndedButWasNotReapedHasEnded() {
    const pid_t ended = fork();
    QVERIFY(ended >= 0);
    if (ended == 0) _exit(0);
    const pid_t running = fork();
    QVERIFY(running >= 0);
    if (running == 0) {
      pause();
      _exit(0);
    }
    // The exit is seen without reaping the child.
    siginfo_t info{};
    QCOMPARE(waitid(P_PID, static_cast<id_t>(ended), &info, WEXITED | WNOWAIT), 0);
    QVERIFY(IsEndedProcess(ended));
    QVERIFY(!IsComposerRunning(ended));
    QVERIFY(!IsEndedProcess(running));
    QVERIFY(IsComposerRunning(running));
    kill(running, SIGKILL);
    QCOMPARE(waitpid(running, nullptr, 0), running);
    QCOMPARE(waitpid(ended, nullptr, 0), ended);
  }

  // The boxes of the start stand over the window: it is on screen before the first one.
  void TheStartsBoxesComeWhenTheWindowIsShown() {
    WindowFixture fixture;
    PlantLeftOver(fixture.DataFolder, "");
    fixture.Output.OpenResult = 2;
    fixture.Dialogs.WindowShownAtBox.clear();
    fixture.Recreate();
    QCOMPARE(fixture.Dialogs.Messages, QStringList{"Couldn't open midi out, rc = 2"});
    QCOMPARE(fixture.Dialogs.Choices.size(), 1);
    QCOMPARE(fixture.Dialogs.WindowShownAtBox, (QList<bool>{true, true}));
  }
};

QTEST_MAIN(UndoRecoveryTest)
#include "UndoRecoveryTest.moc"
