// The real dialogs: modal (but the notice), titled "Orvane Quenlo", no icon, and each with its way
// out. A timer answers each box the way a user would while it is open.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "app/QtDialogs.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;

namespace {

// Runs answer on the modal box that the next call opens.
void WhenOpen(const std::function<void(QWidget*)>& answer) {
  // Call this before the box is opened: opening blocks the caller, and the timer then fires inside
  // the box's own event loop. The answer is copied into the timer's function, because WhenOpen has
  // long returned by then.
  QTimer::singleShot(50, [answer] {
    QWidget* box = QApplication::activeModalWidget();
    QVERIFY(box);
    answer(box);
  });
}

}  // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void messageBox() {
    QtDialogs dialogs;
    bool seen = false;
    WhenOpen([&seen](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QString("Orvane Quenlo"));
      QCOMPARE(box->text(), QString("Opening new wave failed!"));
      QCOMPARE(box->icon(), QMessageBox::NoIcon);
      QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
      QCOMPARE(box->windowModality(), Qt::ApplicationModal);
      // Set after the last check, so it also tells that the answer ran; a ShowMessage that
      // returned without any box would leave it false.
      seen = true;
      box->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowMessage("Opening new wave failed!");
    QVERIFY(seen);
  }

  // The notice returns at once and stays open, not modal, until its OK closes and deletes it.
  void noticeDoesNotWait() {
    QtDialogs dialogs;
    dialogs.ShowNotice("There is not enough free space");
    // Had the notice been modal it would be the active modal widget here.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QMessageBox* box = nullptr;
    // ShowNotice hands nothing back to hold on to, so the box is looked for among the top-level
    // windows; invisible message boxes are passed over.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* each = qobject_cast<QMessageBox*>(widget); each && each->isVisible()) box = each;
    }
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QString("Orvane Quenlo"));
    QCOMPARE(box->text(), QString("There is not enough free space"));
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // A QPointer turns null when its object is deleted, so it tells a deleted box from one that is
    // merely hidden.
    QPointer<QMessageBox> watched(box);
    box->button(QMessageBox::Ok)->click();
    // The deletion may wait for the event loop, so the check is repeated for a while instead of
    // being made once.
    QTRY_VERIFY(watched.isNull());
  }

  // Boxes over a given window have it for parent; the settings window raises its boxes over
  // itself, not over the middle of the screen.
  void boxesStandOverTheirWindow() {
    QWidget owner;
    owner.setGeometry(40, 40, 300, 200);
    owner.show();
    QtDialogs dialogs;
    // Gives a second set of dialogs bound to the window; the caller owns it, while the first set
    // stays as it was.
    const std::unique_ptr<AppDialogs> over = dialogs.Over(&owner);
    QVERIFY(over);
    QWidget* parent = nullptr;
    WhenOpen([&parent](QWidget* widget) {
      parent = widget->parentWidget();
      qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click();
    });
    over->ShowMessage("The date/time you entered was not valid!");
    QCOMPARE(parent, &owner);

    // The rig only lends its device, store and clock. The window itself is built here, because it
    // has to use the real dialogs.
    orvane::recorder::test::WindowRig rig;
    OrvaneQuenlo main(rig.service, dialogs, rig.store, rig.clock);
    // The boxes below run event loops in which the timer would go on firing; stopped, it cannot
    // tick into the test.
    main.Timer2()->stop();
    main.show();
    main.SettingsClick();
    FrmSettings* settings = main.Settings();
    QWidget* inputParent = nullptr;
    QWidget* messageParent = nullptr;
    WhenOpen([&](QWidget* widget) {
      inputParent = widget->parentWidget();
      auto* box = qobject_cast<QInputDialog*>(widget);
      QVERIFY(box);
      box->setTextValue("nonsense");
      // The second answer is set up before the input box is accepted: accepting makes
      // StartTimeClick refuse the text and open its message, which the new timer then finds as the
      // active box.
      WhenOpen([&](QWidget* message) {
        messageParent = message->parentWidget();
        qobject_cast<QMessageBox*>(message)->button(QMessageBox::Ok)->click();
      });
      box->accept();
    });
    settings->StartTimeClick();
    // Both boxes, the input and the message about it, belong to the settings window and not to the
    // main one.
    QCOMPARE(inputParent, settings);
    QCOMPARE(messageParent, settings);
  }

  void inputBox() {
    QtDialogs dialogs;
    WhenOpen([](QWidget* widget) {
      auto* box = qobject_cast<QInputDialog*>(widget);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QString("Start time"));
      QCOMPARE(box->labelText(), QString("Enter start time recording"));
      QCOMPARE(box->textValue(), QString("1/2/2027 1:00:00 PM"));
      box->setTextValue("1/2/2027 2:00:00 PM");
      box->accept();
    });
    QCOMPARE(dialogs.InputBox("Enter start time recording", "Start time", "1/2/2027 1:00:00 PM"),
             std::optional<std::string>("1/2/2027 2:00:00 PM"));
    // Cancelling gives an optional without a value, so a caller can tell it from a text that was
    // entered.
    WhenOpen([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
    QCOMPARE(dialogs.InputBox("Filename: ", "Filename for automatic saving", "a.wav"),
             std::optional<std::string>());
  }

  // Return keeps the take: only a click on "Discard" drops it.
  void discardQuestion_data() {
    QTest::addColumn<QString>("answer");  // a button's caption, or "Return"
    QTest::addColumn<bool>("discarded");
    QTest::newRow("discard") << "Discard" << true;
    QTest::newRow("cancel") << "Cancel" << false;
    QTest::newRow("return") << "Return" << false;
  }

  void discardQuestion() {
    QFETCH(QString, answer);
    QFETCH(bool, discarded);
    QtDialogs dialogs;
    QString text;
    QStringList captions;
    WhenOpen([&](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QString("Orvane Quenlo"));
      QCOMPARE(box->windowModality(), Qt::ApplicationModal);
      text = box->text();
      // Button captions may carry an "&" that marks the shortcut key, depending on the platform's
      // style, so it is removed before comparing.
      for (QAbstractButton* each : box->buttons()) captions << each->text().remove('&');
      if (answer == "Return") {
        // The key goes to the box and not to a button, so the box's own default decides, and that
        // has to be the one that keeps the take.
        QTest::keyClick(box, Qt::Key_Return);
        return;
      }
      for (QAbstractButton* each : box->buttons()) {
        if (each->text().remove('&') == answer) each->click();
      }
    });
    QCOMPARE(dialogs.AskDiscard("Discard the recording of 4 s?"), discarded);
    QCOMPARE(text, QString("Discard the recording of 4 s?"));
    // Platforms order the buttons differently, so the captions are sorted and only the set of them
    // is compared.
    captions.sort();
    QCOMPARE(captions, QStringList({"Cancel", "Discard"}));
  }

  void recoveryQuestion_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    // The enum values travel as int, since a test column needs a type that Qt's meta-type system
    // knows.
    QTest::newRow("save") << "Save..." << int(AppDialogs::Recovery::kSave);
    QTest::newRow("discard") << "Discard" << int(AppDialogs::Recovery::kDiscard);
    // Cancel maps to kKeep: closing the question this way neither saves the recording nor discards
    // it.
    QTest::newRow("cancel") << "Cancel" << int(AppDialogs::Recovery::kKeep);
  }

  void recoveryQuestion() {
    QFETCH(QString, button);
    QFETCH(int, answer);
    QtDialogs dialogs;
    WhenOpen([button](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QString("Orvane Quenlo"));
      QStringList captions;
      for (QAbstractButton* each : box->buttons()) captions << each->text().remove('&');
      captions.sort();
      QCOMPARE(captions, QStringList({"Cancel", "Discard", "Save..."}));
      for (QAbstractButton* each : box->buttons()) {
        // The click closes the box and lets AskRecovery return, so the captions have to be checked
        // before it.
        if (each->text().remove('&') == button) each->click();
      }
    });
    QCOMPARE(int(dialogs.AskRecovery("A recording was not saved")), answer);
  }
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
