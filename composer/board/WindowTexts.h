#pragma once
// Texts of the composer's window that more than one class shows.
#include <QString>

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

}  // namespace orvane::composer
