#pragma once
// Texts of undo and recovery.
#include <QString>
#include <QStringList>

#include "board/WindowTexts.h"

namespace orvane::composer {

inline const QString kUndoItem = QStringLiteral("Undo");
inline const QString kRedoItem = QStringLiteral("Redo");
inline const QStringList kRecoveryButtons{QStringLiteral("&Restore"), QStringLiteral("&Discard"),
                                          QStringLiteral("&Later")};
enum RecoveryButton { kRestoreButton = 0, kDiscardButton = 1, kLaterButton = 2 };

// The question for a left-over recovery file; songFile may be empty, keptAt is its write time,
// fileChanged: songFile was written after the copy's song was read from it or saved.
inline QString RecoveryQuestion(const QString& songFile, const QString& keptAt,
                                bool fileChanged = false) {
  const QString what = songFile.isEmpty() ? QStringLiteral("a new song")
                                          : QStringLiteral("the song \"%1\"").arg(songFile);
  const QString changed =
      fileChanged ? QStringLiteral(
                        "\"%1\" has been saved since this copy was made. A restored copy gets no "
                        "file name, so that saving it asks for one and the newer file stays as "
                        "it is.\n\n")
                        .arg(songFile)
                  : QString();
  return QStringLiteral(
             "%1 ended before %2 was saved. A copy of it was kept at %3.\n\n%4"
             "Restore the copy, discard it, or decide later?")
      .arg(kProgramTitle, what, keptAt, changed);
}

// A recovery copy could not be written: why, and what is at stake.
inline QString RecoveryWriteFailure(const QString& reason) {
  return reason + QStringLiteral(
                      "\n\nUnsaved changes are not protected until the song is saved or a "
                      "recovery copy can be written again. Until then %1 asks before it "
                      "drops them.")
                      .arg(kProgramTitle);
}

}  // namespace orvane::composer
