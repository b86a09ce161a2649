// A take is never lost without a word: one the system ends is shown as ended and can be saved;
// one not saved is asked about before a click drops it (a manual take) or kept for the next
// start (a programmed take, a take under a programmed start, a take at the close box).
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/LeftOverRecordings.h"
#include "service/SpoolFile.h"
#include "service/SpoolRecovery.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::seconds;

namespace {

constexpr int kServerGone = 10;  // the media service's codes for a failed stream
constexpr int kDiskFull = 17;    // and for a spool that no longer takes the recording

// The main window with a take of 4.2 s as the service reports it.
struct TakeRig : WindowRig {
  TakeRig() {
    service.Answer("status capture length", 0, "4200");
    service.Answer("status capture position", 0, "4200");
    Open();
  }
  void ArmProgrammed() {
    window->SettingsClick();
    window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
  }
  // Programmed mode after a manual take, whose times (start and stop at once) are moved ahead.
  void ProgramAfterTake() {
    window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    window->State().StartTime = clock.Now() + std::chrono::minutes(15);
    window->State().StopTime = clock.Now() + std::chrono::minutes(30);
  }
  // The index of a command sent from `from` on; -1 when it was not.
  int IndexOf(const std::string& command, std::size_t from) const {
    const auto sent = CommandsSince(from);
    const auto found = std::find(sent.begin(), sent.end(), command);
    return found == sent.end() ? -1 : static_cast<int>(found - sent.begin());
  }
  QString Elapsed() const { return window->findChild<QLabel*>("lblElapsed")->text(); }
};

}  // namespace

class UnsavedTakeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseUnitedStatesLocale(); }

  void aTakeTheSystemEndsIsShownEndedAndCanBeSaved_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("programmed");
    QTest::addColumn<bool>("byStop");  // the user clicks Stop before the tick sees it
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("said");
    const QString gone =
        "Recording stopped: the sound server is gone. 4 s were recorded and can be saved.";
    QTest::newRow("server gone") << kServerGone << false << false << "0011" << gone;
    QTest::newRow("disk full") << kDiskFull << false << false << "0011"
                               << "Recording stopped: the disk is full. 4 s were recorded and "
                                  "can be saved.";
    QTest::newRow("programmed") << kServerGone << true << false << "1011" << gone;
    QTest::newRow("Stop first") << kServerGone << false << true << "0011" << gone;
  }

  void aTakeTheSystemEndsIsShownEndedAndCanBeSaved() {
    QFETCH(int, code);
    QFETCH(bool, programmed);
    QFETCH(bool, byStop);
    QFETCH(QString, buttons);
    QFETCH(QString, said);
    TakeRig rig;
    if (programmed) {
      rig.ArmProgrammed();
      rig.clock.Set(rig.window->State().StartTime + seconds(1));
    }
    programmed ? rig.window->Timer2Tick() : rig.window->RecordClick();
    QCOMPARE(rig.Buttons(), QString("0100"));
    rig.dialogs.notices.clear();
    rig.clock.Advance(seconds(4));
    // The service tells why the recording ended at the first status after; later ones answer.
    rig.service.Answer("status capture mode", code);
    rig.service.Answer("stop capture", code);
    const std::size_t before = rig.service.Commands().size();
    byStop ? rig.window->StopClick() : rig.window->Timer2Tick();
    rig.service.Answer("status capture mode", 0, "stopped");
    QCOMPARE(rig.Buttons(), buttons);
    QVERIFY(rig.Sent("stop capture", before));
    QVERIFY(!rig.window->Monitor()->Recording());
    const QString elapsed = rig.Elapsed();
    rig.clock.Advance(seconds(5));
    rig.window->Timer2Tick();
    QCOMPARE(rig.Elapsed(), elapsed);
    QCoreApplication::processEvents();
    const std::vector<std::string> one{said.toStdString()};
    QCOMPARE(programmed ? rig.dialogs.notices : rig.dialogs.messages, one);
    QVERIFY(programmed ? rig.dialogs.messages.empty() : rig.dialogs.notices.empty());
    QVERIFY(!rig.window->State().ProgrammedActive);

    rig.dialogs.saveAnswers = {std::string("/m/kept.wav")};
    QVERIFY(rig.Button("cmdSave")->isEnabled());
    rig.window->SaveClick();
    QTRY_VERIFY(rig.Sent("save capture \"/m/kept.wav\"", before));
  }

  // Record, Reset and Settings over a manual take not saved ask first; Cancel leaves the take.
  void aClickOverAnUnsavedManualTakeAsks_data() {
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("discard");
    for (const char* click : {"Record", "Reset", "Settings"}) {
      QTest::newRow(qPrintable(QString(click) + " discard")) << click << true;
      QTest::newRow(qPrintable(QString(click) + " cancel")) << click << false;
    }
  }

  void aClickOverAnUnsavedManualTakeAsks() {
    QFETCH(QString, click);
    QFETCH(bool, discard);
    TakeRig rig;
    rig.window->RecordClick();
    rig.window->StopClick();
    const QString buttons = rig.Buttons();
    rig.dialogs.discardAnswers = {discard};
    const std::size_t before = rig.service.Commands().size();
    if (click == "Record") rig.window->RecordClick();
    if (click == "Reset") rig.window->ResetClick();
    if (click == "Settings") rig.window->SettingsClick();
    QCOMPARE(rig.dialogs.discardQuestions,
             std::vector<std::string>{"Discard the recording of 4 s?"});
    QCOMPARE(rig.Sent("close all", before), discard);
    QVERIFY(!rig.Sent("close capture keep", before));
    if (!discard) QCOMPARE(rig.Buttons(), buttons);
  }

  // A saved take, and a take that holds nothing, go without a question.
  void aSavedOrEmptyTakeGoesWithoutAQuestion() {
    for (const bool saved : {true, false}) {
      TakeRig rig;
      if (!saved) rig.service.Answer("status capture length", 0, "0");
      rig.window->RecordClick();
      rig.window->StopClick();
      if (saved) {
        rig.dialogs.saveAnswers = {std::string("/m/take.wav")};
        rig.window->SaveClick();
        QVERIFY(rig.dialogs.messages.empty());
      }
      const std::size_t before = rig.service.Commands().size();
      rig.window->ResetClick();
      QVERIFY(rig.dialogs.discardQuestions.empty());
      QVERIFY(rig.Sent("close all", before));
      QVERIFY(!rig.Sent("close capture keep", before));
    }
  }

  // A programmed take never asks: one not saved is kept for the next start, and says so.
  void anUnsavedProgrammedTakeIsKept() {
    TakeRig rig;
    rig.store.Put("WaveAutomaticSave", "False");
    rig.window->ResetClick();
    rig.ArmProgrammed();
    rig.clock.Set(rig.window->State().StartTime + seconds(1));
    rig.window->Timer2Tick();
    rig.clock.Set(rig.window->State().StopTime + seconds(1));
    rig.window->Timer2Tick();
    rig.dialogs.notices.clear();
    const std::size_t before = rig.service.Commands().size();
    rig.window->ResetClick();
    QVERIFY(rig.dialogs.discardQuestions.empty());
    const int kept = rig.IndexOf("close capture keep", before);
    QVERIFY(kept >= 0 && kept < rig.IndexOf("close all", before));
    QCOMPARE(rig.dialogs.notices,
             std::vector<std::string>{"The recording of 4 s was not saved: it is kept, and "
                                      "offered when the recorder starts next."});
  }

  // Nobody may be there at a programmed start: the manual take it replaces is kept, unasked.
  void aProgrammedStartKeepsTheTakeItReplaces() {
    TakeRig rig;
    rig.window->RecordClick();
    rig.window->StopClick();
    rig.ProgramAfterTake();
    rig.clock.Set(rig.window->State().StartTime + seconds(1));
    const std::size_t before = rig.service.Commands().size();
    rig.window->Timer2Tick();
    QVERIFY(rig.dialogs.discardQuestions.empty());
    const int kept = rig.IndexOf("close capture keep", before);
    QVERIFY(kept >= 0 && kept < rig.IndexOf("close all", before));
    QVERIFY(rig.Sent("record capture", before));
    QCOMPARE(rig.dialogs.notices.size(), std::size_t{1});
    QVERIFY(rig.dialogs.notices[0].find("The recording of 4 s was not saved") == 0);
  }

  // A programmed start that comes while the question stands puts its own take in place of the
  // one asked about: the answer drops neither.
  void aProgrammedStartDuringTheQuestionWins() {
    TakeRig rig;
    rig.window->RecordClick();
    rig.window->StopClick();
    rig.ProgramAfterTake();
    rig.dialogs.discardAnswers = {true};
    std::size_t started = 0;
    rig.dialogs.whileModalOpen = [&rig, &started] {
      rig.clock.Set(rig.window->State().StartTime + seconds(1));
      rig.window->Timer2Tick();
      started = rig.service.Commands().size();
    };
    rig.window->ResetClick();
    QCOMPARE(rig.dialogs.discardQuestions.size(), std::size_t{1});
    QVERIFY(started > 0);
    QVERIFY(!rig.Sent("close all", started));
    QVERIFY(rig.window->State().ProgrammedActive);
    QCOMPARE(rig.Buttons(), QString("0100"));
  }

  // The close box never asks and is never held up: a take not saved stays for the next start.
  void theCloseBoxKeepsAnUnsavedTake_data() {
    QTest::addColumn<bool>("record");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("close");
    QTest::newRow("unsaved") << true << false << "close capture keep";
    QTest::newRow("saved") << true << true << "close capture";
    QTest::newRow("none") << false << false << "close capture";
  }

  void theCloseBoxKeepsAnUnsavedTake() {
    QFETCH(bool, record);
    QFETCH(bool, save);
    QFETCH(QString, close);
    TakeRig rig;
    if (record) {
      rig.window->RecordClick();
      rig.window->StopClick();
    }
    if (save) {
      rig.dialogs.saveAnswers = {std::string("/m/take.wav")};
      rig.window->SaveClick();
    }
    const int modal = rig.dialogs.modalCount;
    const std::size_t before = rig.service.Commands().size();
    rig.window->close();
    QCOMPARE(rig.CommandsSince(before), std::vector<std::string>{close.toStdString()});
    QCOMPARE(rig.dialogs.modalCount, modal);
  }

  // At the next start a kept take is offered as a crashed one is; a take that was saved before
  // it was left is not offered again (and never called "not saved"), and goes.
  void aSavedLeftOverIsNotOfferedAgain() {
    QTemporaryDir folder;
    const std::string spools = folder.filePath("spools").toStdString();
    std::string savedPath;
    for (const bool saved : {false, true}) {
      auto spool = SpoolFile::Create(spools, PcmFormat{1, 16, 11025});
      QVERIFY(spool);
      const std::vector<char> second(22050, 0);
      QVERIFY(spool->Append(second.data(), second.size()));
      QVERIFY(spool->MarkSaved(saved));
      spool->Keep();
      if (saved) savedPath = spool->Path();
    }
    QCOMPARE(FindLeftOverSpools(spools).size(), std::size_t{2});
    ScriptedDialogs dialogs;
    OfferLeftOverRecordings(spools, dialogs);
    QCOMPARE(dialogs.recoveryQuestions.size(), std::size_t{1});
    QVERIFY(dialogs.recoveryQuestions[0].find("Length recording  1 s") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(savedPath)));
    QCOMPARE(FindLeftOverSpools(spools).size(), std::size_t{1});
  }
};

QTEST_MAIN(UnsavedTakeTest)
#include "UnsavedTakeTest.moc"
