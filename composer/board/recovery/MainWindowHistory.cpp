// The main window's undo and redo items and its recovery of unsaved songs.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>

#include "board/MainWindow.h"
#include "board/recovery/ProcessLiveness.h"
#include "board/recovery/RecoveryKeeper.h"
#include "board/recovery/RecoveryTexts.h"
#include "files/RecoveryFolder.h"

namespace orvane::composer {

void MainWindow::BuildUndoItems() {
  mUndo = mExtra->addAction(kUndoItem);
  mUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  mRedo = mExtra->addAction(kRedoItem);
  mRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  connect(mUndo, &QAction::triggered, this, [this] { RestoreEdit(&Composer::UndoEdit); });
  connect(mRedo, &QAction::triggered, this, [this] { RestoreEdit(&Composer::RedoEdit); });
  connect(Recovery.get(), &RecoveryKeeper::failed, this,
          [this](const QString& message) { Ask->ShowMessage(message); });
  ShowUndoItems();
}

void MainWindow::ShowUndoItems() {
  // Stop unlocks the controls before playback has cleared IsPlaying: the lock alone decides.
  const bool editing = !UndoLocked;
  mUndo->setEnabled(editing && Core.History.CanUndo());
  mRedo->setEnabled(editing && Core.History.CanRedo());
}

void MainWindow::RecordSongEdit() {
  Core.RecordEdit();
  ShowUndoItems();
  Recovery->SongChanged();
}

void MainWindow::SongSaved() {
  // Saving keeps the history: the saved state is only marked, so undo still reaches back.
  Core.RecordEdit();
  Core.History.MarkSaved();
  Recovery->SongSaved();
  ShowUndoItems();
}

void MainWindow::RestoreEdit(bool (Composer::*step)()) {
  FocusBoard();
  if (!(Core.*step)()) return;
  ShowSongControls();
  ShowUndoItems();
  Recovery->SongChanged();
  RedrawBoard();
}

void MainWindow::OfferLeftOverSongs() {
  const auto leftOvers =
      FindLeftOverRecoveries(QFile::encodeName(Recovery->Folder()).toStdString(),
                             QFile::encodeName(Recovery->FilePath()).toStdString(),
                             QCoreApplication::applicationPid(), IsComposerRunning);
  for (const LeftOverRecovery& leftOver : leftOvers) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(leftOver.Path));
    const QString songFile =
        QFile::decodeName(QByteArray::fromStdString(leftOver.Owner.SongFileName));
    const QString keptAt = QLocale().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
    const int answer = Ask->AskChoice(RecoveryQuestion(songFile, keptAt), kRecoveryButtons,
                                      kRestoreButton, kLaterButton);
    if (answer == kDiscardButton) {
      if (const FileResult removed = RemoveRecoveryFile(leftOver.Path); !removed.Ok)
        ShowFailure(removed);
      continue;
    }
    if (answer != kRestoreButton) continue;
    const OutgoingSong outgoing = Recovery->Outgoing();
    if (const FileResult read = Core.RestoreSong(leftOver.Path, leftOver.Owner.SongFileName);
        !read.Ok) {
      ShowFailure(read);
      continue;
    }
    Recovery->SongReplaced(outgoing);
    Recovery->SongRestored(path);
    ShowReplacedSong();
    // One song at a time: the other copies stay for a later start.
    break;
  }
}

}  // namespace orvane::composer
