#include "board/QtDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "board/WindowTexts.h"

namespace orvane::composer {

void QtDialogs::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok, parent_);
  box.exec();
}

bool QtDialogs::AskOkCancel(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::Ok | QMessageBox::Cancel,
                  parent_);
  return box.exec() == QMessageBox::Ok;
}

int QtDialogs::AskChoice(const QString& text, const QStringList& buttons, int defaultButton,
                         int escapeButton) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, text, QMessageBox::NoButton, parent_);
  QList<QPushButton*> added;
  for (const QString& caption : buttons) added << box.addButton(caption, QMessageBox::ActionRole);
  if (defaultButton >= 0 && defaultButton < added.size())
    box.setDefaultButton(added[defaultButton]);
  if (escapeButton >= 0 && escapeButton < added.size()) box.setEscapeButton(added[escapeButton]);
  box.exec();
  const int chosen =
      static_cast<int>(added.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
  return chosen >= 0 ? chosen : escapeButton;
}

QString QtDialogs::OpenFileName(const QString& title, const QString& fileName,
                                const QString& filter) {
  QFileDialog dialog(parent_, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!fileName.contains('*')) dialog.selectFile(fileName);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

QString QtDialogs::SaveFileName(const QString& title, const QString& fileName,
                                const QString& filter) {
  QFileDialog dialog(parent_, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The program asks no overwrite question of its own, and the files it replaces are written
  // whole through a temporary file, so the dialog's own question stays on as the one safeguard.
  if (!fileName.contains('*')) dialog.selectFile(fileName);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

}  // namespace orvane::composer
