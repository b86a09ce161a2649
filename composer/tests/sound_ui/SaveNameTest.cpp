// The names that Save as, Export to Midi and Export to Wave write to, through the dialog seam: a
// name typed without its extension is asked about before a file of the whole name is replaced,
// as the dialog asks about a name typed whole.
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

#include "board/MainWindowUi.h"
#include "board/SaveNameChoice.h"
#include "sound_ui/SoundWindow.h"

namespace orvane::composer::test {

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Plant(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("plant");
}

struct Command {
  const char* Name;
  QString Extension;
  QByteArray Head;  // how a written file begins
  std::function<QAction*(SoundWindow&)> Item;
};

}  // namespace

class SaveNameTest : public QObject {
  Q_OBJECT

  const std::vector<Command> commands_{
      {"Save as", ".mia", "67,", [](SoundWindow& s) { return s.Window().Ui().mSaveAs; }},
      {"Export to Midi", ".mid", "MThd",
       [](SoundWindow& s) { return s.Window().Ui().mExporttoMidi; }},
      {"Export to Wave", ".wav", "RIFF",
       [](SoundWindow& s) { return s.WaveExport().mExporttoWave; }},
  };

  static void Run(SoundWindow& sound, const Command& command) {
    command.Item(sound)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!sound.WaveExport().Rendering(), 20000);
  }

 private slots:
  void ANameWithoutItsExtensionIsAskedAboutBeforeAFileIsReplaced() {
    constexpr int kYes = 0, kNo = 1;
    struct Case {
      const char* Name;
      QStringList Typed;        // the dialog's answers, in order; a name relative to the folder
      std::deque<int> Answers;  // to the replace question
      int Questions;            // how many replace questions come
      size_t Dialogs;           // how many times the dialog comes (after No, it comes again)
      bool TuneReplaced;
      QString Written;  // the file written, relative; empty: none
    };
    const Case cases[] = {
        {"NoKeepsTheFileAndTheDialogComesBack", {"tune"}, {kNo}, 1, 2, false, ""},
        {"NoThenAnotherName", {"tune", "other"}, {kNo}, 1, 2, false, "other"},
        {"YesReplaces", {"tune"}, {kYes}, 1, 1, true, "tune"},
        {"TheWholeNameWasAskedAboutByTheDialog", {"tune%1"}, {}, 0, 1, true, "tune"},
        {"ANewName", {"fresh"}, {}, 0, 1, false, "fresh"},
        {"QuotesAreKeptExactly", {"a\"b"}, {}, 0, 1, false, "a\"b"},
    };
    for (const Command& command : commands_) {
      for (const Case& c : cases) {
        const QString what = QStringLiteral("%1: %2").arg(command.Name, c.Name);
        LockedRecordingOutput output;
        SoundWindow sound(output);
        sound.PutNote({.Track = 0, .Row = 67, .First = 0, .Last = 3});
        const QDir folder(sound.Files.path());
        const QString tune = folder.filePath("tune" + command.Extension);
        Plant(tune, "older work");
        for (const QString& typed : c.Typed)
          sound.Dialogs.FileAnswers.push_back(folder.filePath(typed.arg(command.Extension)));
        sound.Dialogs.ChoiceAnswers = c.Answers;
        Run(sound, command);

        QVERIFY2(sound.Dialogs.Choices ==
                     QStringList(c.Questions, ReplaceQuestion("tune" + command.Extension)),
                 qPrintable(what));
        if (c.Questions) QCOMPARE(sound.Dialogs.ChoiceButtons, (QStringList{"&Yes", "&No"}));
        // After No the dialog comes again; unscripted, it is cancelled.
        QCOMPARE(sound.Dialogs.FileCalls.size(), c.Dialogs);
        QVERIFY2(ReadAll(tune).startsWith(c.TuneReplaced ? command.Head : "older work"),
                 qPrintable(what));
        QStringList expected{"tune" + command.Extension};
        if (!c.Written.isEmpty() && c.Written != "tune") expected << c.Written + command.Extension;
        expected.sort();
        QVERIFY2(folder.entryList(QDir::Files, QDir::Name) == expected, qPrintable(what));
        if (!c.Written.isEmpty())
          QVERIFY2(ReadAll(folder.filePath(c.Written + command.Extension)).startsWith(command.Head),
                   qPrintable(what));
        QVERIFY2(sound.Dialogs.Messages.isEmpty(), qPrintable(what));
      }
    }
  }
};

}  // namespace orvane::composer::test

QTEST_MAIN(orvane::composer::test::SaveNameTest)
#include "SaveNameTest.moc"
