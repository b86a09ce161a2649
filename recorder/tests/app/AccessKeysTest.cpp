// Access keys sent as key presses to the real windows (offscreen): each does what a click on its
// control does, and no caption changes for it. A key clicks its button as a mnemonic does, shown
// pressed for a moment first, so the tests wait for what the click does.
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "app/MainWindowControls.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;

namespace {

void PressAlt(QWidget* window, Qt::Key key) { QTest::keyClick(window, key, Qt::AltModifier); }

}  // namespace

class AccessKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseUnitedStatesLocale(); }

  void mainWindowButtonsAnswerTheirKeys() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    struct Step {
      Qt::Key key;
      const char* command;  // a command the key's click sends
    };
    const Step steps[] = {
        {Qt::Key_R, "record capture"},      {Qt::Key_U, "pause capture"},
        {Qt::Key_U, "resume capture"},      {Qt::Key_S, "stop capture"},
        {Qt::Key_P, "play capture from 0"}, {Qt::Key_S, "stop capture"},
        {Qt::Key_E, "close all"},
    };
    for (const Step& step : steps) {
      const std::size_t from = rig.service.Commands().size();
      PressAlt(&window, step.key);
      QTRY_VERIFY2(rig.Sent(step.command, from),
                   (QKeySequence(step.key).toString() + " sent nothing like " + step.command)
                       .toUtf8()
                       .constData());
    }
    // Save: the dialog is asked (and cancelled); Settings: its window comes.
    rig.window->RecordClick();
    rig.window->StopClick();
    PressAlt(&window, Qt::Key_A);
    QTRY_COMPARE(rig.dialogs.saveDefaults.size(), std::size_t{1});
    PressAlt(&window, Qt::Key_T);
    QTRY_VERIFY(window.Settings() != nullptr && window.Settings()->isVisible());
    // The captions read as before: no "&", no underline.
    for (const MainButtonRow& row : kButtons) {
      QCOMPARE(rig.Button(row.name)->text(), QString(row.caption));
    }
    QCOMPARE(rig.Button("cmdPause")->text(), QString("Pause"));
  }

  void settingsControlsAnswerTheirKeys() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    window.SettingsClick();
    QPointer<FrmSettings> settings = window.Settings();
    QVERIFY(QTest::qWaitForWindowActive(settings));
    const auto option = [&](const char* name) { return settings->findChild<QRadioButton*>(name); };
    struct OptionKey {
      Qt::Key key;
      const char* option;
    };
    // In an order in which every key changes its group's choice.
    const OptionKey options[] = {
        {Qt::Key_4, "optRate44100"},
        {Qt::Key_2, "optRate22050"},
        {Qt::Key_8, "optRate8000"},
        {Qt::Key_0, "optRate48000"},
        {Qt::Key_6, "optRate6000"},
        {Qt::Key_1, "optRate11025"},
        {Qt::Key_E, "optStereo"},
        {Qt::Key_M, "optMono"},
        {Qt::Key_B, "opt8bits"},
        {Qt::Key_T, "opt16bits"},
        {Qt::Key_P, "optRecordProgrammed"},
        {Qt::Key_N, "Option10"},
        {Qt::Key_A, "Option11"},
    };
    for (const OptionKey& key : options) {
      PressAlt(settings, key.key);
      QTRY_VERIFY2(option(key.option)->isChecked(), key.option);
    }
    QCOMPARE(window.State().SampleRate, 11025);
    QVERIFY(!window.State().ManualRecording);

    // The programmed controls are shown now; their buttons open their boxes.
    PressAlt(settings, Qt::Key_S);
    QTRY_COMPARE(rig.dialogs.inputs.size(), std::size_t{1});
    PressAlt(settings, Qt::Key_O);
    QTRY_COMPARE(rig.dialogs.inputs.size(), std::size_t{2});
    PressAlt(settings, Qt::Key_F);
    QTRY_COMPARE(rig.dialogs.inputs.size(), std::size_t{3});
    QCOMPARE(rig.dialogs.inputs[0].title, std::string("Start time"));
    QCOMPARE(rig.dialogs.inputs[1].title, std::string("Stop time"));
    QCOMPARE(rig.dialogs.inputs[2].title, std::string("Filename for automatic saving"));
    PressAlt(settings, Qt::Key_U);
    QTRY_VERIFY(option("optRecordImmediate")->isChecked());
    PressAlt(settings, Qt::Key_C);
    QTRY_COMPARE(rig.dialogs.filters.size(), std::size_t{1});

    PressAlt(settings, Qt::Key_I);
    QCOMPARE(QApplication::focusWidget(), settings->findChild<QComboBox*>("cboInput"));
    auto* silence = settings->findChild<QSpinBox*>("spnStopOnSilence");
    PressAlt(settings, Qt::Key_R);
    QVERIFY(silence->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(window.State().StopOnSilence, 1);
    PressAlt(settings, Qt::Key_Q);
    QVERIFY(settings->findChild<QSpinBox*>("spnQuality")->hasFocus());
    PressAlt(settings, Qt::Key_L);
    QVERIFY(settings->findChild<QSpinBox*>("spnFlacLevel")->hasFocus());

    QCOMPARE(option("optRate44100")->text(), QString("44100"));
    QCOMPARE(option("optRecordProgrammed")->text(), QString("Programmed recording"));
    PressAlt(settings, Qt::Key_K);
    QTRY_VERIFY(settings.isNull() || !settings->isVisible());
  }
};

QTEST_MAIN(AccessKeysTest)
#include "AccessKeysTest.moc"
