#include "app/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "app/ProgramTitle.h"

namespace orvane::recorder {

namespace {

// Qt reads the patterns from the last parentheses of a filter, so a description that ends in
// parentheses ("Midi file (*.mid*)") is shown as it stands and picks the files by those.
QString QtFilter(const FileFilter& filter) {
  const QString description = QString::fromStdString(filter.description);
  if (description.endsWith(')')) return description;
  return description + " (" + QString::fromStdString(filter.pattern) + ")";
}

// Qt's own save dialog reads double quotes in a typed name as a list of names and answers
// with the quoted part alone ("take "one".wav" becomes "one"). A name typed with a double
// quote is therefore returned as typed, so that the caller can refuse it and say why.
class SaveDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  const QString& QuotedName() const { return quoted_; }

  void accept() override {
    // The line edit exists only where Qt draws the dialog itself; a native dialog hands the
    // name over as it was typed.
    const auto* edit = findChild<QLineEdit*>("fileNameEdit");
    if (edit != nullptr && edit->isVisible() && edit->text().contains('"')) {
      const QString typed = edit->text();
      quoted_ = QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed);
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }

 private:
  QString quoted_;
};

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
  SaveDialog dialog(Owner(), {}, QString::fromStdString(defaultName), offered.join(";;"));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (*chosen < filters.size()) dialog.selectNameFilter(offered[static_cast<qsizetype>(*chosen)]);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString path =
      dialog.QuotedName().isEmpty() ? dialog.selectedFiles().value(0) : dialog.QuotedName();
  if (path.isEmpty()) return std::nullopt;
  if (const qsizetype index = offered.indexOf(dialog.selectedNameFilter()); index >= 0) {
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

bool QtDialogs::AskDiscard(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text),
                  QMessageBox::NoButton, Owner());
  QPushButton* discard = box.addButton("Discard", QMessageBox::DestructiveRole);
  // Return keeps the take: only a deliberate choice drops it.
  box.setDefaultButton(box.addButton(QMessageBox::Cancel));
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return box.clickedButton() == discard;
}

void QtDialogs::ShowNotice(const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, kProgramTitle, QString::fromStdString(text),
                              QMessageBox::Ok, Owner());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace orvane::recorder
