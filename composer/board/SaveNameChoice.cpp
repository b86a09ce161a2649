/*
 * Repeats the save dialog until it gives a usable name or a cancel, and asks its own replace
 * question only about names it had to lengthen.
 */
#include "board/SaveNameChoice.h"

#include <QFileInfo>
#include <QStringList>

#include "board/Dialogs.h"

namespace orvane::composer {

namespace {

const QStringList kReplaceButtons{QStringLiteral("&Yes"), QStringLiteral("&No")};
constexpr int kYesButton = 0;
constexpr int kNoButton = 1;

// exists() follows links, so a link whose target is gone counts as absent; the second test still
// finds it.
bool SomethingIsAt(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace

QString ReplaceQuestion(const QString& fileName) {
  return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(fileName);
}

QString ChooseSaveName(Dialogs& ask, const QString& title, const QString& pattern,
                       const QString& proposed) {
  const QString extension = pattern.mid(1);
  for (;;) {
    const QString chosen =
        ask.SaveFileName(title, proposed.isEmpty() ? pattern : proposed, pattern);
    if (chosen.isEmpty() || chosen.endsWith(pattern)) return QString();
    if (chosen.endsWith(extension)) return chosen;
    // With "*.mia", "tune" becomes "tune.mia", a name the dialog may not have asked about.
    const QString name = chosen + extension;
    if (!SomethingIsAt(name) || ask.AskChoice(ReplaceQuestion(QFileInfo(name).fileName()),
                                              kReplaceButtons, kNoButton, kNoButton) == kYesButton)
      return name;
  }
}

}  // namespace orvane::composer
