// One composer window in a process of its own, for the end-to-end recovery test:
//   edit ROW      draws a note on board row ROW, prints "edited <pid>" and runs until killed
//   start ANSWER  starts with the recovery question answered ANSWER (0 Restore, 1 Discard,
//                 2 Later), prints the notes of the song and "file <SongFileName>", and exits
// The per-user data folder is the real one, so the test points XDG_DATA_HOME at its own folder.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "board/BoardWidget.h"
#include "board/MainWindow.h"
#include "board/MainWindowUi.h"
#include "tests/board/ScriptedDialogs.h"

using namespace orvane::composer;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane Tarnello"));
  const QStringList args = QApplication::arguments();
  if (args.size() != 3) return 2;
  test::ScriptedDialogs dialogs;
  if (args[1] == "start") dialogs.ChoiceAnswers.push_back(args[2].toInt());
  WindowSetup setup;
  setup.DialogSeam = &dialogs;
  MainWindow window(setup);
  window.resize(800, 700);
  window.show();
  QApplication::processEvents();

  if (args[1] == "edit") {
    auto* board = reinterpret_cast<QWidget*>(window.Ui().MusicBox);
    const int row = args[2].toInt();
    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(16 * 3 + 8, 16 * row + 8));
    QMouseEvent move(QEvent::MouseMove, QPointF(16 * 6 + 8, 16 * row + 8),
                     board->mapToGlobal(QPointF(16 * 6 + 8, 16 * row + 8)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(board, &move);
    QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(16 * 6 + 8, 16 * row + 8));
    std::printf("edited %lld\n", static_cast<long long>(QCoreApplication::applicationPid()));
    std::fflush(stdout);
    return app.exec();
  }
  for (const QString& question : dialogs.Choices)
    std::printf("question %s\n", question.toUtf8().constData());
  const Composer& core = window.Core();
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c <= kLastColumn; ++c)
      if (IsFirstCell(core.NoteGrid[t][c])) {
        int length = 1;
        while (c + length <= kLastColumn && IsHeldCell(core.NoteGrid[t][c + length])) ++length;
        std::printf("note track %d column %d row %d length %d\n", t, c,
                    RowOfCell(core.NoteGrid[t][c]), length);
      }
  std::printf("file %s\n", core.SongFileName.c_str());
  std::printf("modified %d\n", core.History.IsModified() ? 1 : 0);
  return 0;
}
