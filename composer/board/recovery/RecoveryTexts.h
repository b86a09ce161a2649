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

// The question for a left-over recovery file; songFile may be empty, keptAt is its write time.
inline QString RecoveryQuestion(const QString& songFile, const QString& keptAt) {
  const QString what = songFile.isEmpty() ? QStringLiteral("a new song")
                                          : QStringLiteral("the song \"%1\"").arg(songFile);
  return QStringLiteral(
             "%1 ended before %2 was saved. A copy of it was kept at %3.\n\n"
             "Restore the copy, discard it, or decide later?")
      .arg(kProgramTitle, what, keptAt);
}

}  // namespace orvane::composer
