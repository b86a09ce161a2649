// Takes the README's picture of the composer: opens a song in the window on the running X
// display (Xvfb in scripts/screenshot-composer), fills the screen, selects a few columns so the
// tints show, and saves what the screen shows as PNG.
//   composer_screenshot SONG.mia OUT.png
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "board/BoardView.h"
#include "board/MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: composer_screenshot SONG.mia OUT.png\n");
    return 2;
  }
  orvane::composer::WindowSetup setup;
  setup.SongArgument = QString::fromLocal8Bit(argv[1]);
  setup.ProgramFolder = QStringLiteral("/nonexistent-screenshot-folder");
  setup.UserFolder = QStringLiteral("/nonexistent-screenshot-folder");
  orvane::composer::MainWindow window(setup);
  // Without a window manager "maximized" means nothing; take the whole screen instead.
  window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  window.show();
  // The song named opens once the window is on screen.
  QApplication::processEvents();
  window.Core().SelStart = 16;
  window.Core().SelEnd = 23;
  window.Core().StartColumn = 8;
  window.Board().RedrawBoard();
  const QString out = QString::fromLocal8Bit(argv[2]);
  int status = 1;
  QTimer::singleShot(1500, [&] {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    status = shot.save(out, "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return status;
}
