/*
 * Builds a main window on the fixture's own output, dialogs and folders, shows it and sizes it by
 * client area. A rebuild reuses those members, so files one window left behind are there for the
 * next. Press, Move and Release differ only in the button state they give Send, which delivers
 * each event to the board before it returns.
 */
#include "tests/board/WindowFixture.h"

#include <QApplication>
#include <QTest>

namespace orvane::composer::test {

WindowFixture::WindowFixture(const QString& songArgument, int clientWidth, int clientHeight)
    : clientWidth_(clientWidth), clientHeight_(clientHeight) {
  Recreate(songArgument);
}

void WindowFixture::Recreate(const QString& songArgument) {
  // The old window is destroyed before its successor is built, so two windows never share Output,
  // Dialogs and the folders.
  main_.reset();
  WindowSetup setup;
  setup.Output = &Output;
  setup.DialogSeam = &Dialogs;
  setup.SongArgument = songArgument;
  setup.ProgramFolder = ProgramFolder.path();
  setup.UserFolder = UserFolder.path();
  setup.DataFolder = DataFolder.path();
  main_ = std::make_unique<MainWindow>(setup);
  main_->show();
  Resize(clientWidth_, clientHeight_);
}

void WindowFixture::Resize(int clientWidth, int clientHeight) {
  // The surroundings of the central widget are measured: with 40 pixels of extra height, a client
  // height of 565 asks for 605.
  const QSize extra = main_->size() - main_->centralWidget()->size();
  main_->resize(QSize(clientWidth, clientHeight) + extra);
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
