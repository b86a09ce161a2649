/*
 * Builds the composer's window, carries it through a two-stage start and passes edits, size
 * changes and closing on to the parts that handle them. The constructor creates the parts in
 * dependency order and fills the controls with start values while core_.IsLoading is set; the
 * first show then queues FinishStartUp, which shows the messages Tell has held back and opens the
 * song named at the start. Edits from the board, the transport and the editing controls meet in
 * SongEdited, which records them before it emits the signal. Size changes of the client area come
 * in through eventFilter and end in RunLayout.
 */
#include "board/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/BoardLayout.h"
#include "board/BoardView.h"
#include "board/BoardWidget.h"
#include "board/EditControls.h"
#include "board/MainWindowUi.h"
#include "board/QtDialogs.h"
#include "board/SongFileCommands.h"
#include "board/TrackPanel.h"
#include "board/TransportControls.h"
#include "board/WindowFonts.h"
#include "board/WindowTexts.h"
#include "board/recovery/RecoveryKeeper.h"
#include "files/SongOpening.h"
#include "midi/MidiOutput.h"
#include "model/Tables.h"

// The icons live in this static library, so the program must register them itself.
static void InitBoardResources() { Q_INIT_RESOURCE(board); }

namespace orvane::composer {

namespace {

QString Unquoted(const QString& argument) {
  // Only a surrounding pair comes off: "a.sng" with its quotes has 7 characters and yields the 5
  // between them. A lone quote, or a pair with nothing inside, is returned as it stands.
  if (argument.size() > 2 && argument.startsWith('"') && argument.endsWith('"'))
    return argument.mid(1, argument.size() - 2);
  return argument;
}

// A folder given in the setup wins over the standard location, so a caller can keep settings and
// recovery files apart from the user's own.
QString FolderOr(const QString& chosen, QStandardPaths::StandardLocation location) {
  return chosen.isEmpty() ? QStandardPaths::writableLocation(location) : chosen;
}

}  // namespace

// The order of creation matters: each part takes references to the parts made before it.
// MainWindowUi receives this window as its event filter while board_ is still null, which is why
// eventFilter tests board_ first.
MainWindow::MainWindow(const WindowSetup& setup) : core_(setup.Output) {
  InitBoardResources();
  setWindowTitle(kProgramTitle);
  setFont(WindowFont());
  if (setup.DialogSeam) {
    ask_ = setup.DialogSeam;
  } else {
    // ask_ is what the rest of the window uses; ownDialogs_ only holds the ownership when no
    // dialogs were handed in.
    ownDialogs_ = std::make_unique<QtDialogs>(this);
    ask_ = ownDialogs_.get();
  }
  const QString programFolder =
      setup.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : setup.ProgramFolder;
  const QString userFolder = FolderOr(setup.UserFolder, QStandardPaths::AppConfigLocation);
  settings_ = std::make_unique<SettingsFile>(QFile::encodeName(programFolder).toStdString(),
                                             QFile::encodeName(userFolder).toStdString());
  recovery_ = std::make_unique<RecoveryKeeper>(
      core_, FolderOr(setup.DataFolder, QStandardPaths::AppDataLocation));
  ui_ = std::make_unique<MainWindowUi>(*this, painter_, this);
  board_ = std::make_unique<BoardView>(core_, painter_, *ui_);
  transport_ = std::make_unique<TransportControls>(core_, *ui_, *board_);
  // The callbacks capture this; that holds because the window owns the parts and they go when it
  // does.
  edit_ = std::make_unique<EditControls>(
      core_, *ui_, *board_, *transport_, *settings_,
      EditControls::Window{[this] { SongEdited(); }, [this] { ShowSongControls(); },
                           [this](const QString& message) { Tell(message); }});
  files_ = std::make_unique<SongFileCommands>(
      core_, *ask_, *recovery_, *ui_, *board_,
      SongFileCommands::Window{[this] { ShowReplacedSong(); }, [this] { SongSaved(); },
                               [this] { ShowCaption(); },
                               [this](const QString& message) { Tell(message); }});
  // The handlers are connected before StartUp, so changes it makes to the controls already find
  // their receivers.
  ConnectUndoItems();
  ConnectHandlers();
  StartUp(setup.SongArgument);
  // Restored, the window shows the board of the start values (40 x 25 cells) in the middle of
  // the screen; the program opens it maximized.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The arguments count from 0, so 39 and 24 stand for 40 columns and 25 rows. The menu bar's
    // height is added because it lies outside the client area.
    resize(sizeHint().expandedTo(
        QSize(BoardWidth(39) + kClientWidthAroundBoard,
              BoardHeight(24) + kClientHeightAroundBoard + menuBar()->sizeHint().height())));
    move(screen->availableGeometry().center() - rect().center());
  }
}

// Defined here, where the part classes are complete; the header only declares them, and unique_ptr
// needs the full type to delete its object.
MainWindow::~MainWindow() = default;

void MainWindow::SetPlaybackControls(PlaybackControls* controls) {
  transport_->SetPlaybackControls(controls);
}

void MainWindow::ConnectHandlers() {
  board_->OnGestureEnded = [this] { SongEdited(); };
  transport_->OnSongEdited = [this] { SongEdited(); };
  transport_->OnLockChanged = [this] { ShowUndoItems(); };
  // Exit goes through close(), so it meets the same question and clean-up in closeEvent as the
  // window's close button.
  connect(ui_->mExit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::StartUp(const QString& songArgument) {
  const MainWindowUi& ui = *ui_;
  core_.IsLoading = true;
  ui.Device[0]->setText(QStringLiteral("MIDI Mapper"));
  ui.Device[0]->setVisible(true);
  ui.Device[0]->setEnabled(true);
  if (core_.Output) {
    const std::vector<std::string> names = core_.Output->ListDevices();
    // Entry 0 is the mapper, so device d takes entry d + 1. With entries 0 to 10 there is room for
    // ten names; further devices get no entry.
    for (size_t d = 0; d < names.size() && d + 1 < ui.Device.size(); ++d) {
      ui.Device[d + 1]->setText(QString::fromStdString(names[d]));
      ui.Device[d + 1]->setVisible(true);
      ui.Device[d + 1]->setEnabled(true);
    }
  }
  edit_->ChooseDeviceEntry(0);
  core_.CurrentChannel = 0;
  core_.NoteVelocity = 127;
  ClearSong(core_);
  {
    // Adding the first item to an empty box already changes its current index. With the signals
    // blocked, the instrument is chosen just once, by the InstrumentChosen call after the block.
    const QSignalBlocker blocker(ui.Combo1);
    for (const std::string& entry : InstrumentList())
      ui.Combo1->addItem(QString::fromStdString(entry));
    ui.Combo1->setCurrentIndex(0);
  }
  edit_->InstrumentChosen(0);
  // The tempo bar got its value before transport_ existed, so no signal reached it; the handler is
  // called by hand with the bar's present value, 120.
  transport_->TempoChanged(ui.HScroll2->value());
  ui.Tracks->Show(core_.EditTrack, core_.TrackVisible);
  edit_->ShowTool();
  // The settings are read after the start values, so what they set in core_ is not overwritten by
  // them. A failure does not stop the start: its message waits in startUpMessages_.
  if (const FileResult loaded = settings_->Load(core_); !loaded.Ok) ShowFailure(loaded);
  edit_->ShowAlphaBlending();
  board_->DrawSideBar();
  board_->DrawTopBar();
  board_->RedrawBoard();

  // The questions and messages of the start wait until the window is on screen, so that their
  // boxes stand over it (showEvent).
  startUpSong_ = songArgument;
  core_.IsLoading = false;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window can be shown many times, but the start is finished once. startUpQueued_ covers the
  // time between queuing the call and its run, startUpFinished_ the time after.
  if (startUpFinished_ || startUpQueued_) return;
  // After the show has been handled, so that the boxes are centred over the window in place.
  startUpQueued_ = true;
  QMetaObject::invokeMethod(this, &MainWindow::FinishStartUp, Qt::QueuedConnection);
}

void MainWindow::FinishStartUp() {
  if (startUpFinished_) return;
  // Set before anything else, so that a failure while the named song is opened is shown at once by
  // Tell instead of joining a list that has already been emptied.
  startUpFinished_ = true;
  core_.IsLoading = true;
  for (const QString& message : std::exchange(startUpMessages_, {})) ask_->ShowMessage(message);
  // Left-over songs come first; the song named at the start is opened after any restore.
  OfferLeftOverSongs();
  // A name that is empty or has no file behind it is passed over without a message.
  const QString path = Unquoted(startUpSong_);
  if (!path.isEmpty() && SongFileExists(QFile::encodeName(path).toStdString()))
    files_->OpenMusicFile(QFile::encodeName(path).toStdString());
  core_.IsLoading = false;
}

void MainWindow::Tell(const QString& message) {
  if (startUpFinished_)
    ask_->ShowMessage(message);
  else
    startUpMessages_ << message;
}

void MainWindow::ShowFailure(const FileResult& result) {
  Tell(QString::fromStdString(result.Message));
}

// Runs in two halves around the snap: BeginLayout takes the client size, the window then shrinks
// or grows to the board size core_ reports, and EndLayout finishes. If the client is 1003 wide and
// the board with its surroundings needs 1000, the window loses 3. Maximized and full-screen
// windows keep their size.
void MainWindow::RunLayout() {
  // A hidden window has no size of its own yet; showing it lays it out.
  if (isMinimized() || !isVisible()) return;
  const QSize client = centralWidget()->size();
  board_->BeginLayout(client, devicePixelRatioF());
  if (!isMaximized() && !isFullScreen() && !snappingSize_) {
    // The window closes in on the board, so no strip of unused client area is left.
    const QSize snapped(core_.BoardWidth() + kClientWidthAroundBoard,
                        core_.BoardHeight() + kClientHeightAroundBoard);
    if (snapped != client) {
      // The resize can come back here through eventFilter. The flag lets that inner call lay out
      // the new size without snapping again, which could otherwise recurse.
      snappingSize_ = true;
      resize(size() + (snapped - client));
      snappingSize_ = false;
    }
  }
  board_->EndLayout();
}

// Returning true swallows an event, false lets the watched widget have it too.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The control table is still being built.
  if (!board_) return QMainWindow::eventFilter(watched, event);
  if (watched == ui_->ClientArea && event->type() == QEvent::Resize) {
    RunLayout();
    return false;
  }
  // Qt sends a double-click event in place of the second press, so both count as a press here;
  // otherwise the second of two quick clicks would be lost.
  if (watched == ui_->TopBarOverlay &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    board_->PressTopBar(static_cast<QMouseEvent*>(event)->position().x());
    return true;
  }
  // Applies only to widgets that were given this filter; the hide boxes were not and so keep the
  // keyboard focus.
  if (event->type() == QEvent::FocusIn && watched != ui_->MusicBox &&
      qobject_cast<QAbstractButton*>(watched)) {
    board_->FocusBoard();
    return false;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimizing needs no layout. Only a change from maximized or full screen to neither queues
  // PlaceRestored; going from maximized to full screen does not.
  if (event->type() != QEvent::WindowStateChange || isMinimized()) return;
  RunLayout();
  constexpr Qt::WindowStates kScreenFilling = Qt::WindowMaximized | Qt::WindowFullScreen;
  const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  // The client area may still have the screen's size here, and the layout has just snapped the
  // window to it; the window system restores its own geometry after this event.
  if ((before & kScreenFilling) && !(windowState() & kScreenFilling))
    QMetaObject::invokeMethod(this, &MainWindow::PlaceRestored, Qt::QueuedConnection);
}

void MainWindow::PlaceRestored() {
  // The call was queued, so the window may have changed state again in the meantime.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  const QScreen* shownOn = screen();
  if (!shownOn) return;
  const QRect free = shownOn->availableGeometry();
  const QSize border = frameGeometry().size() - size();
  const QSize aroundClient = size() - centralWidget()->size();  // menu bar, status line
  // The board of the start values (40 x 25 cells), or as much of it as the screen holds.
  const QSize wanted(BoardWidth(39) + kClientWidthAroundBoard,
                     BoardHeight(24) + kClientHeightAroundBoard);
  // The frame's border is taken off the free area first, because resize() sets the size without
  // the frame.
  resize((wanted + aroundClient).boundedTo(free.size() - border));
  const QSize outer = size() + border;
  // With 1920 x 1040 free and an outer size of 1000 x 800, the window moves 460 right and 120
  // down. The lower bound of 0 keeps the top left corner on the screen when the window cannot
  // shrink enough.
  move(free.x() + std::max(0, (free.width() - outer.width()) / 2),
       free.y() + std::max(0, (free.height() - outer.height()) / 2));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The question comes before any shutdown, so that a refused close leaves playback and the MIDI
  // output running.
  if (!files_->SongMayGo()) {
    event->ignore();
    return;
  }
  // The transport ends while the output is still open; closing the output first would leave it
  // nothing to send to.
  transport_->EndNow();
  if (core_.Output) core_.Output->Close();
  recovery_->Flush();
  event->accept();
}

void MainWindow::SongEdited() {
  // Recorded first, so that receivers of the signal find the undo and recovery state already up to
  // date.
  RecordSongEdit();
  emit songEdited();
}

void MainWindow::ShowSongControls() {
  edit_->ShowSongControls();
  ShowCaption();
}

void MainWindow::ShowCaption() { setWindowTitle(QString::fromStdString(core_.WindowCaption())); }

// Brings the whole window in line with a song that has just taken the place of another. The hover
// is dropped because it belongs to the old view, and the board is redrawn last, after the
// controls, bars and signal receivers have caught up.
void MainWindow::ShowReplacedSong() {
  ShowSongControls();
  board_->SetScrollBars();
  board_->DrawTopBar();
  board_->ForgetHover();
  ShowUndoItems();
  emit songEdited();
  board_->RedrawBoard();
}

}  // namespace orvane::composer
