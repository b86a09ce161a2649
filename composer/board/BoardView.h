#pragma once
// The board with its top and side bars and scroll bars: draws the Composer's view into the
// board image, turns the mouse on the board and the top bar into one core call each, and draws
// the temporary marks (the note being drawn, the rubber band, the play cursor) over a saved
// strip, repainting only their rectangle. The widgets are those of the control table.
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "board/BoardPainter.h"

namespace orvane::composer {

class BoardWheel;
class Composer;
class MainWindowUi;

class BoardView : public QObject {
  Q_OBJECT
 public:
  // painter: the image MusicBox shows; not owned.
  BoardView(Composer& core, BoardPainter& painter, const MainWindowUi& ui);
  ~BoardView() override;

  const QImage& Image() const { return painter_.Image(); }

  void RedrawBoard();
  void DrawSideBar();
  void DrawTopBar();
  // A layout in two steps around the window's own resize: first the view for the client area
  // (logical pixels) and the places of the board area, then the bars and the board.
  void BeginLayout(QSize client, qreal devicePixelRatio);
  void EndLayout();
  void SetScrollBars();        // from the Composer's view, without scrolling anything
  void ScrollToStart();        // the first page, without a board redraw of its own
  void ShowRow(int row);       // scrolls the rows so that row 0..127 is the top one, unless it
                               // is in view already
  void PressTopBar(double x);  // x from the board's left edge
  void FocusBoard();
  // Another song has come: the name label names none of its notes until the pointer moves.
  void ForgetHover();

  // The play cursor: sound_ui only says which column plays.
  void StartPlayCursor();           // the page of StartColumn on screen, no cursor yet
  void ShowPlayCursor(int column);  // play position 0..1000
  void EndPlayCursor();             // the board without the cursor once playback has ended
  int PlayCursorColumn() const { return cursor_; }  // board column, -1 none

  // The gesture on the board just ended: the song may have changed.
  std::function<void()> OnGestureEnded;

  const std::vector<bool>& SharpRows() const { return sharpRows_; }
  const std::vector<QLabel*>& TopBar() const { return topBar_; }
  bool BoardRedrawn() const { return boardRedrawn_; }  // by scrolling or layout

 private:
  void HorizontalScrolled(int value);
  void VerticalScrolled(int value);
  void Press(Qt::MouseButton button, Qt::MouseButtons held, QPointF at);
  void Move(Qt::MouseButtons held, QPointF at);
  void Release(Qt::MouseButton button, QPointF at);
  void ApplyBoardUpdate(int update);

  Composer& core_;
  BoardPainter& painter_;
  const MainWindowUi& ui_;
  std::unique_ptr<BoardWheel> wheel_;
  std::vector<bool> sharpRows_;  // per board row, grows with the view
  std::vector<QLabel*> topBar_;  // grows with the view, one per visible beat
  QRect lastMark_;               // the temporary mark on the board, for its partial repaint
  bool resizing_ = false;        // the layout runs; scroll handling does nothing
  bool boardRedrawn_ = false;
  bool suppressScrollRedraw_ = false;  // a horizontal scroll change draws no board
  int cursor_ = -1;
  bool cursorSaved_ = false;
};

}  // namespace orvane::composer
