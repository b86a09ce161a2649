#include "board/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QWindow>

#include "board/BoardGeometry.h"
#include "board/BoardLayout.h"
#include "board/BoardWheel.h"
#include "board/BoardWidget.h"
#include "board/ControlPlaces.h"
#include "board/QtDialogs.h"
#include "board/SideBar.h"
#include "board/SilentPlayback.h"
#include "board/TrackPanel.h"
#include "board/WindowFonts.h"
#include "board/WindowTexts.h"
#include "board/recovery/RecoveryKeeper.h"
#include "midi/MidiOutput.h"
#include "model/Tables.h"

// The icons live in this static library, so the program must register them itself.
static void InitBoardResources() { Q_INIT_RESOURCE(board); }

namespace orvane::composer {

namespace {

constexpr int kDeviceEntries = 11;
const QColor kHeaderBack(64, 64, 64);

QLabel* HeaderLabel(QWidget* parent, const QString& text, QRect place) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, kHeaderBack);
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  return label;
}

QFrame* Frame(QWidget* parent, QRect place) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setGeometry(place);
  return frame;
}

// Rendered here rather than through the SVG icon plugin, whose lookup costs the start-up time.
QIcon SvgIcon(const QString& path) {
  QSvgRenderer renderer(path);
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

QToolButton* PictureButton(QWidget* parent, const QString& icon, const QString& tip, QRect place,
                           const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(SvgIcon(QStringLiteral(":/board/icons/%1.svg").arg(icon)));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(tip);
  button->setGeometry(place);
  button->setAutoRaise(false);
  return button;
}

QWidget* BlackShape(QWidget* parent, bool filled) {
  auto* shape = new QFrame(parent);
  if (!filled) {
    shape->setFrameShape(QFrame::Box);
    shape->setLineWidth(1);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    shape->setPalette(palette);
  }
  shape->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (filled) {
    shape->setAutoFillBackground(true);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, Qt::black);
    shape->setPalette(palette);
  }
  return shape;
}

BoardButton ButtonOf(Qt::MouseButton button, Qt::MouseButtons held) {
  // Several buttons at once count as neither left nor right.
  const Qt::MouseButtons others = held & ~Qt::MouseButtons(button);
  if (others) return BoardButton::kOther;
  if (button == Qt::LeftButton) return BoardButton::kLeft;
  if (button == Qt::RightButton) return BoardButton::kRight;
  return BoardButton::kOther;
}

}  // namespace

MainWindow::MainWindow(const WindowSetup& setup) : Core(setup.Output) {
  InitBoardResources();
  setWindowTitle(kProgramTitle);
  setFont(WindowFont());
  if (setup.DialogSeam) {
    Ask = setup.DialogSeam;
  } else {
    OwnDialogs = std::make_unique<QtDialogs>(this);
    Ask = OwnDialogs.get();
  }
  OwnPlayback = std::make_unique<SilentPlayback>([this] { PlaybackFinished(); });
  Playback = OwnPlayback.get();
  const QString programFolder =
      setup.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : setup.ProgramFolder;
  const QString userFolder =
      setup.UserFolder.isEmpty()
          ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
          : setup.UserFolder;
  Settings = std::make_unique<SettingsFile>(QFile::encodeName(programFolder).toStdString(),
                                            QFile::encodeName(userFolder).toStdString());
  Recovery = std::make_unique<RecoveryKeeper>(
      Core, setup.DataFolder.isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                : setup.DataFolder);
  BuildControls();
  BuildMenus();
  ConnectHandlers();
  StartUp(setup.SongArgument);
  // Restored, the window shows the board of the start values (40 x 25 cells) in the middle of
  // the screen; the program opens it maximized.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    resize(sizeHint().expandedTo(
        QSize(BoardWidth(39) + kClientWidthAroundBoard,
              BoardHeight(24) + kClientHeightAroundBoard + menuBar()->sizeHint().height())));
    move(screen->availableGeometry().center() - rect().center());
  }
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setMinimumSize(kMinimumClientWidth, kMinimumClientHeight);
  client->installEventFilter(this);
  setCentralWidget(client);

  Label6 = HeaderLabel(client, QStringLiteral("Functions"), places::Label6);
  FunctionsFrame = Frame(client, places::FunctionsFrame);
  const QString toolIcons[3] = {"draw", "start", "select"};
  const QString toolTips[3] = {"Draw Mode", "Start/Insertion Position", "Select Area"};
  auto* tools = new QButtonGroup(FunctionsFrame);
  for (int i = 0; i < 3; ++i) {
    FunctionBut[i] = PictureButton(FunctionsFrame, toolIcons[i], toolTips[i],
                                   QRect(places::FunctionButLeft[i], 0, 25, 25), "FunctionBut");
    FunctionBut[i]->setCheckable(true);
    tools->addButton(FunctionBut[i], i);
  }
  FunctionBut[0]->setChecked(true);
  CopyBut = PictureButton(FunctionsFrame, "copy", "Copy Selection",
                          QRect(places::CopyButLeft, 0, 25, 25), "CopyBut");
  CutBut = PictureButton(FunctionsFrame, "cut", "Cut Selection",
                         QRect(places::CutButLeft, 0, 25, 25), "CutBut");
  PasteBut = PictureButton(FunctionsFrame, "paste", "Paste (Overwrite)",
                           QRect(places::PasteButLeft, 0, 25, 25), "PasteBut");
  PasteIntoBut = PictureButton(FunctionsFrame, "pasteinsert", "Paste (Insert)",
                               QRect(places::PasteIntoButLeft, 0, 25, 25), "PasteIntoBut");
  InsertColumnBut = PictureButton(FunctionsFrame, "insertspace", "Insert Space",
                                  QRect(places::InsertColumnButLeft, 0, 25, 25), "InsertColumnBut");

  Label1 = HeaderLabel(client, QStringLiteral("Tempo"), places::Label1);
  HScroll2 = new QScrollBar(Qt::Horizontal, client);
  HScroll2->setGeometry(places::HScroll2);
  HScroll2->setRange(20, 300);
  HScroll2->setSingleStep(1);
  HScroll2->setPageStep(10);
  HScroll2->setValue(120);
  TempoLabel = new QLabel(client);
  TempoLabel->setGeometry(places::TempoLabel);
  TempoLabel->setAlignment(Qt::AlignCenter);

  RewindBut = PictureButton(client, "rewind", "Return to Start", places::RewindBut, "RewindBut");
  PlayAndStop[0] = PictureButton(client, "play", "Play", places::PlayAndStop[0], "PlayAndStop");
  PlayAndStop[1] = PictureButton(client, "stop", "Stop", places::PlayAndStop[1], "PlayAndStop");
  auto* playGroup = new QButtonGroup(client);
  for (int i = 0; i < 2; ++i) {
    PlayAndStop[i]->setCheckable(true);
    playGroup->addButton(PlayAndStop[i], i);
  }
  PlayAndStop[1]->setChecked(true);

  Label4 = HeaderLabel(client, QStringLiteral("Instruments"), places::Label4);
  Combo1 = new QComboBox(client);
  Combo1->setGeometry(places::Combo1);
  Combo1->setMaxVisibleItems(20);
  InstLabel = new QLabel(client);
  InstLabel->setGeometry(places::InstLabel);

  Label2 = HeaderLabel(client, QStringLiteral("Edit Track"), places::Label2);
  EditTrackFrame = Frame(client, places::EditTrackFrame);
  Label3 = HeaderLabel(client, QStringLiteral("Hide Tracks"), places::Label3);
  MuteTrackFrame = Frame(client, places::MuteTrackFrame);
  Tracks = std::make_unique<TrackPanel>(EditTrackFrame, MuteTrackFrame, TrackButtonFont());

  Label5 = HeaderLabel(client, QStringLiteral("Transpose"), places::Label5);
  TransposeFrame = Frame(client, places::TransposeFrame);
  TransposeBut[0] = PictureButton(TransposeFrame, "transposedown", "Move All Notes Down One",
                                  QRect(places::TransposeButLeft[0], 0, 25, 25), "TransposeBut");
  TransposeBut[1] = PictureButton(TransposeFrame, "transposeup", "Move All Notes Up One",
                                  QRect(places::TransposeButLeft[1], 0, 25, 25), "TransposeBut");

  // The board area: frame and black bars first, so that the board and bars lie above them.
  Shape1 = BlackShape(client, false);
  Shape2 = BlackShape(client, true);
  Shape3 = BlackShape(client, true);
  SideBarView = new SideBar(client);
  SideBarView->setFont(SideBarFont());
  MusicBox = new BoardWidget(Painter, client);
  MusicBox->setObjectName(QStringLiteral("MusicBox"));
  TopBarOverlay = new QWidget(client);
  TopBarOverlay->setObjectName(QStringLiteral("TopBarOverlay"));
  TopBarOverlay->installEventFilter(this);
  VScroll1 = new QScrollBar(Qt::Vertical, client);
  HScroll1 = new QScrollBar(Qt::Horizontal, client);
  HScroll1->setRange(20, 980);
  HScroll1->setPageStep(40);
  HScroll1->setValue(20);
  VScroll1->setRange(12, 115);
  VScroll1->setPageStep(25);
  VScroll1->setValue(12);

  // Buttons hand the keyboard straight back to the board; the hide boxes keep it until clicked.
  for (QToolButton* button : {FunctionBut[0], FunctionBut[1], FunctionBut[2], CopyBut, CutBut,
                              PasteBut, PasteIntoBut, InsertColumnBut, RewindBut, PlayAndStop[0],
                              PlayAndStop[1], TransposeBut[0], TransposeBut[1]})
    button->installEventFilter(this);
  for (QPushButton* button : Tracks->TrackSel) button->installEventFilter(this);
}

void MainWindow::BuildMenus() {
  mFile = menuBar()->addMenu(QStringLiteral("File"));
  mNew = mFile->addAction(QStringLiteral("New"));
  mNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  mOpen = mFile->addAction(QStringLiteral("Open"));
  mOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mSave = mFile->addAction(QStringLiteral("Save"));
  mSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mSaveAs = mFile->addAction(QStringLiteral("Save as..."));
  mExporttoMidi = mFile->addAction(QStringLiteral("Export to Midi"));
  mExporttoMidi->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  mExit = mFile->addAction(QStringLiteral("Exit"));
  mExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

  midi_devices = menuBar()->addMenu(QStringLiteral("Midi Device"));
  auto* devices = new QActionGroup(midi_devices);
  for (int i = 0; i < kDeviceEntries; ++i) {
    Device[i] = midi_devices->addAction(QString());
    Device[i]->setCheckable(true);
    devices->addAction(Device[i]);
    Device[i]->setVisible(i == 0);
    Device[i]->setEnabled(i == 0);
  }

  mOptions = menuBar()->addMenu(QStringLiteral("Options"));
  mUseAlphaBlending = mOptions->addAction(QStringLiteral("Use Alpha Blending"));
  mUseAlphaBlending->setCheckable(true);

  mExtra = menuBar()->addMenu(QStringLiteral("Extra"));
  mReverseNotes = mExtra->addAction(QStringLiteral("Reverse Notes"));
  mFlipNotes = mExtra->addAction(QStringLiteral("Flip Notes"));
  BuildUndoItems();
}

void MainWindow::ConnectHandlers() {
  for (int i = 0; i < 3; ++i)
    connect(FunctionBut[i], &QToolButton::clicked, this, [this, i] { ChooseTool(i); });
  connect(CopyBut, &QToolButton::clicked, this,
          [this] { RunCommand(&Composer::CopySelection, false); });
  connect(CutBut, &QToolButton::clicked, this,
          [this] { RunCommand(&Composer::CutSelection, true); });
  connect(PasteBut, &QToolButton::clicked, this,
          [this] { RunCommand(&Composer::PasteOverwrite, true); });
  connect(PasteIntoBut, &QToolButton::clicked, this,
          [this] { RunCommand(&Composer::PasteInsert, true); });
  connect(InsertColumnBut, &QToolButton::clicked, this,
          [this] { RunCommand(&Composer::InsertOneColumn, true); });
  for (int i = 0; i < 2; ++i)
    connect(TransposeBut[i], &QToolButton::clicked, this, [this, i] {
      FocusBoard();
      Core.Transpose(i);
      SongEdited();
      RedrawBoard();
    });
  connect(HScroll2, &QScrollBar::valueChanged, this, &MainWindow::TempoChanged);
  connect(HScroll2, &QScrollBar::sliderReleased, this, &MainWindow::SongEdited);
  connect(Combo1, &QComboBox::currentIndexChanged, this, &MainWindow::InstrumentChosen);
  // Left with the keyboard, the box would turn arrow keys into instrument changes of the edit
  // track and its selected notes. Queued: the box's list closes only after announcing the choice.
  connect(Combo1, &QComboBox::activated, this, &MainWindow::FocusBoard, Qt::QueuedConnection);
  connect(RewindBut, &QToolButton::clicked, this, &MainWindow::RewindClicked);
  connect(PlayAndStop[0], &QToolButton::clicked, this, &MainWindow::PlayClicked);
  connect(PlayAndStop[1], &QToolButton::clicked, this, &MainWindow::StopClicked);
  connect(HScroll1, &QScrollBar::valueChanged, this, &MainWindow::HorizontalScrolled);
  connect(VScroll1, &QScrollBar::valueChanged, this, &MainWindow::VerticalScrolled);
  Tracks->OnEditTrackClicked = [this](int t) { EditTrackClicked(t); };
  Tracks->OnHideClicked = [this](int t) { HideClicked(t); };
  MusicBox->OnPress = [this](Qt::MouseButton b, Qt::MouseButtons held, QPointF at) {
    BoardPress(b, held, at);
  };
  MusicBox->OnMove = [this](Qt::MouseButtons held, QPointF at) { BoardMove(held, at); };
  MusicBox->OnRelease = [this](Qt::MouseButton b, Qt::MouseButtons held, QPointF at) {
    BoardRelease(b, held, at);
  };
  Wheel = std::make_unique<BoardWheel>(VScroll1, HScroll1);
  MusicBox->OnWheel = [this](QPoint delta, Qt::KeyboardModifiers keys) {
    Wheel->Turn(delta, keys);
  };

  connect(mNew, &QAction::triggered, this, &MainWindow::NewSongClicked);
  connect(mOpen, &QAction::triggered, this, &MainWindow::OpenClicked);
  connect(mSave, &QAction::triggered, this, &MainWindow::SaveClicked);
  connect(mSaveAs, &QAction::triggered, this, &MainWindow::SaveAsClicked);
  connect(mExporttoMidi, &QAction::triggered, this, &MainWindow::ExportClicked);
  connect(mExit, &QAction::triggered, this, &QWidget::close);
  for (int i = 0; i < kDeviceEntries; ++i)
    connect(Device[i], &QAction::triggered, this, [this, i] { ChooseDeviceEntry(i); });
  connect(mUseAlphaBlending, &QAction::triggered, this, &MainWindow::AlphaBlendingClicked);
  connect(mReverseNotes, &QAction::triggered, this,
          [this] { RunCommand(&Composer::ReverseNotes, true); });
  connect(mFlipNotes, &QAction::triggered, this,
          [this] { RunCommand(&Composer::FlipNotes, true); });
}

void MainWindow::StartUp(const QString& songArgument) {
  Core.IsLoading = true;
  Device[0]->setText(QStringLiteral("MIDI Mapper"));
  Device[0]->setVisible(true);
  Device[0]->setEnabled(true);
  if (Core.Output) {
    const std::vector<std::string> names = Core.Output->ListDevices();
    for (size_t d = 0; d < names.size() && d + 1 < Device.size(); ++d) {
      Device[d + 1]->setText(QString::fromStdString(names[d]));
      Device[d + 1]->setVisible(true);
      Device[d + 1]->setEnabled(true);
    }
  }
  ChooseDeviceEntry(0);
  Core.CurrentChannel = 0;
  Core.NoteVelocity = 127;
  ClearSong(Core);
  {
    const QSignalBlocker blocker(Combo1);
    for (const std::string& entry : InstrumentList())
      Combo1->addItem(QString::fromStdString(entry));
    Combo1->setCurrentIndex(0);
  }
  InstrumentChosen(0);
  TempoChanged(HScroll2->value());
  Tracks->Show(Core.EditTrack, Core.TrackVisible);
  ShowTool();
  if (const FileResult loaded = Settings->Load(Core); !loaded.Ok) ShowFailure(loaded);
  mUseAlphaBlending->setChecked(Core.UseAlphaBlending);
  DrawSideBar();
  DrawTopBar();
  RedrawBoard();

  // The questions and messages of the start wait until the window is on screen, so that their
  // boxes stand over it (showEvent).
  StartUpSong = songArgument;
  Core.IsLoading = false;
}

// ---- Board procedures ----

void MainWindow::RedrawBoard() {
  Painter.RedrawBoard(Core, SharpRow);
  LastMark = QRect();
  MusicBox->update();
}

void MainWindow::DrawSideBar() {
  SharpRow.assign(Core.LastViewRow + 1, false);
  QStringList names;
  for (int r = 0; r <= Core.LastViewRow; ++r) {
    const int row = Core.TopRow + r;
    if (row < 0 || row >= kRowCount) break;
    const std::string& name = NoteNames()[row];
    names << QString::fromStdString(name);
    SharpRow[r] = !name.empty() && name.back() == '#';
  }
  SideBarView->SetNames(names);
}

void MainWindow::DrawTopBar() {
  QWidget* client = centralWidget();
  size_t k = 0;
  for (int c = Core.ScrollColumn; c <= Core.ScrollColumn + Core.LastViewColumn; ++c) {
    if (c % 4 != 0) continue;
    if (k == TopBar.size()) {
      auto* label = new QLabel(client);
      label->setAutoFillBackground(true);
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, Qt::black);
      palette.setColor(QPalette::WindowText, Qt::white);
      label->setPalette(palette);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      TopBar.push_back(label);
    }
    QLabel* label = TopBar[k++];
    label->setGeometry(kCellSize * (c - Core.ScrollColumn) + 40, 120, 33, 17);
    label->setText(QString::number(c / 4));
    label->show();
    label->raise();
  }
  for (; k < TopBar.size(); ++k) TopBar[k]->hide();
  TopBarOverlay->raise();
}

void MainWindow::RunLayout() {
  // A hidden window has no size of its own yet; showing it lays it out.
  if (isMinimized() || !isVisible()) return;
  Resizing = true;
  const QSize client = centralWidget()->size();
  Core.LayOutView(client.width(), client.height());
  const int w = Core.BoardWidth(), h = Core.BoardHeight();
  Painter.Resize(Core.LastViewColumn, Core.LastViewRow, devicePixelRatioF());
  const BoardLayout places = BoardLayoutFor(w, h);
  Shape3->setGeometry(places.Shape3);
  Shape2->setGeometry(places.Shape2);
  TopBarOverlay->setGeometry(places.TopBarOverlay);
  SideBarView->setGeometry(places.SideBar);
  Shape1->setGeometry(places.Shape1);
  MusicBox->setGeometry(places.MusicBox);
  VScroll1->setGeometry(places.VScroll1);
  HScroll1->setGeometry(places.HScroll1);
  Shape1->lower();
  SetScrollBars();
  if (!isMaximized() && !isFullScreen() && !SnappingSize) {
    // The window closes in on the board, so no strip of unused client area is left.
    const QSize snapped(w + kClientWidthAroundBoard, h + kClientHeightAroundBoard);
    if (snapped != client) {
      SnappingSize = true;
      resize(size() + (snapped - client));
      SnappingSize = false;
    }
  }
  DrawSideBar();
  DrawTopBar();
  BoardRedrawn = true;
  RedrawBoard();
  Resizing = false;
  FocusBoard();
}

void MainWindow::SetScrollBars() {
  const bool resizing = Resizing;
  Resizing = true;
  for (auto [bar, setting] : {std::pair{HScroll1, Core.HorizontalScrollBar()},
                              std::pair{VScroll1, Core.VerticalScrollBar()}}) {
    bar->setRange(setting.Minimum, setting.Maximum);
    bar->setPageStep(setting.PageStep);
    bar->setSingleStep(setting.SingleStep);
    bar->setValue(setting.Value);
  }
  Resizing = resizing;
}

void MainWindow::HorizontalScrolled(int value) {
  if (Resizing) return;
  Core.ScrollColumnsTo(value);
  DrawTopBar();
  if (!SuppressScrollRedraw) RedrawBoard();
  BoardRedrawn = true;
}

void MainWindow::VerticalScrolled(int value) {
  if (Resizing) return;
  Core.ScrollRowsTo(value);
  DrawSideBar();
  RedrawBoard();
  BoardRedrawn = true;
}

// ---- Events ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) {
    RunLayout();
    return false;
  }
  if (watched == TopBarOverlay &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (Core.PressTopBar(press->position().x())) RedrawBoard();
    return true;
  }
  if (event->type() == QEvent::FocusIn && watched != MusicBox &&
      qobject_cast<QAbstractButton*>(watched)) {
    FocusBoard();
    return false;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) RunLayout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Also after Stop: the last step, final wait and note-offs may still be running.
  Playback->EndNow();
  Core.IsPlaying = false;
  if (Core.Output) Core.Output->Close();
  Recovery->Flush();
  event->accept();
}

void MainWindow::FocusBoard() { MusicBox->setFocus(Qt::OtherFocusReason); }

void MainWindow::SongEdited() {
  RecordSongEdit();
  emit songEdited();
}

void MainWindow::ShowSongControls() {
  {
    const QSignalBlocker tempo(HScroll2);
    HScroll2->setValue(Core.Tempo);
  }
  TempoLabel->setText(QString::number(Core.Tempo));
  {
    const QSignalBlocker box(Combo1);
    Combo1->setCurrentIndex(Core.InstrumentBoxIndex);
  }
  Tracks->Show(Core.EditTrack, Core.TrackVisible);
  ShowTool();
  setWindowTitle(QString::fromStdString(Core.WindowCaption()));
}

// ---- Tools, mouse and track panel ----

void MainWindow::ChooseTool(int tool) {
  FocusBoard();
  Core.ToolMode = static_cast<int16_t>(tool);
  ShowTool();
}

void MainWindow::ShowTool() {
  FunctionBut[Core.ToolMode]->setChecked(true);
  MusicBox->setCursor(Core.ToolMode == kDrawMode ? Qt::ArrowCursor : Qt::CrossCursor);
}

void MainWindow::BoardPress(Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
  ApplyBoardUpdate(static_cast<int>(Core.PressBoard(ButtonOf(button, held), at.x(), at.y())));
}

void MainWindow::BoardMove(Qt::MouseButtons held, QPointF at) {
  if (held == Qt::NoButton) {
    // A gesture still open with every button up lost its release (another program took the
    // mouse meanwhile): it ends here without changing the song, and its notes stop.
    if (Core.MouseIsDown) ApplyBoardUpdate(static_cast<int>(Core.CancelGesture()));
    std::string label;
    if (Core.HoverOverBoard(at.x(), label)) InstLabel->setText(QString::fromStdString(label));
    return;
  }
  ApplyBoardUpdate(static_cast<int>(Core.DragOnBoard(at.x())));
}

void MainWindow::BoardRelease(Qt::MouseButton button, Qt::MouseButtons, QPointF at) {
  const bool gestureOpen = Core.MouseIsDown;
  // The released button alone says whether the gesture ends: a draw begun with the left button
  // and released while the right one is still down must end here, or its notes would sound on.
  ApplyBoardUpdate(
      static_cast<int>(Core.ReleaseBoard(ButtonOf(button, Qt::NoButton), at.x(), at.y())));
  if (gestureOpen && !Core.MouseIsDown) SongEdited();
}

void MainWindow::ApplyBoardUpdate(int update) {
  QRect mark;
  switch (static_cast<BoardUpdate>(update)) {
    case BoardUpdate::kNothing:
      return;
    case BoardUpdate::kRedrawBoard:
      RedrawBoard();
      return;
    case BoardUpdate::kStartNoteFrame:
      Painter.GetRow(Core.PressRow);
      mark = Painter.DrawPressedCell(Core.AnchorColumn, Core.PressRow, TrackColor(Core.EditTrack));
      break;
    case BoardUpdate::kMoveNoteFrame:
      Painter.PutRow(Core.PressRow);
      mark = Painter.DrawNoteFrame(Core.AnchorColumn, Core.DragColumn, Core.PressRow,
                                   TrackColor(Core.EditTrack));
      break;
    case BoardUpdate::kStartRubberBand:
      RedrawBoard();
      Painter.GetBox();
      mark = Painter.DrawSelectionBand(Core.AnchorColumn, Core.DragColumn);
      break;
    case BoardUpdate::kMoveRubberBand:
      Painter.PutBox();
      mark = Painter.DrawSelectionBand(Core.AnchorColumn, Core.DragColumn);
      break;
  }
  // Only what the old and the new mark cover changes on screen.
  MusicBox->update(mark.united(LastMark));
  LastMark = mark;
}

void MainWindow::EditTrackClicked(int track) {
  FocusBoard();
  const TrackChoice choice = Core.ChooseEditTrack(track);
  ShowSongControls();
  if (!choice.Chosen) return;
  if (choice.Preview) Playback->PreviewInstrument();
  SongEdited();
  RedrawBoard();
}

void MainWindow::HideClicked(int track) {
  FocusBoard();
  Core.SetTrackHidden(track, Tracks->TrackHide[track]->isChecked());
  Tracks->Show(Core.EditTrack, Core.TrackVisible);
  RedrawBoard();
}

void MainWindow::InstrumentChosen(int index) {
  if (index < 0) return;
  const bool preview = Core.ChooseInstrument(index);
  Core.InstrumentBoxIndex = static_cast<int16_t>(index);
  if (preview) Playback->PreviewInstrument();
  if (!Core.IsLoading) SongEdited();
}

// ---- Buttons and menus ----

void MainWindow::RunCommand(void (Composer::*command)(), bool changesSong) {
  FocusBoard();
  (Core.*command)();
  ShowTool();
  if (changesSong) SongEdited();
  RedrawBoard();
}

void MainWindow::AlphaBlendingClicked() {
  const FileResult written = Settings->ToggleAlphaBlending(Core);
  mUseAlphaBlending->setChecked(Core.UseAlphaBlending);
  if (!written.Ok) ShowFailure(written);
  RedrawBoard();
}

void MainWindow::ChooseDeviceEntry(int entry) {
  Device[entry]->setChecked(true);
  const int result = Core.ChooseDevice(entry);
  if (result != 0) Tell(QStringLiteral("Couldn't open midi out, rc = %1").arg(result));
}

void MainWindow::TempoChanged(int value) {
  Core.SetTempo(value);
  TempoLabel->setText(QString::number(Core.Tempo));
  if (!HScroll2->isSliderDown() && !Core.IsLoading) SongEdited();
}

// ---- Playback ----

void MainWindow::SetPlaybackControls(PlaybackControls* controls) {
  Playback = controls ? controls : OwnPlayback.get();
}

void MainWindow::LockControls() {
  for (QWidget* control :
       {static_cast<QWidget*>(FunctionsFrame), static_cast<QWidget*>(EditTrackFrame),
        static_cast<QWidget*>(MuteTrackFrame), static_cast<QWidget*>(TransposeFrame),
        static_cast<QWidget*>(Combo1), static_cast<QWidget*>(RewindBut)})
    control->setEnabled(false);
  for (QAction* item : {mNew, mOpen, mSave, mSaveAs, mExporttoMidi, mFlipNotes})
    item->setEnabled(false);
  UndoLocked = true;
  ShowUndoItems();
}

void MainWindow::UnlockControls() {
  for (QWidget* control :
       {static_cast<QWidget*>(FunctionsFrame), static_cast<QWidget*>(EditTrackFrame),
        static_cast<QWidget*>(MuteTrackFrame), static_cast<QWidget*>(TransposeFrame),
        static_cast<QWidget*>(Combo1), static_cast<QWidget*>(RewindBut)})
    control->setEnabled(true);
  for (QAction* item : {mNew, mOpen, mSave, mSaveAs, mExporttoMidi, mFlipNotes})
    item->setEnabled(true);
  UndoLocked = false;
  ShowUndoItems();
}

void MainWindow::PlayClicked() {
  FocusBoard();
  if (Core.IsPlaying) return;
  Core.IsPlaying = true;
  LockControls();
  Playback->Play();
}

void MainWindow::StopClicked() {
  FocusBoard();
  if (!Core.IsPlaying) return;
  UnlockControls();
  Core.IsPlaying = false;
  Playback->Stop();
}

void MainWindow::PlaybackFinished() {
  Core.IsPlaying = false;
  UnlockControls();
  PlayAndStop[1]->setChecked(true);
  RedrawBoard();
}

void MainWindow::RewindClicked() {
  FocusBoard();
  Core.Rewind();
  RedrawBoard();
  HScroll1->setValue(HScroll1->minimum());
}

}  // namespace orvane::composer
