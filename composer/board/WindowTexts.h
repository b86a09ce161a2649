#pragma once
// Texts of the composer's window that more than one class shows.
#include <QString>
#include <QStringList>

#include "model/ProgramName.h"

namespace orvane::composer {

inline const QString kProgramTitle = QString::fromLatin1(kProgramName);
inline const QString kNewSongQuestion =
    QStringLiteral("Are you sure you want to clear the board and start a new song?");
inline const QString kOpenTitle = QStringLiteral("Open Music File");
inline const QString kSaveAsTitle = QStringLiteral("Save Music File as");
inline const QString kExportTitle = QStringLiteral("Export to Midi File");
inline const QString kSongPattern = QStringLiteral("*.mia");
inline const QString kOpenFilter = QStringLiteral("Songs and MIDI files (*.mia *.mid *.midi)");
inline const QString kMidiPattern = QStringLiteral("*.mid");

// Asked before the song goes (Exit, the close box, Open, New) while its changes are in no file.
inline const QStringList kSaveChangesButtons{QStringLiteral("&Save"), QStringLiteral("&Discard"),
                                             QStringLiteral("&Cancel")};
enum SaveChangesButton { kSaveButton = 0, kDiscardChangesButton = 1, kCancelButton = 2 };
// songFile: the song's file, empty when it has none.
inline QString SaveChangesQuestion(const QString& songFile) {
  const QString what =
      songFile.isEmpty() ? QStringLiteral("the new song") : QStringLiteral("\"%1\"").arg(songFile);
  return QStringLiteral(
             "Save changes to %1?\n\n"
             "No recovery copy of them could be written: if they are not saved, they are lost.")
      .arg(what);
}

}  // namespace orvane::composer
