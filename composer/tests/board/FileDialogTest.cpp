// The real Qt file dialog behind the dialog seam, driven as a user drives it (offscreen): a name
// typed without its extension is asked about as the whole name is, and a name with a double
// quote is refused with a message instead of being read as another name.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "board/QtDialogs.h"
#include "board/SaveNameChoice.h"

using namespace orvane::composer;

namespace {

// Acts on the modal boxes in the order they are expected, from a timer, so that the dialog under
// test runs its own event loops as it does for a user. Each step waits for a modal widget of its
// kind; a box that no step expects is recorded and closed, and a script that stalls is ended.
class Robot : public QObject {
 public:
  using Step = std::function<void(QWidget*)>;
  struct Expected {
    const char* Kind;  // "file dialog" or "message box"
    Step Act;
  };

  Robot() {
    clock_.start();
    connect(&timer_, &QTimer::timeout, this, &Robot::Tick);
    timer_.start(10);
  }

  void Expect(const char* kind, Step act) { steps_.push_back({kind, std::move(act)}); }
  bool Done() const { return steps_.empty(); }

  QStringList Boxes;       // the texts of the message boxes, in order
  QStringList Unexpected;  // boxes no step was waiting for
  bool Stalled = false;

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    const bool isBox = qobject_cast<QMessageBox*>(modal) != nullptr;
    const char* kind = isBox ? "message box" : "file dialog";
    if (isBox) {
      const QString text = static_cast<QMessageBox*>(modal)->text();
      if (steps_.empty() || QString(steps_.front().Kind) != kind) {
        Unexpected << text;
        modal->close();
        return;
      }
      Boxes << text;
    }
    if (!steps_.empty() && QString(steps_.front().Kind) == kind) {
      const Step act = std::move(steps_.front().Act);
      steps_.pop_front();
      clock_.restart();
      act(modal);
      return;
    }
    if (clock_.elapsed() > 20000) {
      Stalled = true;
      modal->close();
    }
  }

  QTimer timer_;
  QElapsedTimer clock_;
  std::deque<Expected> steps_;
};

// Types the name into the dialog's name field, in the folder given, and presses Return once
// the robot's timer has returned (Qt may then open a box of its own).
Robot::Step TypeAndEnter(const QString& folder, const QString& name) {
  return [folder, name](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return;
    if (!folder.isEmpty()) dialog->setDirectory(folder);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return;
    // As for a user who types: the name field has the focus, and the dialog does not put the
    // names it selects in the list over what is typed.
    QApplication::setActiveWindow(dialog);
    edit->setFocus();
    edit->setText(name);
    QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
  };
}

Robot::Step Click(QMessageBox::StandardButton which) {
  return [which](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(which))
      box->button(which)->click();
  };
}

void Plant(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write("older work") != 10) qFatal("plant");
}

}  // namespace

class FileDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // Save as, Export to Midi and Export to Wave take their names this way.
  void ANameTypedWithoutItsExtensionIsAskedAboutAsTheWholeName() {
    for (const QString extension : {".mia", ".mid", ".wav"}) {
      QTemporaryDir folder;
      const QString tune = folder.filePath("tune" + extension);
      Plant(tune);
      QtDialogs dialogs(nullptr);
      Robot robot;
      robot.Expect("file dialog", TypeAndEnter(folder.path(), "tune"));
      robot.Expect("message box", Click(QMessageBox::No));  // the dialog stays
      robot.Expect("file dialog", TypeAndEnter(QString(), "tune"));
      robot.Expect("message box", Click(QMessageBox::Yes));
      const QString chosen = ChooseSaveName(dialogs, "Save", "*" + extension);
      QVERIFY2(robot.Done() && !robot.Stalled, qPrintable(extension));
      QCOMPARE(robot.Boxes, QStringList(2, ReplaceQuestion("tune" + extension)));
      QCOMPARE(robot.Unexpected, QStringList());  // asked once a time, not again after it
      QCOMPARE(QFileInfo(chosen).absoluteFilePath(), QFileInfo(tune).absoluteFilePath());
    }
  }

  // Qt's dialog reads a"b as the quoted name b: refused, the dialog stays and returns nothing.
  void ANameWithADoubleQuoteIsRefusedWithAMessageThatNamesIt() {
    for (const bool save : {true, false}) {
      QTemporaryDir folder;
      Plant(folder.filePath("b.mia"));
      QtDialogs dialogs(nullptr);
      Robot robot;
      bool stayed = false;
      robot.Expect("file dialog", TypeAndEnter(folder.path(), "a\"b"));
      robot.Expect("message box", Click(QMessageBox::Ok));
      robot.Expect("file dialog", [&stayed](QWidget* modal) {
        stayed = true;
        QTimer::singleShot(0, modal, [modal] { static_cast<QDialog*>(modal)->reject(); });
      });
      const QString chosen = save ? dialogs.SaveFileName("Save", "*.mia", "*.mia")
                                  : dialogs.OpenFileName("Open", "*.mia", "*.mia");
      QVERIFY2(robot.Done() && !robot.Stalled && stayed, save ? "save" : "open");
      QCOMPARE(chosen, QString());
      QCOMPARE(robot.Boxes, QStringList{DoubleQuoteRefusal("a\"b")});
      QVERIFY(robot.Boxes[0].contains("\" (double quote)"));
      QCOMPARE(robot.Unexpected, QStringList());
      QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"b.mia"});
    }
  }

  // A message of 60,000 lines, or of one line of 100,000 characters, stays on the screen with its
  // OK button, and keeps all of its text in the details.
  void ALongMessageFitsTheScreen() {
    QStringList many;
    for (int i = 1; i <= 60000; ++i) many << QStringLiteral("Left out track chunk %1.").arg(i);
    for (const QString& text : {many.join('\n'), QString(100000, 'x')}) {
      QtDialogs dialogs(nullptr);
      Robot robot;
      QRect box, screen;
      QString details;
      robot.Expect("message box", [&](QWidget* modal) {
        box = modal->frameGeometry();
        screen = modal->screen()->availableGeometry();
        details = static_cast<QMessageBox*>(modal)->detailedText();
        Click(QMessageBox::Ok)(modal);
      });
      dialogs.ShowMessage(text);
      QVERIFY(robot.Done() && !robot.Stalled);
      QVERIFY2(box.height() <= screen.height() && box.width() <= screen.width(),
               qPrintable(QStringLiteral("%1x%2 on %3x%4")
                              .arg(box.width())
                              .arg(box.height())
                              .arg(screen.width())
                              .arg(screen.height())));
      QCOMPARE(details, text);
    }
  }
};

QTEST_MAIN(FileDialogTest)
#include "FileDialogTest.moc"
