/*
 * Joins the scroll bars and the board widget's callbacks to the Composer and paints its answers
 * into the board image. A press, drag or release becomes a core call, and ApplyBoardUpdate turns
 * the result into a full redraw or a mark drawn over restored pixels. While resizing_ is set, both
 * scroll handlers do nothing; suppressScrollRedraw_ only spares the horizontal one its board
 * redraw. BeginLayout must come before EndLayout, and StartPlayCursor before the first
 * ShowPlayCursor.
 */
#include "board/BoardView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/BoardLayout.h"
#include "board/BoardWheel.h"
#include "board/BoardWidget.h"
#include "board/MainWindowUi.h"
#include "board/SideBar.h"
#include "core/Composer.h"
#include "model/Tables.h"

namespace orvane::composer {

namespace {

// Qt counts a pressed button among the held ones, so it is masked out before looking for others. A
// left press while the right button is down leaves the right one in others and gives kOther.
BoardButton ButtonOf(Qt::MouseButton button, Qt::MouseButtons held) {
  // Several buttons at once count as neither left nor right.
  const Qt::MouseButtons others = held & ~Qt::MouseButtons(button);
  if (others) return BoardButton::kOther;
  if (button == Qt::LeftButton) return BoardButton::kLeft;
  if (button == Qt::RightButton) return BoardButton::kRight;
  return BoardButton::kOther;
}

}  // namespace

BoardView::BoardView(Composer& core, BoardPainter& painter, const MainWindowUi& ui)
    : core_(core), painter_(painter), ui_(ui) {
  connect(ui_.HScroll1, &QScrollBar::valueChanged, this, &BoardView::HorizontalScrolled);
  connect(ui_.VScroll1, &QScrollBar::valueChanged, this, &BoardView::VerticalScrolled);
  BoardWidget* board = ui_.MusicBox;
  board->OnPress = [this](Qt::MouseButton b, Qt::MouseButtons held, QPointF at) {
    Press(b, held, at);
  };
  board->OnMove = [this](Qt::MouseButtons held, QPointF at) { Move(held, at); };
  board->OnRelease = [this](Qt::MouseButton b, Qt::MouseButtons, QPointF at) { Release(b, at); };
  wheel_ = std::make_unique<BoardWheel>(ui_.VScroll1, ui_.HScroll1);
  board->OnWheel = [this](QPoint delta, Qt::KeyboardModifiers keys) { wheel_->Turn(delta, keys); };
}

// The callbacks are plain function objects holding this, so they must be emptied by hand; Qt
// itself drops the scroll bar connections. MusicBox must therefore still exist when the view goes.
BoardView::~BoardView() {
  BoardWidget* board = ui_.MusicBox;
  board->OnPress = nullptr;
  board->OnMove = nullptr;
  board->OnRelease = nullptr;
  board->OnWheel = nullptr;
}

void BoardView::RedrawBoard() {
  painter_.RedrawBoard(core_, sharpRows_);
  lastMark_ = QRect();
  ui_.MusicBox->update();
}

// Also refreshes sharpRows_, which RedrawBoard hands to the painter, so after the rows move this
// has to run before the board is redrawn.
void BoardView::DrawSideBar() {
  sharpRows_ = core_.SharpRowsInView();
  QStringList names;
  for (int r = 0; r <= core_.LastViewRow; ++r) {
    const int row = core_.TopRow + r;
    if (row < 0 || row >= kRowCount) break;
    names << QString::fromStdString(NoteNames()[row]);
  }
  ui_.SideBarView->SetNames(names);
}

void BoardView::DrawTopBar() {
  size_t k = 0;
  // Only columns divisible by four get a label. With ScrollColumn 6 the first is column 8: it
  // stands two cells past the 40 pixel offset and reads 2.
  for (int c = core_.ScrollColumn; c <= core_.ScrollColumn + core_.LastViewColumn; ++c) {
    if (c % 4 != 0) continue;
    if (k == topBar_.size()) {
      auto* label = new QLabel(ui_.ClientArea);
      label->setAutoFillBackground(true);
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, Qt::black);
      palette.setColor(QPalette::WindowText, Qt::white);
      label->setPalette(palette);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      topBar_.push_back(label);
    }
    QLabel* label = topBar_[k++];
    label->setGeometry(kCellSize * (c - core_.ScrollColumn) + 40, 120, 33, 17);
    label->setText(QString::number(c / 4));
    label->show();
    label->raise();
  }
  for (; k < topBar_.size(); ++k) topBar_[k]->hide();
  ui_.TopBarOverlay->raise();
}

void BoardView::BeginLayout(QSize client, qreal devicePixelRatio) {
  resizing_ = true;
  // Comes first because the painter's size and the places below are taken from the view it lays
  // out.
  core_.LayOutView(client.width(), client.height());
  painter_.Resize(core_.LastViewColumn, core_.LastViewRow, devicePixelRatio);
  const BoardLayout places = BoardLayoutFor(core_.BoardWidth(), core_.BoardHeight());
  ui_.Shape3->setGeometry(places.Shape3);
  ui_.Shape2->setGeometry(places.Shape2);
  ui_.TopBarOverlay->setGeometry(places.TopBarOverlay);
  ui_.SideBarView->setGeometry(places.SideBar);
  ui_.Shape1->setGeometry(places.Shape1);
  ui_.MusicBox->setGeometry(places.MusicBox);
  ui_.VScroll1->setGeometry(places.VScroll1);
  ui_.HScroll1->setGeometry(places.HScroll1);
  ui_.Shape1->lower();
  SetScrollBars();
}

void BoardView::EndLayout() {
  DrawSideBar();
  DrawTopBar();
  // Resize lost the strip saved under the play cursor; this keeps ShowPlayCursor from putting it
  // back.
  boardRedrawn_ = true;
  RedrawBoard();
  resizing_ = false;
  FocusBoard();
}

// setRange and setValue can both emit valueChanged, and a half-set bar must not scroll the
// Composer. The old flag is put back rather than cleared, since BeginLayout needs resizing_ to
// stay true after this call.
void BoardView::SetScrollBars() {
  const bool resizing = std::exchange(resizing_, true);
  for (auto [bar, setting] : {std::pair{ui_.HScroll1, core_.HorizontalScrollBar()},
                              std::pair{ui_.VScroll1, core_.VerticalScrollBar()}}) {
    bar->setRange(setting.Minimum, setting.Maximum);
    bar->setPageStep(setting.PageStep);
    bar->setSingleStep(setting.SingleStep);
    bar->setValue(setting.Value);
  }
  resizing_ = resizing;
}

void BoardView::ScrollToStart() {
  suppressScrollRedraw_ = true;
  ui_.HScroll1->setValue(ui_.HScroll1->minimum());
  suppressScrollRedraw_ = false;
}

void BoardView::ShowRow(int row) {
  // The bar's value lies HalfViewRows below the top row: with HalfViewRows 10, row 40 needs the
  // value 50. A negative row is ignored.
  if (row < 0 || (row >= core_.TopRow && row <= core_.ViewEndRow)) return;
  // The bar's handler scrolls the rows and redraws.
  ui_.VScroll1->setValue(row + core_.HalfViewRows);
}

void BoardView::HorizontalScrolled(int value) {
  if (resizing_) return;
  core_.ScrollColumnsTo(value);
  DrawTopBar();
  if (!suppressScrollRedraw_) RedrawBoard();
  // Set even when the redraw was suppressed, because the strip under the play cursor shows the old
  // columns either way.
  boardRedrawn_ = true;
}

void BoardView::VerticalScrolled(int value) {
  if (resizing_) return;
  core_.ScrollRowsTo(value);
  DrawSideBar();
  RedrawBoard();
  boardRedrawn_ = true;
}

void BoardView::PressTopBar(double x) {
  if (core_.PressTopBar(x)) RedrawBoard();
}

void BoardView::FocusBoard() { ui_.MusicBox->setFocus(Qt::OtherFocusReason); }

void BoardView::ForgetHover() {
  core_.LastHoverColumn = -1;
  ui_.InstLabel->clear();
}

void BoardView::Press(Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
  ApplyBoardUpdate(static_cast<int>(core_.PressBoard(ButtonOf(button, held), at.x(), at.y())));
}

void BoardView::Move(Qt::MouseButtons held, QPointF at) {
  if (held == Qt::NoButton) {
    // A gesture still open with every button up lost its release (another program took the
    // mouse meanwhile): it ends here without changing the song, and its notes stop.
    if (core_.MouseIsDown) ApplyBoardUpdate(static_cast<int>(core_.CancelGesture()));
    std::string label;
    if (core_.HoverOverBoard(at.x(), label)) ui_.InstLabel->setText(QString::fromStdString(label));
    return;
  }
  ApplyBoardUpdate(static_cast<int>(core_.DragOnBoard(at.x())));
}

void BoardView::Release(Qt::MouseButton button, QPointF at) {
  // Read before ReleaseBoard, which can close the gesture; OnGestureEnded runs only if this very
  // release did so, once its update has been applied.
  const bool gestureOpen = core_.MouseIsDown;
  // The released button alone says whether the gesture ends: a draw begun with the left button
  // and released while the right one is still down must end here, or its notes would sound on.
  ApplyBoardUpdate(
      static_cast<int>(core_.ReleaseBoard(ButtonOf(button, Qt::NoButton), at.x(), at.y())));
  if (gestureOpen && !core_.MouseIsDown && OnGestureEnded) OnGestureEnded();
}

void BoardView::ApplyBoardUpdate(int update) {
  QRect mark;
  switch (static_cast<BoardUpdate>(update)) {
    case BoardUpdate::kNothing:
      return;
    case BoardUpdate::kRedrawBoard:
      RedrawBoard();
      return;
    case BoardUpdate::kStartNoteFrame:
      // The row is saved before the first mark touches it; kMoveNoteFrame puts this copy back each
      // time, so frames do not pile up.
      painter_.GetRow(core_.PressRow);
      mark =
          painter_.DrawPressedCell(core_.AnchorColumn, core_.PressRow, TrackColor(core_.EditTrack));
      break;
    case BoardUpdate::kMoveNoteFrame:
      painter_.PutRow(core_.PressRow);
      mark = painter_.DrawNoteFrame(core_.AnchorColumn, core_.DragColumn, core_.PressRow,
                                    TrackColor(core_.EditTrack));
      break;
    case BoardUpdate::kStartRubberBand:
      // The box is saved from a freshly drawn board, so restoring it during the drag brings back
      // no older mark.
      RedrawBoard();
      painter_.GetBox();
      mark = painter_.DrawSelectionBand(core_.AnchorColumn, core_.DragColumn);
      break;
    case BoardUpdate::kMoveRubberBand:
      painter_.PutBox();
      mark = painter_.DrawSelectionBand(core_.AnchorColumn, core_.DragColumn);
      break;
  }
  // Only what the old and the new mark cover changes on screen.
  ui_.MusicBox->update(mark.united(lastMark_));
  // Kept so that the next update also covers what this mark leaves free: when a frame over columns
  // 3..9 shrinks to 3..5, the united rectangle still repaints 6..9.
  lastMark_ = mark;
}

void BoardView::StartPlayCursor() {
  if (core_.ShowPageAt(core_.StartColumn))
    ui_.HScroll1->setValue(core_.HorizontalScrollBar().Value);
  cursorSaved_ = false;
  cursor_ = -1;
  boardRedrawn_ = false;
  RedrawBoard();
}

void BoardView::ShowPlayCursor(int column) {
  QRect touched;
  // After a scroll or resize redraw the saved strip is stale and is not put back.
  if (cursor_ >= 0 && cursor_ < core_.LastViewColumn && cursorSaved_ && !boardRedrawn_) {
    painter_.PutColumn(cursor_);
    touched = painter_.ColumnRect(cursor_);
  } else {
    cursorSaved_ = true;
  }
  boardRedrawn_ = false;
  const PageTurn turn = core_.TurnPageFor(column);
  if (turn.Turned) {
    // The handler moves the columns and the top bar, while the board is drawn once, below, whether
    // or not the bar's value changed.
    suppressScrollRedraw_ = true;
    ui_.HScroll1->setValue(core_.HorizontalScrollBar().Value);
    suppressScrollRedraw_ = false;
    RedrawBoard();
    // The handler set this again, but the strip saved below comes from the new page; left true,
    // the next step would not put it back and the old cursor would stay on the board.
    boardRedrawn_ = false;
  }
  cursor_ = turn.CursorColumn;
  if (cursor_ >= 0) {
    // Saved before the cursor is drawn, so the strip holds the column without it.
    painter_.GetColumn(cursor_);
    touched = touched.united(painter_.DrawPlayCursor(cursor_, core_.UseAlphaBlending));
  }
  if (!touched.isEmpty()) ui_.MusicBox->update(touched);
}

void BoardView::EndPlayCursor() {
  cursor_ = -1;
  cursorSaved_ = false;
  if (!core_.IsPlaying) RedrawBoard();  // removes the cursor
}

}  // namespace orvane::composer
