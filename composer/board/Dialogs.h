#pragma once
// The seam to the modal dialogs the composer shows. Every box carries the program's title.
// File dialogs return the chosen path, or an empty text when the user cancelled.
#include <QString>
#include <QStringList>

namespace orvane::composer {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message with an OK button and no icon.
  virtual void ShowMessage(const QString& text) = 0;
  // OK and Cancel; true for OK.
  virtual bool AskOkCancel(const QString& text) = 0;
  // The open or save dialog with its title, initial file name and filter (e.g. "*.mia").
  virtual QString OpenFileName(const QString& title, const QString& fileName,
                               const QString& filter) = 0;
  virtual QString SaveFileName(const QString& title, const QString& fileName,
                               const QString& filter) = 0;
  // A question with its own buttons (captions with "&" marks); returns the index of the button
  // chosen, escapeButton when the box is closed without one.
  virtual int AskChoice(const QString& text, const QStringList& buttons, int defaultButton,
                        int escapeButton) = 0;
};

}  // namespace orvane::composer
