// The main window's File menu and what the start does once the window is on screen: the
// messages of the start, the question about left-over songs and a song named on the command line.
#include <QFile>
#include <QShowEvent>
#include <utility>

#include "board/MainWindow.h"
#include "board/WindowTexts.h"
#include "board/recovery/RecoveryKeeper.h"
#include "files/FileNames.h"
#include "files/MidiExport.h"
#include "files/MidiFileInput.h"
#include "files/SongOpening.h"

namespace orvane::composer {

namespace {

// Quotes are removed only when both ends have one, so a path with a single stray quote stays
// untouched.
QString Unquoted(const QString& argument) {
  if (argument.size() > 2 && argument.startsWith('"') && argument.endsWith('"'))
    return argument.mid(1, argument.size() - 2);
  return argument;
}

}  // namespace

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Later shows return here, as does a second show that arrives before the queued call has run.
  if (StartUpFinished || StartUpQueued) return;
  // After the show has been handled, so that the boxes are centred over the window in place.
  StartUpQueued = true;
  QMetaObject::invokeMethod(this, &MainWindow::FinishStartUp, Qt::QueuedConnection);
}

void MainWindow::FinishStartUp() {
  if (StartUpFinished) return;
  // From here on Tell opens its boxes directly, which the calls below rely on for their own
  // messages.
  StartUpFinished = true;
  Core.IsLoading = true;
  // The exchange empties the member and gives the loop a list of its own, so nothing that runs
  // while a box is open can alter the list being walked.
  for (const QString& message : std::exchange(StartUpMessages, {})) Ask->ShowMessage(message);
  OfferLeftOverSongs();
  const QString path = Unquoted(StartUpSong);
  if (!path.isEmpty() && SongFileExists(QFile::encodeName(path).toStdString())) {
    OpenMusicFile(QFile::encodeName(path).toStdString());
  }
  Core.IsLoading = false;
}

// Before the start is finished, messages are collected in order of arrival, since a box would
// otherwise open without the window behind it.
void MainWindow::Tell(const QString& message) {
  if (StartUpFinished)
    Ask->ShowMessage(message);
  else
    StartUpMessages << message;
}

void MainWindow::ShowFailure(const FileResult& result) {
  Tell(QString::fromStdString(result.Message));
}

// The outgoing song must be captured before Core loads the new one. It reaches SongReplaced only
// after a successful load; on failure the recovery is not told of any change.
bool MainWindow::OpenSongFile(const std::string& path) {
  const OutgoingSong outgoing = Recovery->Outgoing();
  if (const FileResult opened = Core.OpenSong(path); !opened.Ok) {
    ShowFailure(opened);
    return false;
  }
  Recovery->SongReplaced(outgoing);
  ShowReplacedSong();
  return true;
}

// Follows the same order as OpenSongFile. Warnings are not errors: the import has succeeded, and
// they are shown only once the new song is on the board.
bool MainWindow::ImportMidiSongFile(const std::string& path) {
  const OutgoingSong outgoing = Recovery->Outgoing();
  std::vector<std::string> warnings;
  if (const FileResult imported = Core.ImportMidiSong(path, &warnings); !imported.Ok) {
    ShowFailure(imported);
    return false;
  }
  Recovery->SongReplaced(outgoing);
  ShowReplacedSong();
  setWindowTitle(QString::fromStdString(Core.WindowCaption()));
  // Whatever the song could not hold, in one box, so that nothing is dropped without a word.
  if (!warnings.empty()) {
    QString text =
        QStringLiteral("Imported \"%1\" with changes:").arg(QFile::decodeName(path.c_str()));
    // Each warning gets its own line, so two warnings make a box of three lines.
    for (const std::string& warning : warnings) text += "\n- " + QString::fromStdString(warning);
    Tell(text);
  }
  return true;
}

void MainWindow::OpenMusicFile(const std::string& path) {
  // A MIDI file is known by its header, whatever its name says.
  if (IsMidiFile(path)) {
    ImportMidiSongFile(path);
    return;
  }
  // Reached only for song files; the MIDI branch has already returned without setting FilePath
  // here.
  Core.FilePath = path;
  OpenSongFile(path);
}

void MainWindow::ShowReplacedSong() {
  ShowSongControls();
  SetScrollBars();
  DrawTopBar();
  ShowUndoItems();
  emit songEdited();
  RedrawBoard();
}

// Replaces the song after a confirmation. The outgoing song is captured before Core.NewSong clears
// it, and IsLoading stays set until the controls show the new song.
void MainWindow::NewSongClicked() {
  if (!Ask->AskOkCancel(kNewSongQuestion)) {
    FocusBoard();
    return;
  }
  const OutgoingSong outgoing = Recovery->Outgoing();
  Core.NewSong();
  Core.IsLoading = true;
  {
    // Blocked so that resetting the box does not count as the user choosing an instrument;
    // InstrumentBoxIndex is therefore set by hand below.
    const QSignalBlocker box(Combo1);
    Combo1->setCurrentIndex(0);
  }
  Core.InstrumentBoxIndex = 0;
  Recovery->SongReplaced(outgoing);
  // The flag brackets the move to the left end, because ShowReplacedSong redraws the board right
  // afterwards.
  SuppressScrollRedraw = true;
  HScroll1->setValue(HScroll1->minimum());
  SuppressScrollRedraw = false;
  ShowReplacedSong();
  FocusBoard();
  Core.IsLoading = false;
}

void MainWindow::OpenClicked() {
  const QString chosen = Ask->OpenFileName(kOpenTitle, kSongPattern, kOpenFilter);
  const std::string path = QFile::encodeName(chosen).toStdString();
  // A cancelled dialog or a missing file leaves the present song alone, without a message.
  if (IsDialogCancelled(path, kSongPattern.toStdString()) || !SongFileExists(path)) return;
  OpenMusicFile(path);
}

void MainWindow::SaveClicked() {
  // A song without a file name has nowhere to go yet, so Save turns into Save As.
  if (Core.SongFileName.empty()) {
    SaveAsClicked();
    return;
  }
  SaveTo(Core.SongFileName);
}

void MainWindow::SaveAsClicked() {
  const QString chosen = Ask->SaveFileName(kSaveAsTitle, kSongPattern, kSongPattern);
  const std::string path = QFile::encodeName(chosen).toStdString();
  if (IsDialogCancelled(path, kSongPattern.toStdString())) return;
  SaveTo(SongSaveName(path));
}

// Both save commands end here. SongSaved runs only when the write succeeded, so a failed save
// leaves the changes counted as unsaved; the caption and board are refreshed either way.
void MainWindow::SaveTo(const std::string& path) {
  Core.FilePath = path;
  if (const FileResult saved = Core.SaveSong(Core.FilePath); !saved.Ok)
    ShowFailure(saved);
  else
    SongSaved();
  setWindowTitle(QString::fromStdString(Core.WindowCaption()));
  RedrawBoard();
}

// Hands the tracks' visibility to the writer along with the song. SongSaved is not called: an
// export does not count as saving the song.
void MainWindow::ExportClicked() {
  const QString chosen = Ask->SaveFileName(kExportTitle, kMidiPattern, kMidiPattern);
  const std::string path = QFile::encodeName(chosen).toStdString();
  if (IsDialogCancelled(path, kMidiPattern.toStdString())) return;
  Core.FilePath = MidiExportName(path);
  if (const FileResult written = WriteMidiFile(Core, Core.TrackVisible, Core.FilePath); !written.Ok)
    ShowFailure(written);
  RedrawBoard();
}

}  // namespace orvane::composer
