#include "board/QtDialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "board/WindowTexts.h"

namespace orvane::composer {

namespace {

// Qt's own file dialog reads a typed name with double quotes as a list of quoted names, so
// a"b would come back as b: such a name is refused with a message here, before it is read.
// The dialog is always Qt's own, so that this holds on every desktop.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const QString& title, const QString& filter)
      : QFileDialog(parent, title, QString(), filter) {
    setOption(QFileDialog::DontUseNativeDialog);
  }

  void accept() override {
    const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (typed && typed->text().contains('"')) {
      QMessageBox box(QMessageBox::NoIcon, kProgramTitle, DoubleQuoteRefusal(typed->text()),
                      QMessageBox::Ok, this);
      box.exec();
      return;
    }
    QFileDialog::accept();
  }
};

QString Chosen(QFileDialog& dialog) {
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first()
             : QString();
}

// A word longer than a box is wide (a long path) gets places to break, so that the box keeps
// to the screen.
QString WithBreaks(const QString& line) {
  constexpr int kLongestWord = 60;
  QString broken;
  int word = 0;
  for (const QChar c : line) {
    word = c.isSpace() ? 0 : word + 1;
    if (word > kLongestWord) {
      broken += QChar(0x200B);  // zero width space
      word = 1;
    }
    broken += c;
  }
  return broken;
}

}  // namespace

QString DoubleQuoteRefusal(const QString& typed) {
  return QStringLiteral(
             "The name %1 holds the character \" (double quote), which a file name typed here "
             "cannot hold. Please choose a name without it.")
      .arg(typed);
}

void QtDialogs::ShowMessage(const QString& text) {
  // A box grows with its text and would put its OK button off the screen: a long text shows its
  // beginning, and all of it in the box's details, which scroll.
  constexpr int kBoxLines = 20;
  constexpr int kBoxLineLength = 300;
  const QStringList lines = text.split('\n');
  bool cut = lines.size() > kBoxLines;
  QStringList shown = lines.mid(0, kBoxLines);
  for (QString& line : shown) {
    if (line.size() > kBoxLineLength) {
      line = line.left(kBoxLineLength) + QChar(0x2026);
      cut = true;
    }
    line = WithBreaks(line);
  }
  if (cut) shown << QStringLiteral("(All of it under Show Details.)");
  QMessageBox box(QMessageBox::NoIcon, kProgramTitle, shown.join('\n'), QMessageBox::Ok, parent_);
  if (cut) box.setDetailedText(text);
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
  FileDialog dialog(parent_, title, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!fileName.contains('*')) dialog.selectFile(fileName);
  return Chosen(dialog);
}

QString QtDialogs::SaveFileName(const QString& title, const QString& fileName,
                                const QString& filter) {
  FileDialog dialog(parent_, title, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog asks before it hands back the name of a file that exists, so it must know the
  // extension the command adds: typed without it, "tune" is then asked about as "tune.mia" is.
  if (filter.startsWith(QStringLiteral("*.")) && !filter.contains(' '))
    dialog.setDefaultSuffix(filter.mid(2));
  if (!fileName.contains('*')) dialog.selectFile(fileName);
  return Chosen(dialog);
}

}  // namespace orvane::composer
