#pragma once
// The name a save or export command writes to, asked through the dialog seam.
#include <QString>

namespace orvane::composer {

class Dialogs;

// The save dialog's answer with the command's extension, the pattern's ("*.mia" -> ".mia"),
// appended unless the name already ends with it (compared case-sensitively). A dialog asks
// before it hands back the name of a file that exists; when the extension is added after it, a
// file of the whole name gets the same question here, and No shows the dialog again. Empty when
// the user cancelled.
// proposed is the name the dialog offers first; the pattern when empty.
QString ChooseSaveName(Dialogs& ask, const QString& title, const QString& pattern,
                       const QString& proposed = QString());

// The replace question of the save dialog, for the file name without its folder.
QString ReplaceQuestion(const QString& fileName);

}  // namespace orvane::composer
