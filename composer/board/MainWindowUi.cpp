/*
 * Creates the window's controls and menus and gives them their start values. Most are built from
 * tables whose rows hold the address of the member to fill, so one loop creates the widget and
 * stores its pointer. Widgets sit at fixed places inside the client area or a group frame and
 * belong to their Qt parents. Selected ones get the focus watcher as event filter, through which
 * it sees resizes, top bar presses and focus changes. Apart from the exclusive groups nothing is
 * connected here, so start values set in this code reach no handler.
 */
#include "board/MainWindowUi.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QIcon>
#include <QMenuBar>
#include <QPainter>
#include <QSvgRenderer>

#include "board/BoardLayout.h"
#include "board/BoardWidget.h"
#include "board/ControlPlaces.h"
#include "board/SideBar.h"
#include "board/WindowFonts.h"
#include "board/recovery/RecoveryTexts.h"

namespace orvane::composer {

namespace {

const QColor kHeaderBack(64, 64, 64);

QLabel* HeaderLabel(QWidget* parent, const QString& text, QRect place) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  // A label does not paint its own background by default; without this the white text would stand
  // on the parent's colour.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, kHeaderBack);
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  return label;
}

// An invisible container: it draws no border and only gives its buttons a common origin, so their
// places are relative to the frame.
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
  // Draws the picture at 16 and 32 pixels. The second is marked with a pixel ratio of 2 and so
  // also counts as 16 units wide, which lets Qt pick the sharper one on a dense screen.
  for (int scale : {1, 2}) {
    QPixmap pixmap(16 * scale, 16 * scale);
    // A new pixmap has undefined contents, so it is cleared before the SVG is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // The painter must let go of the pixmap before it is changed further and copied into the icon.
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The icon name becomes a resource path: "draw" loads :/board/icons/draw.svg. The board resources
// must therefore be registered before the first button is made.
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

// The two kinds use different palette roles: a filled shape paints its background with Window,
// while an outline draws its one-pixel box with WindowText.
QWidget* BlackShape(QWidget* parent, bool filled) {
  auto* shape = new QFrame(parent);
  QPalette palette = shape->palette();
  if (filled) {
    shape->setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Qt::black);
  } else {
    shape->setFrameShape(QFrame::Box);
    shape->setLineWidth(1);
    palette.setColor(QPalette::WindowText, Qt::black);
  }
  shape->setPalette(palette);
  // The shapes are decoration; mouse events pass through them to the widget underneath.
  shape->setAttribute(Qt::WA_TransparentForMouseEvents);
  return shape;
}

// A button's place within its group frame: only the left edge varies, the top is 0.
QRect InFrame(int left) {
  return QRect(left, 0, places::PictureButtonSize, places::PictureButtonSize);
}

}  // namespace

// The client area gets its filter before any other control exists, so the watcher has to cope with
// events that arrive while this constructor is still running.
MainWindowUi::MainWindowUi(QMainWindow& window, BoardPainter& painter, QObject* focusWatcher) {
  ClientArea = new QWidget(&window);
  ClientArea->setObjectName(QStringLiteral("ClientArea"));
  ClientArea->setMinimumSize(kMinimumClientWidth, kMinimumClientHeight);
  ClientArea->installEventFilter(focusWatcher);
  window.setCentralWidget(ClientArea);
  BuildControls(painter, focusWatcher);
  BuildMenus(window);
}

MainWindowUi::~MainWindowUi() = default;

void MainWindowUi::BuildControls(BoardPainter& painter, QObject* focusWatcher) {
  QWidget* client = ClientArea;
  // A header over each group, the group's frame right after it.
  struct HeaderRow {
    // The address of the member to fill, not its value, as the label does not exist yet.
    QLabel** Label;
    const char* Caption;
    QRect Place;
    // Null for a header without a frame, as with Tempo and Instruments; GroupPlace is then unused.
    QFrame** Group;
    QRect GroupPlace;
  };
  for (const HeaderRow& row :
       {HeaderRow{&Label6, "Functions", places::Label6, &FunctionsFrame, places::FunctionsFrame},
        HeaderRow{&Label1, "Tempo", places::Label1, nullptr, {}},
        HeaderRow{&Label4, "Instruments", places::Label4, nullptr, {}},
        HeaderRow{&Label2, "Edit Track", places::Label2, &EditTrackFrame, places::EditTrackFrame},
        HeaderRow{&Label3, "Hide Tracks", places::Label3, &MuteTrackFrame, places::MuteTrackFrame},
        HeaderRow{&Label5, "Transpose", places::Label5, &TransposeFrame, places::TransposeFrame}}) {
    *row.Label = HeaderLabel(client, QString::fromLatin1(row.Caption), row.Place);
    if (row.Group) *row.Group = Frame(client, row.GroupPlace);
  }

  struct ButtonRow {
    QToolButton** Button;
    QWidget* Parent;
    const char* Icon;
    const char* Tip;
    QRect Place;
    // Buttons of one array share an object name, so a search by name alone finds several, for
    // example three for FunctionBut.
    const char* Name;
  };
  // The rows copy the frame pointers when the table is built, so the header loop above must have
  // created FunctionsFrame and TransposeFrame by then.
  const ButtonRow buttons[] = {
      {&FunctionBut[0], FunctionsFrame, "draw", "Draw Mode", InFrame(places::FunctionButLeft[0]),
       "FunctionBut"},
      {&FunctionBut[1], FunctionsFrame, "start", "Start/Insertion Position",
       InFrame(places::FunctionButLeft[1]), "FunctionBut"},
      {&FunctionBut[2], FunctionsFrame, "select", "Select Area",
       InFrame(places::FunctionButLeft[2]), "FunctionBut"},
      {&CopyBut, FunctionsFrame, "copy", "Copy Selection", InFrame(places::CopyButLeft), "CopyBut"},
      {&CutBut, FunctionsFrame, "cut", "Cut Selection", InFrame(places::CutButLeft), "CutBut"},
      {&PasteBut, FunctionsFrame, "paste", "Paste (Overwrite)", InFrame(places::PasteButLeft),
       "PasteBut"},
      {&PasteIntoBut, FunctionsFrame, "pasteinsert", "Paste (Insert)",
       InFrame(places::PasteIntoButLeft), "PasteIntoBut"},
      {&InsertColumnBut, FunctionsFrame, "insertspace", "Insert Space",
       InFrame(places::InsertColumnButLeft), "InsertColumnBut"},
      {&RewindBut, client, "rewind", "Return to Start", places::RewindBut, "RewindBut"},
      {&PlayAndStop[0], client, "play", "Play", places::PlayAndStop[0], "PlayAndStop"},
      {&PlayAndStop[1], client, "stop", "Stop", places::PlayAndStop[1], "PlayAndStop"},
      {&TransposeBut[0], TransposeFrame, "transposedown", "Move All Notes Down One",
       InFrame(places::TransposeButLeft[0]), "TransposeBut"},
      {&TransposeBut[1], TransposeFrame, "transposeup", "Move All Notes Up One",
       InFrame(places::TransposeButLeft[1]), "TransposeBut"},
  };
  for (const ButtonRow& row : buttons) {
    *row.Button = PictureButton(row.Parent, QString::fromLatin1(row.Icon),
                                QString::fromLatin1(row.Tip), row.Place, row.Name);
    // Buttons hand the keyboard straight back to the board.
    (*row.Button)->installEventFilter(focusWatcher);
  }
  // A button group is exclusive by default, so checking one tool releases the others. The ids
  // equal the array index: 0 draws, 1 sets the start position, 2 selects.
  auto* tools = new QButtonGroup(FunctionsFrame);
  for (int i = 0; i < 3; ++i) {
    FunctionBut[i]->setCheckable(true);
    tools->addButton(FunctionBut[i], i);
  }
  FunctionBut[0]->setChecked(true);
  auto* playGroup = new QButtonGroup(client);
  for (int i = 0; i < 2; ++i) {
    PlayAndStop[i]->setCheckable(true);
    playGroup->addButton(PlayAndStop[i], i);
  }
  // Nothing plays at the start, so Stop is the button held down.
  PlayAndStop[1]->setChecked(true);

  HScroll2 = new QScrollBar(Qt::Horizontal, client);
  HScroll2->setGeometry(places::HScroll2);
  // The range has to come before the value: a new scroll bar ends at 99 and would cut 120 down to
  // that.
  HScroll2->setRange(20, 300);
  HScroll2->setSingleStep(1);
  HScroll2->setPageStep(10);
  HScroll2->setValue(120);
  TempoLabel = new QLabel(client);
  TempoLabel->setGeometry(places::TempoLabel);
  TempoLabel->setAlignment(Qt::AlignCenter);
  Combo1 = new QComboBox(client);
  Combo1->setGeometry(places::Combo1);
  Combo1->setMaxVisibleItems(20);
  InstLabel = new QLabel(client);
  InstLabel->setGeometry(places::InstLabel);
  // Needs both track frames, which the header loop has made.
  Tracks = std::make_unique<TrackPanel>(EditTrackFrame, MuteTrackFrame, TrackButtonFont());
  // The edit buttons hand the keyboard back too; the hide boxes keep it until clicked.
  for (QPushButton* button : Tracks->TrackSel) button->installEventFilter(focusWatcher);

  // The board area: frame and black bars first, so that the board and bars lie above them.
  Shape1 = BlackShape(client, false);
  Shape2 = BlackShape(client, true);
  Shape3 = BlackShape(client, true);
  SideBarView = new SideBar(client);
  SideBarView->setFont(SideBarFont());
  MusicBox = new BoardWidget(painter, client);
  MusicBox->setObjectName(QStringLiteral("MusicBox"));
  // Created after the board, so it lies above its sibling and receives the mouse presses there;
  // the watcher handles them, as this plain widget has no behaviour of its own.
  TopBarOverlay = new QWidget(client);
  TopBarOverlay->setObjectName(QStringLiteral("TopBarOverlay"));
  TopBarOverlay->installEventFilter(focusWatcher);
  VScroll1 = new QScrollBar(Qt::Vertical, client);
  HScroll1 = new QScrollBar(Qt::Horizontal, client);
  // The horizontal bar starts at its minimum, 20, the same end to which a new song returns it.
  HScroll1->setRange(20, 980);
  HScroll1->setPageStep(40);
  HScroll1->setValue(20);
  VScroll1->setRange(12, 115);
  VScroll1->setPageStep(25);
  VScroll1->setValue(12);
}

// Creates the four menus and fills File, Options and Extra from a table; the device entries are
// only prepared here and get their names during the start.
void MainWindowUi::BuildMenus(QMainWindow& window) {
  QMenuBar* bar = window.menuBar();
  mFile = bar->addMenu(QStringLiteral("File"));
  midi_devices = bar->addMenu(QStringLiteral("Midi Device"));
  mOptions = bar->addMenu(QStringLiteral("Options"));
  mExtra = bar->addMenu(QStringLiteral("Extra"));
  struct ItemRow {
    QAction** Item;
    QMenu* Menu;
    QString Caption;
    // May be empty, in which case the item is reached through the menu alone.
    QList<QKeySequence> Shortcuts;
  };
  const ItemRow items[] = {
      {&mNew, mFile, QStringLiteral("New"), {QKeySequence(Qt::CTRL | Qt::Key_N)}},
      {&mOpen, mFile, QStringLiteral("Open"), {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {&mSave, mFile, QStringLiteral("Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {&mSaveAs, mFile, QStringLiteral("Save as..."), {}},
      {&mExporttoMidi,
       mFile,
       QStringLiteral("Export to Midi"),
       {QKeySequence(Qt::CTRL | Qt::Key_E)}},
      {&mExit, mFile, QStringLiteral("Exit"), {QKeySequence(Qt::CTRL | Qt::Key_X)}},
      {&mUseAlphaBlending, mOptions, QStringLiteral("Use Alpha Blending"), {}},
      {&mReverseNotes, mExtra, QStringLiteral("Reverse Notes"), {}},
      {&mFlipNotes, mExtra, QStringLiteral("Flip Notes"), {}},
      {&mUndo, mExtra, kUndoItem, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {&mRedo,
       mExtra,
       kRedoItem,
       {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
  };
  for (const ItemRow& row : items) {
    *row.Item = row.Menu->addAction(row.Caption);
    // The first key in the list is the one the menu displays, so Redo shows Ctrl+Y while
    // Ctrl+Shift+Z works as well.
    if (!row.Shortcuts.isEmpty()) (*row.Item)->setShortcuts(row.Shortcuts);
  }
  mUseAlphaBlending->setCheckable(true);

  // The group allows one checked device at a time. All entries are created at once, without text;
  // only entry 0 starts visible and enabled, and the start-up reveals one more for each device it
  // finds room for.
  auto* devices = new QActionGroup(midi_devices);
  for (int i = 0; i < kDeviceEntries; ++i) {
    Device[i] = midi_devices->addAction(QString());
    Device[i]->setCheckable(true);
    devices->addAction(Device[i]);
    Device[i]->setVisible(i == 0);
    Device[i]->setEnabled(i == 0);
  }
}

}  // namespace orvane::composer
