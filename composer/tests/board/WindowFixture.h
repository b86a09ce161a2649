#pragma once
// A real main window on the offscreen platform with a recording MIDI output, scripted dialogs
// and private program and per-user folders, plus real mouse events for its board.
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

#include "board/BoardView.h"
#include "board/BoardWidget.h"
#include "board/MainWindow.h"
#include "board/MainWindowUi.h"
#include "board/TransportControls.h"
#include "support/RecordingMidiOutput.h"
#include "tests/board/ScriptedDialogs.h"

namespace orvane::composer::test {

class WindowFixture {
 public:
  // clientWidth x clientHeight: the client area the window is given (not maximized);
  // 718 x 565 gives a board of 40 x 25 cells.
  explicit WindowFixture(const QString& songArgument = QString(), int clientWidth = 718,
                         int clientHeight = 565);

  MainWindow& Window() { return *main_; }
  Composer& Core() { return main_->Core(); }
  QWidget* Board() { return reinterpret_cast<QWidget*>(main_->Ui().MusicBox); }
  void Resize(int clientWidth, int clientHeight);
  void Recreate(const QString& songArgument = QString());

  // Real mouse events on the board, at board pixels.
  void Press(Qt::MouseButton button, QPointF at, Qt::MouseButtons alsoHeld = Qt::NoButton);
  void Move(Qt::MouseButtons held, QPointF at);
  void Release(Qt::MouseButton button, QPointF at, Qt::MouseButtons stillHeld = Qt::NoButton);
  // The board image's colour at a logical board pixel, whatever the device pixel ratio.
  QColor BoardPixel(int x, int y) {
    const qreal ratio = main_->Board().Image().devicePixelRatio();
    return main_->Board().Image().pixelColor(qRound(x * ratio), qRound(y * ratio));
  }
  QColor BoardPixel(QPoint at) { return BoardPixel(at.x(), at.y()); }
  // The centre of board cell (column, row).
  static QPointF Cell(int column, int row) { return QPointF(16 * column + 8, 16 * row + 8); }

  QTemporaryDir ProgramFolder;
  QTemporaryDir UserFolder;
  QTemporaryDir DataFolder;  // recovery files
  QTemporaryDir Files;       // for songs and exports
  RecordingMidiOutput Output;
  ScriptedDialogs Dialogs;

 private:
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at);
  std::unique_ptr<MainWindow> main_;
  int clientWidth_, clientHeight_;
};

}  // namespace orvane::composer::test
