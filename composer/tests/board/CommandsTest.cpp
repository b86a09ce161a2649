// Every button and menu item of the window on the engine, with scripted dialogs: the clipboard
// buttons, transposes, Reverse and Flip, New, Open, Save, Save as..., Export to Midi, the
// alpha-blending option, Rewind, the tempo bar, Play/Stop locking and Exit.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include "board/TrackPanel.h"
#include "files/SongFile.h"
#include "model/NoteWriter.h"
#include "tests/board/RecordingPlayback.h"
#include "tests/board/WindowFixture.h"

using namespace orvane::composer;
using namespace orvane::composer::test;

namespace {

// An unreadable or missing file comes back as an empty array, so it fails a comparison with the
// expected bytes without a separate check.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// Writes a small song for the open tests: the given tempo, instrument 33 on track 0 and a note on
// row 50 in columns 1 and 2. The name is fixed, so a second call with the same folder reuses the
// path.
QString SavedSong(const QString& folder, int tempo) {
  Song song;
  song.Tempo = static_cast<int16_t>(tempo);
  song.TrackInstrument[0] = 33;
  WriteNote(song, 0, 50, 1, 2, 33);
  const QString path = folder + "/saved.mia";
  WriteSongFile(song, path.toStdString());
  return path;
}

}  // namespace

// Each test builds its own WindowFixture, so songs and dialog records are not carried over.
// Answers for a dialog are put into fixture.Dialogs before the trigger that opens it; where none
// is set, the file dialog counts as cancelled. The checks then read the engine through Core, the
// widgets through Ui, and the recorded dialog calls and messages.
class CommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void ClipboardButtons() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    MainWindow& w = fixture.Window();
    WriteNote(core, 0, 60, 2, 2, 0);  // columns 2..3
    // Both ends of the selection are inclusive, so this takes the whole two-column note.
    core.SelStart = 2;
    core.SelEnd = 3;
    w.Ui().CopyBut->click();
    QVERIFY(w.Ui().FunctionBut[1]->isChecked());  // copying chooses the start-position tool
    QCOMPARE(int(core.ToolMode), 1);
    QCOMPARE(int(core.SelStart), -1);

    core.StartColumn = 10;
    w.Ui().PasteBut->click();
    QCOMPARE(core.NoteGrid[0][10], int16_t(60));
    // A note's first cell holds its row, and the cells that continue it hold the row plus 1000.
    QCOMPARE(core.NoteGrid[0][11], int16_t(1060));

    core.StartColumn = 0;
    w.Ui().InsertColumnBut->click();
    // One empty column went in at 0, so the notes at 2 and 10 now start at 3 and 11.
    QCOMPARE(core.NoteGrid[0][3], int16_t(60));
    QCOMPARE(core.NoteGrid[0][11], int16_t(60));

    w.Ui().PasteIntoBut->click();  // two columns opened at 0 and the clipboard written there
    QCOMPARE(core.NoteGrid[0][0], int16_t(60));
    // The clipboard is two columns wide, so the note from column 3 has moved to 5. StartColumn is
    // still 0 from the step before.
    QCOMPARE(core.NoteGrid[0][5], int16_t(60));

    // Cuts out the two columns just pasted, which brings the note at 5 back to 3 and leaves the
    // empty former column 2 at 0.
    core.SelStart = 0;
    core.SelEnd = 1;
    w.Ui().CutBut->click();
    QCOMPARE(core.NoteGrid[0][3], int16_t(60));  // everything moved two columns left
    QCOMPARE(core.NoteGrid[0][0], kEmptyCell);
  }

  void TransposeReverseAndFlip() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    MainWindow& w = fixture.Window();
    WriteNote(core, 0, 60, 0, 1, 0);
    w.Ui().TransposeBut[1]->click();  // "Move All Notes Up One": one row up
    // Rows are numbered downwards, so moving up lowers the number. The two steps down that follow
    // end at 61.
    QCOMPARE(core.NoteGrid[0][0], int16_t(59));
    w.Ui().TransposeBut[0]->click();
    w.Ui().TransposeBut[0]->click();
    QCOMPARE(core.NoteGrid[0][0], int16_t(61));
    w.Ui().mFlipNotes->trigger();
    // Flip mirrors a row about the middle of the 128 rows: 61 becomes 66.
    QCOMPARE(core.NoteGrid[0][0], int16_t(127 - 61));
    WriteNote(core, 0, 70, 3, 1, 0);
    w.Ui().mReverseNotes->trigger();
    // The song now spans columns 0 to 3, so reversing it swaps its first and last notes.
    QCOMPARE(core.NoteGrid[0][0], int16_t(70));
    QCOMPARE(core.NoteGrid[0][3], int16_t(127 - 61));
  }

  void NewAsksFirst() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    MainWindow& w = fixture.Window();
    // The values set from here on differ from those of a new song, so the resets checked below
    // have something to undo.
    WriteNote(core, 2, 60, 0, 1, 0);
    w.Ui().HScroll2->setValue(200);
    w.Ui().Tracks->TrackHide[5]->click();
    w.Ui().Tracks->TrackSel[3]->click();
    w.Ui().Combo1->setCurrentIndex(50);
    core.StartColumn = 30;
    w.Ui().HScroll1->setValue(w.Ui().HScroll1->minimum() + 12);

    fixture.Dialogs.OkCancelAnswers = {false};
    w.Ui().mNew->trigger();
    QCOMPARE(fixture.Dialogs.Questions.last(),
             QString("Are you sure you want to clear the board and start a new song?"));
    QCOMPARE(core.NoteGrid[2][0], int16_t(60));
    QCOMPARE(int(core.EditTrack), 3);

    fixture.Dialogs.OkCancelAnswers = {true};
    w.Ui().mNew->trigger();
    QCOMPARE(core.NoteGrid[2][0], kEmptyCell);
    QCOMPARE(w.windowTitle(), QString("Orvane Tarnello"));
    QCOMPARE(w.Ui().HScroll2->value(), 120);
    QCOMPARE(w.Ui().TempoLabel->text(), QString("120"));
    QCOMPARE(w.Ui().Combo1->currentIndex(), 0);
    QCOMPARE(int(core.EditTrack), 0);
    QVERIFY(w.Ui().Tracks->TrackSel[0]->isChecked());
    QVERIFY(!w.Ui().Tracks->TrackHide[0]->isEnabled());
    for (int t = 0; t < kTrackCount; ++t) QVERIFY(!w.Ui().Tracks->TrackHide[t]->isChecked());
    QCOMPARE(int(core.StartColumn), 0);
    QCOMPARE(int(core.ScrollColumn), 0);
    QCOMPARE(w.Ui().HScroll1->value(), w.Ui().HScroll1->minimum());
  }

  void OpenThroughTheDialog() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    Composer& core = fixture.Core();
    // A note the saved song does not contain: as long as it is there, no open has replaced the
    // song.
    WriteNote(core, 0, 10, 0, 1, 0);
    const QString path = SavedSong(fixture.Files.path(), 150);

    // Cancelled (nothing, or the pattern handed back) and missing files change nothing, silently.
    fixture.Dialogs.FileAnswers = {QString(), "*.mia", fixture.Files.path() + "/*.mia",
                                   fixture.Files.path() + "/missing.mia"};
    for (int i = 0; i < 4; ++i) w.Ui().mOpen->trigger();
    QCOMPARE(core.NoteGrid[0][0], int16_t(10));
    QVERIFY(fixture.Dialogs.Messages.isEmpty());
    const FileDialogCall& call = fixture.Dialogs.FileCalls.front();
    QCOMPARE(call.Kind, QString("open"));
    QCOMPARE(call.Title, QString("Open Music File"));
    QCOMPARE(call.Filter, QString("Songs and MIDI files (*.mia *.mid *.midi)"));

    w.Ui().HScroll1->setValue(w.Ui().HScroll1->minimum() + 9);
    fixture.Dialogs.FileAnswers = {path};
    w.Ui().mOpen->trigger();
    QCOMPARE(core.NoteGrid[0][1], int16_t(50));
    QCOMPARE(w.windowTitle(), "Orvane Tarnello - " + path);
    QCOMPARE(w.Ui().HScroll2->value(), 150);
    QCOMPARE(w.Ui().TempoLabel->text(), QString("150"));
    QCOMPARE(w.Ui().Combo1->currentIndex(), 33);
    QCOMPARE(int(core.ScrollColumn), 0);
    QCOMPARE(int(core.StartColumn), 0);
    QCOMPARE(w.Ui().HScroll1->value(), w.Ui().HScroll1->minimum());
  }

  // A MIDI file, known by its header whatever its name, becomes an unsaved song with no file:
  // Save asks for a name and never writes song text over the MIDI file, undo does not step back
  // past it, and what the song could not hold is told in one box.
  void AMidiFileOpensAsAnUnsavedSongWithoutAFile() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    Composer& core = fixture.Core();
    WriteNote(core, 0, 10, 0, 1, 0);
    // Gives undo a step to go back to. Without one, the failing UndoEdit below would say nothing
    // about the import.
    core.RecordEdit();
    // 96 ticks a quarter: a quarter of a drum key the percussion set lacks, then one of middle C.
    const QByteArray midi = QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14) +
                            QByteArray("MTrk\0\0\0\x14", 8) +
                            QByteArray(
                                "\0\x99\x14\x64"
                                "\x60\x89\x14\0"
                                "\0\x90\x3c\x64"
                                "\x60\x80\x3c\0"
                                "\0\xff\x2f\0",
                                20);
    // The extension says nothing of MIDI, so the file can only be known by its contents.
    const QString path = fixture.Files.path() + "/tune.dat";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(midi);
    file.close();

    fixture.Dialogs.FileAnswers = {path};
    w.Ui().mOpen->trigger();
    // A quarter fills four columns. The drum key was dropped but its time was kept, so the first
    // four cells stay empty and the next note begins at column 4.
    for (int c = 0; c < 4; ++c) QCOMPARE(core.NoteGrid[0][c], int16_t(-1));
    // The row is 127 minus the MIDI key, here 127 - 60.
    QCOMPARE(core.NoteGrid[0][4], int16_t(67));
    for (int c = 5; c < 8; ++c) QCOMPARE(core.NoteGrid[0][c], int16_t(1067));
    QCOMPARE(core.NoteGrid[0][8], int16_t(-1));
    const QString imported =
        "Orvane Tarnello - " + QFileInfo(path).absoluteFilePath() + " (imported)";
    QCOMPARE(w.windowTitle(), imported);
    // An empty SongFileName is what sends Save to the dialog instead of straight to a file.
    QVERIFY(core.SongFileName.empty());
    QCOMPARE(fixture.Dialogs.Messages.size(), 1);
    QVERIFY(fixture.Dialogs.Messages[0].contains(path));
    QVERIFY(!core.UndoEdit());
    QCOMPARE(core.NoteGrid[0][4], int16_t(67));

    w.Ui().mSave->trigger();  // the save dialog is cancelled
    QCOMPARE(fixture.Dialogs.FileCalls.back().Kind, QString("save"));
    // The name offered keeps the folder and base name but takes the song extension, so tune.dat
    // itself is not proposed for overwriting.
    QCOMPARE(fixture.Dialogs.FileCalls.back().FileName,
             QFileInfo(path).absolutePath() + "/tune.mia");
    QCOMPARE(ReadAll(path), midi);

    // Named on the command line, it is imported the same way.
    fixture.Recreate(path);
    // w and core were taken before Recreate, so the checks ask the fixture for the window and
    // engine again.
    QCOMPARE(fixture.Core().NoteGrid[0][4], int16_t(67));
    QVERIFY(fixture.Core().SongFileName.empty());
    QCOMPARE(fixture.Window().windowTitle(), imported);
  }

  // The view shows the imported music: with the rows scrolled to the bottom, a note high above
  // comes into view. Saved under the name offered, the song is the song file's; New forgets it.
  void AnImportShowsItsMusicAndOffersItsNameToSaveAs() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    Composer& core = fixture.Core();
    // Puts row 27, where the imported note will land, above the view. The next line confirms that
    // starting point.
    w.Ui().VScroll1->setValue(w.Ui().VScroll1->maximum());
    QVERIFY(core.TopRow > 27);
    // Key 100 (row 27) for a quarter at 96 ticks a quarter.
    const QByteArray midi = QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14) +
                            QByteArray("MTrk\0\0\0\x0c", 8) +
                            QByteArray("\0\x90\x64\x64\x60\x80\x64\0\0\xff\x2f\0", 12);
    const QString path = fixture.Files.path() + "/high.mid";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(midi);
    file.close();

    fixture.Dialogs.FileAnswers = {path};
    w.Ui().mOpen->trigger();
    QCOMPARE(core.NoteGrid[0][0], int16_t(27));
    QVERIFY2(core.TopRow <= 27 && core.ViewEndRow >= 27, qPrintable(QString::number(core.TopRow)));
    // The vertical bar holds the middle row of the view, not the top one, so it has to follow when
    // TopRow changes.
    QCOMPARE(w.Ui().VScroll1->value(), core.TopRow + core.HalfViewRows);
    QCOMPARE(fixture.Dialogs.Messages, QStringList());

    const QString offered = QFileInfo(path).absolutePath() + "/high.mia";
    fixture.Dialogs.FileAnswers = {offered};
    w.Ui().mSaveAs->trigger();
    // The import left no song file, so the offered name is derived from that of the MIDI file.
    QCOMPARE(fixture.Dialogs.FileCalls.back().FileName, offered);
    QCOMPARE(w.windowTitle(), "Orvane Tarnello - " + offered);
    QVERIFY(QFileInfo::exists(offered));

    // Imports again, so that New meets an unsaved song and has an imported file name to clear from
    // the title.
    fixture.Dialogs.FileAnswers = {path};
    w.Ui().mOpen->trigger();
    fixture.Dialogs.OkCancelAnswers = {true};
    fixture.Dialogs.ChoiceAnswers = {1};  // discard the unsaved import
    w.Ui().mNew->trigger();
    QCOMPARE(w.windowTitle(), QString("Orvane Tarnello"));
  }

  // A file whose notes the song cannot hold leaves an empty song, and the box says so.
  void AnImportWithoutANoteSaysSo() {
    WindowFixture fixture;
    // The only note is key 20 on the percussion channel, which the song cannot hold, so nothing is
    // left after the import.
    const QByteArray midi = QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14) +
                            QByteArray("MTrk\0\0\0\x0c", 8) +
                            QByteArray("\0\x99\x14\x64\x60\x89\x14\0\0\xff\x2f\0", 12);
    const QString path = fixture.Files.path() + "/drums.mid";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(midi);
    file.close();
    fixture.Dialogs.FileAnswers = {path};
    fixture.Window().Ui().mOpen->trigger();
    QCOMPARE(fixture.Dialogs.Messages.size(), 1);
    QVERIFY2(fixture.Dialogs.Messages[0].contains(
                 "The song is empty: it can hold none of the file's notes."),
             qPrintable(fixture.Dialogs.Messages[0]));
  }

  void OpenFailureKeepsTheSong() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    WriteNote(core, 0, 10, 0, 1, 0);
    const QString bad = fixture.Files.path() + "/folder.mia";
    // A folder with a song's name exists but cannot be read as a file, so unlike a missing path it
    // brings up a message.
    QVERIFY(QDir().mkpath(bad));
    fixture.Dialogs.FileAnswers = {bad};
    fixture.Window().Ui().mOpen->trigger();
    QCOMPARE(fixture.Dialogs.Messages.size(), 1);
    QVERIFY(fixture.Dialogs.Messages[0].contains(bad));
    QCOMPARE(core.NoteGrid[0][0], int16_t(10));
    QCOMPARE(fixture.Window().windowTitle(), QString("Orvane Tarnello"));
  }

  // A program opened as a song would read as one of tempo 20 with notes, and Save would then
  // write it over the program. It is refused with a message naming it and why.
  void AFileThatIsNoSongIsRefusedAndTheSongStays() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    // A real song is opened first, so there is a current file for Save to write, and a title,
    // tempo and note to compare after the refusal.
    const QString song = SavedSong(fixture.Files.path(), 150);
    fixture.Dialogs.FileAnswers = {song};
    fixture.Window().Ui().mOpen->trigger();
    const QString program = fixture.Files.path() + "/program";
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The literal is split after the first byte because the E of ELF would otherwise be read as
    // another hex digit.
    file.write(QByteArray("\x7f"
                          "ELF\x02\x01\x01\0\0\0",
                          10) +
               QByteArray(" 12,4\r\n", 7));
    file.close();
    const QByteArray programBytes = ReadAll(program);

    fixture.Dialogs.FileAnswers = {program};
    fixture.Window().Ui().mOpen->trigger();
    QCOMPARE(fixture.Dialogs.Messages,
             QStringList{"Could not read song file \"" + program + "\": not a song file"});
    QCOMPARE(core.NoteGrid[0][1], int16_t(50));
    QCOMPARE(core.Tempo, 150);
    QCOMPARE(fixture.Window().windowTitle(), "Orvane Tarnello - " + song);
    fixture.Window().Ui().mSave->trigger();
    QCOMPARE(ReadAll(program), programBytes);
  }

  void SaveAsThenSave() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    WriteNote(fixture.Core(), 0, 60, 0, 2, 0);
    // Save without a file asks for one; a cancelled dialog writes nothing.
    w.Ui().mSave->trigger();
    QCOMPARE(fixture.Dialogs.FileCalls.size(), size_t(1));
    QCOMPARE(fixture.Dialogs.FileCalls[0].Title, QString("Save Music File as"));
    QCOMPARE(fixture.Dialogs.FileCalls[0].Kind, QString("save"));
    QCOMPARE(QDir(fixture.Files.path()).entryList(QDir::Files).size(), 0);

    const QString base = fixture.Files.path() + "/song";
    fixture.Dialogs.FileAnswers = {base};
    w.Ui().mSaveAs->trigger();
    // The extension is added to a name without one, and the title shows the path really written.
    QCOMPARE(w.windowTitle(), "Orvane Tarnello - " + base + ".mia");
    QCOMPARE(ReadAll(base + ".mia"), QByteArray::fromStdString(SongFileText(fixture.Core())));

    // Changes the song, so that the file can match only if Save wrote it again.
    WriteNote(fixture.Core(), 1, 70, 5, 1, 0);
    w.Ui().mSave->trigger();  // no dialog this time
    QCOMPARE(fixture.Dialogs.FileCalls.size(), size_t(2));
    QCOMPARE(ReadAll(base + ".mia"), QByteArray::fromStdString(SongFileText(fixture.Core())));

    // Upper-case extension: another ".mia" is added.
    fixture.Dialogs.FileAnswers = {fixture.Files.path() + "/x.MIA"};
    // The extension is compared with its case, so a name ending in .MIA counts as having none.
    w.Ui().mSaveAs->trigger();
    QVERIFY(QFile::exists(fixture.Files.path() + "/x.MIA.mia"));
  }

  void SaveFailureIsShownAndTheSongKept() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    WriteNote(fixture.Core(), 0, 60, 0, 2, 0);
    // The parent folders do not exist and are not created, so the write fails.
    const QString path = fixture.Files.path() + "/no/such/folder/song.mia";
    fixture.Dialogs.FileAnswers = {path};
    w.Ui().mSaveAs->trigger();
    QCOMPARE(fixture.Dialogs.Messages.size(), 1);
    QVERIFY(fixture.Dialogs.Messages[0].contains(path));
    QCOMPARE(w.windowTitle(), QString("Orvane Tarnello"));
    QCOMPARE(fixture.Core().NoteGrid[0][0], int16_t(60));
    // A failed save must not set the file name, or the next Save would skip the dialog and go to
    // the same bad path.
    QVERIFY(fixture.Core().SongFileName.empty());
  }

  void ExportToMidi() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    WriteNote(fixture.Core(), 0, 60, 0, 2, 0);
    w.Ui().mExporttoMidi->trigger();  // cancelled
    QCOMPARE(fixture.Dialogs.FileCalls[0].Title, QString("Export to Midi File"));
    QCOMPARE(fixture.Dialogs.FileCalls[0].Filter, QString("*.mid"));
    QCOMPARE(QDir(fixture.Files.path()).entryList(QDir::Files).size(), 0);

    fixture.Dialogs.FileAnswers = {fixture.Files.path() + "/tune"};
    w.Ui().mExporttoMidi->trigger();
    const QByteArray bytes = ReadAll(fixture.Files.path() + "/tune.mid");
    QVERIFY(bytes.startsWith("MThd"));
    QCOMPARE(w.windowTitle(), QString("Orvane Tarnello"));  // export does not change the song file

    // The folder named none does not exist, so the export fails and the one message gives the
    // path.
    fixture.Dialogs.FileAnswers = {fixture.Files.path() + "/none/tune.mid"};
    w.Ui().mExporttoMidi->trigger();
    QCOMPARE(fixture.Dialogs.Messages.size(), 1);
    QVERIFY(fixture.Dialogs.Messages[0].contains(fixture.Files.path() + "/none/tune.mid"));
  }

  void AlphaBlendingIsWrittenAndDrawn() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    // Places the start tint in column 2, where the pixel check below looks for it.
    fixture.Core().StartColumn = 2;
    const QString file = fixture.ProgramFolder.path() + "/Orvane Tarnello.dat";
    QVERIFY(!QFile::exists(file));
    w.Ui().mUseAlphaBlending->trigger();
    QVERIFY(w.Ui().mUseAlphaBlending->isChecked());
    QCOMPARE(ReadAll(file), QByteArray(" 1 \r\n"));
    // x 40 and y 88 are the middle of that cell on board row 5. Red at 100/255 over white leaves
    // red at 255 and brings green down to 155.
    const QColor blended = fixture.BoardPixel(16 * 2 + 8, 16 * 5 + 8);  // row 60, not a sharp row
    QVERIFY(std::abs(blended.green() - 155) <= 2 && blended.red() == 255);
    w.Ui().mUseAlphaBlending->trigger();
    QVERIFY(!w.Ui().mUseAlphaBlending->isChecked());
    QCOMPARE(ReadAll(file), QByteArray(" 0 \r\n"));
  }

  void AlphaBlendingHoldsWhenTheProgramFolderIsReadOnly() {
    WindowFixture fixture;
    // Without write permission on this folder the option file cannot be created there, and it goes
    // to the user folder instead.
    QFile::setPermissions(fixture.ProgramFolder.path(), QFile::ReadOwner | QFile::ExeOwner);
    fixture.Window().Ui().mUseAlphaBlending->trigger();
    QVERIFY(fixture.Core().UseAlphaBlending);
    // Root may write despite the permission bits, so the fallback would not be taken.
    if (QFileInfo(fixture.ProgramFolder.path()).isWritable()) return;  // running as root
    QCOMPARE(ReadAll(fixture.UserFolder.path() + "/Orvane Tarnello.dat"), QByteArray(" 1 \r\n"));
    QFile::setPermissions(fixture.ProgramFolder.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  void TempoBarAndRewind() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    w.Ui().HScroll2->setValue(200);
    QCOMPARE(w.Ui().TempoLabel->text(), QString("200"));
    QCOMPARE(int(fixture.Core().Tempo), 200);
    // Worked in whole numbers: 200 * 4 / 60 is 13, and 1000 / 13 is 76.
    QCOMPARE(int(fixture.Core().ColumnInterval), 1000 / 13);

    // View and start position are moved to different columns, and Rewind has to bring both back to
    // 0.
    w.Ui().HScroll1->setValue(w.Ui().HScroll1->minimum() + 100);
    fixture.Core().StartColumn = 120;
    w.Ui().RewindBut->click();
    QCOMPARE(int(fixture.Core().ScrollColumn), 0);
    QCOMPARE(int(fixture.Core().StartColumn), 0);
    QCOMPARE(w.Ui().HScroll1->value(), w.Ui().HScroll1->minimum());
  }

  void PlayLocksTheEditingControls() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    RecordingPlayback playback;
    w.SetPlaybackControls(&playback);
    w.Ui().PlayAndStop[0]->click();
    QCOMPARE(playback.Plays, 1);
    QVERIFY(fixture.Core().IsPlaying);
    const std::vector<QWidget*> locked = {w.Ui().FunctionsFrame, w.Ui().EditTrackFrame,
                                          w.Ui().MuteTrackFrame, w.Ui().TransposeFrame,
                                          w.Ui().Combo1,         w.Ui().RewindBut};
    for (QWidget* control : locked) QVERIFY(!control->isEnabled());
    for (QAction* item : {w.Ui().mNew, w.Ui().mOpen, w.Ui().mSave, w.Ui().mSaveAs,
                          w.Ui().mExporttoMidi, w.Ui().mFlipNotes})
      QVERIFY(!item->isEnabled());
    for (QWidget* control :
         std::vector<QWidget*>{w.Ui().PlayAndStop[0], w.Ui().PlayAndStop[1], w.Ui().HScroll2,
                               w.Ui().HScroll1, w.Ui().VScroll1})
      QVERIFY(control->isEnabled());
    // Reverse stays available while playing although Flip is locked, as do exit, blending and the
    // output device.
    for (QAction* item :
         {w.Ui().mExit, w.Ui().mUseAlphaBlending, w.Ui().mReverseNotes, w.Ui().Device[0]})
      QVERIFY(item->isEnabled());
    w.Ui().PlayAndStop[0]->click();  // Play while playing does nothing
    QCOMPARE(playback.Plays, 1);

    w.Ui().PlayAndStop[1]->click();
    QCOMPARE(playback.Stops, 1);
    QVERIFY(!fixture.Core().IsPlaying);
    for (QWidget* control : locked) QVERIFY(control->isEnabled());
    for (QAction* item : {w.Ui().mNew, w.Ui().mOpen, w.Ui().mSave, w.Ui().mSaveAs,
                          w.Ui().mExporttoMidi, w.Ui().mFlipNotes})
      QVERIFY(item->isEnabled());
  }

  void ExitClosesTheOutput() {
    WindowFixture fixture;
    // Drops the calls recorded while the window was set up, so the list below holds those of the
    // exit alone.
    fixture.Output.DeviceCalls.clear();
    fixture.Window().Ui().mExit->trigger();
    QVERIFY(!fixture.Window().isVisible());
    QCOMPARE(fixture.Output.DeviceCalls, std::vector<std::string>{"close"});
  }
};

// Supplies main with the application object the widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
