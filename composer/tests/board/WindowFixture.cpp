#include "tests/board/WindowFixture.h"

#include <QApplication>
#include <QTest>

namespace orvane::composer::test {

WindowFixture::WindowFixture(const QString& songArgument, int clientWidth, int clientHeight)
    : ClientWidth(clientWidth), ClientHeight(clientHeight) {
  Recreate(songArgument);
}

void WindowFixture::Recreate(const QString& songArgument) {
  Main.reset();
  WindowSetup setup;
  setup.Output = &Output;
  setup.DialogSeam = &Dialogs;
  setup.SongArgument = songArgument;
  setup.ProgramFolder = ProgramFolder.path();
  setup.UserFolder = UserFolder.path();
  setup.DataFolder = DataFolder.path();
  Main = std::make_unique<MainWindow>(setup);
  Main->show();
  Resize(ClientWidth, ClientHeight);
}

void WindowFixture::Resize(int clientWidth, int clientHeight) {
  const QSize extra = Main->size() - Main->centralWidget()->size();
  Main->resize(QSize(clientWidth, clientHeight) + extra);
  QApplication::processEvents();
}

void WindowFixture::Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                         QPointF at) {
  QWidget* board = Board();
  QMouseEvent event(type, at, board->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(board, &event);
}

void WindowFixture::Press(Qt::MouseButton button, QPointF at, Qt::MouseButtons alsoHeld) {
  Send(QEvent::MouseButtonPress, button, alsoHeld | button, at);
}

void WindowFixture::Move(Qt::MouseButtons held, QPointF at) {
  Send(QEvent::MouseMove, Qt::NoButton, held, at);
}

void WindowFixture::Release(Qt::MouseButton button, QPointF at, Qt::MouseButtons stillHeld) {
  Send(QEvent::MouseButtonRelease, button, stillHeld, at);
}

}  // namespace orvane::composer::test
