// Composer processes killed with SIGKILL after an edit, and started again with the recovery
// question answered, all on one private per-user data folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "files/RecoveryFile.h"
#include "files/SongFile.h"

namespace {

class Composers : public ::testing::Test {
 protected:
  QString DataFolder() const { return Home.filePath("Orvane Tarnello"); }

  std::unique_ptr<QProcess> Start(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", Home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(environment);
    process->start(RECOVERY_HELPER, arguments);
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }

  // Starts a composer that draws a note on board row `row` and waits until it did.
  std::unique_ptr<QProcess> StartEditing(int row) {
    auto process = Start({"edit", QString::number(row)});
    while (!process->canReadLine()) {
      if (!process->waitForReadyRead(20000)) {
        ADD_FAILURE() << "no edit: " << process->readAllStandardError().toStdString();
        break;
      }
    }
    EXPECT_EQ(process->readLine().trimmed(), "edited " + QByteArray::number(process->processId()));
    return process;
  }

  static void Kill(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
  }

  QString Finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  QStringList RecoveryFiles() const {
    return QDir(DataFolder()).entryList({"recovery-*.mia"}, QDir::Files, QDir::Name);
  }

  QTemporaryDir Home;
};

TEST_F(Composers, AnEditOfAComposerKilledFifteenSecondsLaterIsRestoredAtTheNextStart) {
  auto editing = StartEditing(4);
  QThread::sleep(15);
  Kill(*editing);
  ASSERT_EQ(RecoveryFiles().size(), 1);

  auto restoring = Start({"start", "0"});
  const qint64 restoringId = restoring->processId();
  const QString output = Finish(*restoring);
  EXPECT_TRUE(output.contains("question Orvane Tarnello ended before a new song was saved"))
      << output.toStdString();
  // The window's first layout puts row 55 at the top of the board.
  EXPECT_TRUE(output.contains("note track 0 column 3 row 59 length 4\n")) << output.toStdString();
  EXPECT_TRUE(output.contains("modified 1\n")) << output.toStdString();
  // The restoring composer took the song over into its own file; the ended one's file is gone.
  const QStringList left = RecoveryFiles();
  ASSERT_EQ(left.size(), 1);
  EXPECT_TRUE(left[0].startsWith(QString("recovery-%1-").arg(restoringId)));
}

TEST_F(Composers, TwoComposersKeepSeparateRecoveryFilesAndNeitherIsOfferedWhileItRuns) {
  auto first = StartEditing(2);
  auto second = StartEditing(9);
  QThread::sleep(9);
  const QStringList files = RecoveryFiles();
  ASSERT_EQ(files.size(), 2);
  for (const auto& [process, row] : {std::pair{first.get(), 57}, std::pair{second.get(), 64}}) {
    const QString prefix = QString("recovery-%1-").arg(process->processId());
    const QString name = files[0].startsWith(prefix) ? files[0] : files[1];
    ASSERT_TRUE(name.startsWith(prefix)) << name.toStdString();
    const std::string path = QDir(DataFolder()).filePath(name).toStdString();
    auto song = std::make_unique<orvane::composer::Song>();
    ASSERT_TRUE(orvane::composer::ReadSongFile(path, *song).Ok);
    EXPECT_EQ(song->NoteGrid[0][3], row);
    EXPECT_EQ(orvane::composer::ReadRecoveryOwner(path).ProcessId, process->processId());
  }

  // While both run, a third start asks nothing.
  auto third = Start({"start", "0"});
  EXPECT_FALSE(Finish(*third).contains("question"));
  Kill(*first);
  Kill(*second);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
