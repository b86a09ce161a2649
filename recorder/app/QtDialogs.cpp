#include "app/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "app/ProgramTitle.h"

namespace orvane::recorder {

namespace {

// Qt reads the patterns from the last parentheses of a filter, so a description that ends in
// parentheses ("WAV file (*.wav*)") is shown as it stands and picks the files by those.
QString QtFilter(const FileFilter& filter) {
  const QString description = QString::fromStdString(filter.description);
  if (description.endsWith(')')) return description;
  return description + " (" + QString::fromStdString(filter.pattern) + ")";
}

}  // namespace

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

QWidget* QtDialogs::Owner() const { return owner_ ? owner_.data() : QApplication::activeWindow(); }

std::unique_ptr<AppDialogs> QtDialogs::Over(QWidget* window) {
  return std::make_unique<QtDialogs>(window);
}

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text), QMessageBox::Ok,
                  Owner());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

std::optional<std::string> QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                               const std::string& defaultText) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(Owner(), QString::fromStdString(title), QString::fromStdString(prompt),
                            QLineEdit::Normal, QString::fromStdString(defaultText), &ok);
  if (!ok) return std::nullopt;
  return text.toStdString();
}

std::optional<std::string> QtDialogs::OpenFile(const FileFilter& filter) {
  const QString path = QFileDialog::getOpenFileName(Owner(), {}, {}, QtFilter(filter));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& defaultName,
                                               const std::vector<FileFilter>& filters,
                                               std::size_t* chosen) {
  QStringList offered;
  for (const FileFilter& filter : filters) offered << QtFilter(filter);
  QString selected =
      *chosen < filters.size() ? offered[static_cast<qsizetype>(*chosen)] : QString();
  const QString path = QFileDialog::getSaveFileName(
      Owner(), {}, QString::fromStdString(defaultName), offered.join(";;"), &selected);
  if (path.isEmpty()) return std::nullopt;
  if (const qsizetype index = offered.indexOf(selected); index >= 0) {
    *chosen = static_cast<std::size_t>(index);
  }
  return path.toStdString();
}

AppDialogs::Recovery QtDialogs::AskRecovery(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text),
                  QMessageBox::NoButton, Owner());
  QPushButton* save = box.addButton("Save...", QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton("Discard", QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(save);
  box.exec();
  if (box.clickedButton() == save) return Recovery::kSave;
  if (box.clickedButton() == discard) return Recovery::kDiscard;
  return Recovery::kKeep;
}

void QtDialogs::ShowNotice(const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text),
                              QMessageBox::Ok, Owner());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace orvane::recorder
