// The Save button through Qt's own save dialog, driven as a user would: the name it proposes,
// the filter the user picks, what Return on a typed name writes. The dialog's habits (a suffix
// taken from the filter's pattern, double quotes read as a list of names) are where a name can
// change on its way to the media command.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

#include "app/QtDialogs.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;

namespace {

// Answers the application's modal boxes as they open, one step each, in order. A box that no
// step is left for is closed and noted, so that a test never hangs on it.
class ModalAnswers {
 public:
  using Step = std::function<void(QWidget*)>;

  explicit ModalAnswers(std::deque<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(20);
  }

  bool AllAnswered() const { return steps_.empty(); }
  QStringList problems;

 private:
  void Poll() {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    if (steps_.empty()) {
      problems << QString("unexpected ") + box->metaObject()->className();
      if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
      return;
    }
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step(box);
  }

  std::deque<Step> steps_;
  QTimer poll_;
};

QLineEdit* NameEdit(QWidget* box) { return box->findChild<QLineEdit*>("fileNameEdit"); }

}  // namespace

class SaveDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The dialog Qt draws itself, as it is wherever no desktop offers its own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    UseUnitedStatesLocale();
  }

  void returnWritesTheNameShown_data() {
    QTest::addColumn<QString>("typed");    // empty: the proposal as it stands
    QTest::addColumn<int>("filterDowns");  // Down presses in the filter list
    QTest::addColumn<QString>("shown");    // the name in the dialog when Return is pressed
    QTest::addColumn<QString>("written");  // relative to the folder
    QTest::newRow("proposal") << "" << 0 << "take.wav"
                              << "take.wav";
    QTest::newRow("typed without extension") << "other" << 0 << "other"
                                             << "other.wav";
    QTest::newRow("FLAC chosen") << "" << 1 << "take.flac"
                                 << "take.flac";
    QTest::newRow("MP3 chosen, then typed") << "loud" << 4 << "loud"
                                            << "loud.mp3";
  }

  void returnWritesTheNameShown() {
    QFETCH(QString, typed);
    QFETCH(int, filterDowns);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    QTemporaryDir folder;
    WindowRig rig;
    QtDialogs dialogs;
    OrvaneQuenlo window(rig.service, dialogs, rig.store, rig.clock);
    window.Timer2()->stop();
    window.RecordClick();
    window.StopClick();
    // The take was made from take.mid: its recording is proposed as take.wav.
    window.State().MidiFileName = folder.filePath("take.mid").toStdString();
    QString proposed;
    QString filter;
    QString atReturn;
    ModalAnswers answers({[&](QWidget* box) {
      auto* dialog = qobject_cast<QFileDialog*>(box);
      QLineEdit* edit = dialog ? NameEdit(dialog) : nullptr;
      if (edit == nullptr) {
        answers.problems << "no save dialog drawn by Qt";
        if (dialog) dialog->reject();
        return;
      }
      proposed = edit->text();
      filter = dialog->selectedNameFilter();
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      for (int i = 0; i < filterDowns; ++i) QTest::keyClick(types, Qt::Key_Down);
      if (!typed.isEmpty()) {
        edit->selectAll();
        QTest::keyClicks(edit, typed);
      }
      atReturn = edit->text();
      QTest::keyClick(edit, Qt::Key_Return);
    }});
    const std::size_t before = rig.service.Commands().size();
    QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
    QVERIFY2(answers.problems.isEmpty(), qPrintable(answers.problems.join("; ")));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(proposed, QString("take.wav"));
    QCOMPARE(filter, QString("WAV file (*.wav)"));
    QCOMPARE(atReturn, shown);
    const std::string path = folder.filePath(written).toStdString();
    QTRY_VERIFY2(rig.Sent("save capture \"" + path + "\"", before), path.c_str());
  }

  // "take "one".wav" would reach the program as "one": it is refused as typed, with a message
  // that names the character, before anything is written, and the dialog comes back with it.
  void aTypedDoubleQuoteIsRefusedAndTheDialogComesBack() {
    QTemporaryDir folder;
    WindowRig rig;
    QtDialogs dialogs;
    OrvaneQuenlo window(rig.service, dialogs, rig.store, rig.clock);
    window.Timer2()->stop();
    window.State().MidiFileName = folder.filePath("take.mid").toStdString();
    const QString typed = "take \"one\".wav";
    QString message;
    QString again;
    ModalAnswers answers({[&](QWidget* box) {
                            QLineEdit* edit = NameEdit(box);
                            if (edit == nullptr) {
                              answers.problems << "no save dialog drawn by Qt";
                              qobject_cast<QDialog*>(box)->reject();
                              return;
                            }
                            edit->selectAll();
                            QTest::keyClicks(edit, typed);
                            QTest::keyClick(edit, Qt::Key_Return);
                          },
                          [&](QWidget* box) {
                            auto* shown = qobject_cast<QMessageBox*>(box);
                            if (shown == nullptr) {
                              answers.problems << "no message";
                              qobject_cast<QDialog*>(box)->reject();
                              return;
                            }
                            message = shown->text();
                            shown->button(QMessageBox::Ok)->click();
                          },
                          [&](QWidget* box) {
                            if (QLineEdit* edit = NameEdit(box)) again = edit->text();
                            qobject_cast<QDialog*>(box)->reject();
                          }});
    const std::size_t before = rig.service.Commands().size();
    window.SaveClick();
    QCOMPARE(rig.CommandsSince(before), std::vector<std::string>());
    QVERIFY2(answers.problems.isEmpty(), qPrintable(answers.problems.join("; ")));
    QVERIFY(answers.AllAnswered());
    QCOMPARE(message, "The file name " + folder.filePath(typed) +
                          " cannot be used: it holds a double quote (\").");
    QCOMPARE(again, typed);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
  }
};

QTEST_MAIN(SaveDialogTest)
#include "SaveDialogTest.moc"
