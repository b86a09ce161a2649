#pragma once
// The composer window's control table: every control with its place, caption, object name and
// tooltip, the board area's widgets and the menus, as the window shows them before its start-up
// sequence fills them in. Places are in ControlPlaces.h and, for the board area, BoardLayout.h.
// It computes nothing: handlers are connected by the window and its command objects.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <array>
#include <memory>

#include "board/TrackPanel.h"

namespace orvane::composer {

class BoardPainter;
class BoardWidget;
class SideBar;

class MainWindowUi {
 public:
  static constexpr int kDeviceEntries = 11;

  // Builds the client area (the central widget) and the menu bar of window. focusWatcher gets
  // the client area's resizes, the top bar's presses and the buttons' focus.
  MainWindowUi(QMainWindow& window, BoardPainter& painter, QObject* focusWatcher);
  ~MainWindowUi();

  QWidget* ClientArea = nullptr;
  QLabel* Label6 = nullptr;
  QFrame* FunctionsFrame = nullptr;
  std::array<QToolButton*, 3> FunctionBut{};
  QToolButton* CopyBut = nullptr;
  QToolButton* CutBut = nullptr;
  QToolButton* PasteBut = nullptr;
  QToolButton* PasteIntoBut = nullptr;
  QToolButton* InsertColumnBut = nullptr;
  QLabel* Label1 = nullptr;
  QScrollBar* HScroll2 = nullptr;
  QLabel* TempoLabel = nullptr;
  QToolButton* RewindBut = nullptr;
  std::array<QToolButton*, 2> PlayAndStop{};
  QLabel* Label4 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLabel* InstLabel = nullptr;
  QLabel* Label2 = nullptr;
  QFrame* EditTrackFrame = nullptr;
  QLabel* Label3 = nullptr;
  QFrame* MuteTrackFrame = nullptr;
  QLabel* Label5 = nullptr;
  QFrame* TransposeFrame = nullptr;
  std::array<QToolButton*, 2> TransposeBut{};
  std::unique_ptr<TrackPanel> Tracks;  // TrackSel and TrackHide
  QWidget* Shape1 = nullptr;
  QWidget* Shape2 = nullptr;
  QWidget* Shape3 = nullptr;
  SideBar* SideBarView = nullptr;
  QWidget* TopBarOverlay = nullptr;
  BoardWidget* MusicBox = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* HScroll1 = nullptr;

  QMenu* mFile = nullptr;
  QAction* mNew = nullptr;
  QAction* mOpen = nullptr;
  QAction* mSave = nullptr;
  QAction* mSaveAs = nullptr;
  QAction* mExporttoMidi = nullptr;
  QAction* mExit = nullptr;
  QMenu* midi_devices = nullptr;
  std::array<QAction*, kDeviceEntries> Device{};
  QMenu* mOptions = nullptr;
  QAction* mUseAlphaBlending = nullptr;
  QMenu* mExtra = nullptr;
  QAction* mReverseNotes = nullptr;
  QAction* mFlipNotes = nullptr;
  QAction* mUndo = nullptr;
  QAction* mRedo = nullptr;

 private:
  void BuildControls(BoardPainter& painter, QObject* focusWatcher);
  void BuildMenus(QMainWindow& window);
};

}  // namespace orvane::composer
