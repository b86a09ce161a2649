// The main window's undo and redo items and its recovery of unsaved songs.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>

#include "board/BoardView.h"
#include "board/MainWindow.h"
#include "board/MainWindowUi.h"
#include "board/TransportControls.h"
#include "board/recovery/ProcessLiveness.h"
#include "board/recovery/RecoveryKeeper.h"
#include "board/recovery/RecoveryTexts.h"
#include "files/RecoveryFolder.h"

namespace orvane::composer {

void MainWindow::ConnectUndoItems() {
  connect(ui_->mUndo, &QAction::triggered, this, [this] { RestoreEdit(&Composer::UndoEdit); });
  connect(ui_->mRedo, &QAction::triggered, this, [this] { RestoreEdit(&Composer::RedoEdit); });
  connect(recovery_.get(), &RecoveryKeeper::failed, this,
          [this](const QString& message) { ask_->ShowMessage(message); });
  ShowUndoItems();
}

void MainWindow::ShowUndoItems() {
  // Stop unlocks the controls before playback has cleared IsPlaying: the lock alone decides.
  const bool editing = !transport_->Locked();
  ui_->mUndo->setEnabled(editing && core_.History.CanUndo());
  ui_->mRedo->setEnabled(editing && core_.History.CanRedo());
}

void MainWindow::RecordSongEdit() {
  core_.RecordEdit();
  ShowUndoItems();
  recovery_->SongChanged();
}

void MainWindow::SongSaved() {
  // Saving keeps the history: the saved state is only marked, so undo still reaches back.
  core_.RecordEdit();
  core_.History.MarkSaved();
  recovery_->SongSaved();
  ShowUndoItems();
}

void MainWindow::RestoreEdit(bool (Composer::*step)()) {
  board_->FocusBoard();
  if (!(core_.*step)()) return;
  ShowSongControls();
  ShowUndoItems();
  recovery_->SongChanged();
  board_->RedrawBoard();
}

void MainWindow::OfferLeftOverSongs() {
  const auto leftOvers =
      FindLeftOverRecoveries(QFile::encodeName(recovery_->Folder()).toStdString(),
                             QFile::encodeName(recovery_->FilePath()).toStdString(),
                             QCoreApplication::applicationPid(), IsComposerRunning);
  for (const LeftOverRecovery& leftOver : leftOvers) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(leftOver.Path));
    const QString songFile =
        QFile::decodeName(QByteArray::fromStdString(leftOver.Owner.SongFileName));
    const QString keptAt = QLocale().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
    // Restored under its name, a copy older than its file would be saved over the newer song.
    const bool fileChanged = SongFileChangedSince(leftOver.Path, leftOver.Owner);
    const int answer = ask_->AskChoice(RecoveryQuestion(songFile, keptAt, fileChanged),
                                       kRecoveryButtons, kRestoreButton, kLaterButton);
    if (answer == kDiscardButton) {
      if (const FileResult removed = RemoveRecoveryFile(leftOver.Path); !removed.Ok)
        ShowFailure(removed);
      continue;
    }
    if (answer != kRestoreButton) continue;
    const OutgoingSong outgoing = recovery_->Outgoing();
    if (const FileResult read = core_.RestoreSong(
            leftOver.Path, fileChanged ? std::string() : leftOver.Owner.SongFileName);
        !read.Ok) {
      ShowFailure(read);
      continue;
    }
    recovery_->SongReplaced(outgoing);
    recovery_->SongRestored(path);
    ShowReplacedSong();
    // One song at a time: the other copies stay for a later start.
    break;
  }
}

}  // namespace orvane::composer
