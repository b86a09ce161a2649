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

// Asked by Save when the song file was written by someone else since this song was read or saved.
inline const QStringList kFileChangedButtons{
    QStringLiteral("&Replace"), QStringLiteral("Save &As..."), QStringLiteral("&Cancel")};
enum FileChangedButton { kReplaceButton = 0, kSaveAsButton = 1, kCancelSaveButton = 2 };
inline QString FileChangedQuestion(const QString& songFile) {
  return QStringLiteral(
             "\"%1\" has been changed since this song was opened or saved here, perhaps by "
             "another %2.\n\nReplace it with this song, save this song under another name, or "
             "cancel?")
      .arg(songFile, kProgramTitle);
}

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
