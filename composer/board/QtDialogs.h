#pragma once
// Dialogs as Qt's message boxes and file dialogs, modal over the main window.
#include <QPointer>
#include <QWidget>

#include "board/Dialogs.h"

namespace orvane::composer {

// The message for a typed file name that holds a double quote, which the dialog refuses.
QString DoubleQuoteRefusal(const QString& typed);

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent) : parent_(parent) {}

  void ShowMessage(const QString& text) override;
  bool AskOkCancel(const QString& text) override;
  QString OpenFileName(const QString& title, const QString& fileName,
                       const QString& filter) override;
  QString SaveFileName(const QString& title, const QString& fileName,
                       const QString& filter) override;
  int AskChoice(const QString& text, const QStringList& buttons, int defaultButton,
                int escapeButton) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace orvane::composer
