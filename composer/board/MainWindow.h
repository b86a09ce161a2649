#pragma once
// The composer's one window. It owns the Composer for the whole run, builds the controls of its
// control table, runs the start-up sequence and the layout, and turns every event into one call
// on the Composer followed by a redraw of the board.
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
#include <vector>

#include "board/BoardPainter.h"
#include "board/Dialogs.h"
#include "board/PlaybackControls.h"
#include "core/Composer.h"
#include "files/SettingsFile.h"

namespace orvane::composer {

class BoardWheel;
class BoardWidget;
class RecoveryKeeper;
class SideBar;
class TrackPanel;

struct WindowSetup {
  MidiOutput* Output = nullptr;   // not owned; null: nothing sounds
  Dialogs* DialogSeam = nullptr;  // not owned; null: Qt's own dialogs
  QString SongArgument;           // the command line's song path, possibly in double quotes
  QString ProgramFolder;          // empty: the executable's folder
  QString UserFolder;             // empty: the per-user configuration folder
  QString DataFolder;             // empty: the per-user data folder (recovery files)
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(const WindowSetup& setup);
  ~MainWindow() override;

  Composer Core;
  BoardPainter Painter;

  // Board procedures.
  void RedrawBoard();
  void DrawSideBar();
  void DrawTopBar();
  void RunLayout();

  // Playback's side of the window.
  void SetPlaybackControls(PlaybackControls* controls);  // not owned; null: nothing plays
  Dialogs& DialogSeam() { return *Ask; }  // the boxes every handler of the window uses
  void LockControls();
  void UnlockControls();
  void PlaybackFinished();            // the song ended or stopped: Stop pressed, controls back
  bool Resizing = false;              // the layout runs; scroll handling does nothing
  bool BoardRedrawn = false;          // the board was redrawn by scrolling or layout
  bool SuppressScrollRedraw = false;  // a horizontal scroll change draws no board

  // After every handler that may have changed the song (a gesture once, at its release; the
  // tempo bar at the end of a drag). Emits songEdited.
  void SongEdited();

  // Controls, named as in the window's control table.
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
  std::vector<QLabel*> TopBar;  // grows with the view, one per visible beat
  QWidget* TopBarOverlay = nullptr;
  BoardWidget* MusicBox = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  std::vector<bool> SharpRow;  // per board row, grows with the view

  QMenu* mFile = nullptr;
  QAction* mNew = nullptr;
  QAction* mOpen = nullptr;
  QAction* mSave = nullptr;
  QAction* mSaveAs = nullptr;
  QAction* mExporttoMidi = nullptr;
  QAction* mExit = nullptr;
  QMenu* midi_devices = nullptr;
  std::array<QAction*, 11> Device{};
  QMenu* mOptions = nullptr;
  QAction* mUseAlphaBlending = nullptr;
  QMenu* mExtra = nullptr;
  QAction* mReverseNotes = nullptr;
  QAction* mFlipNotes = nullptr;
  QAction* mUndo = nullptr;
  QAction* mRedo = nullptr;

  // Keeps unsaved changes in this process's recovery file (board/recovery/).
  std::unique_ptr<RecoveryKeeper> Recovery;

 signals:
  void songEdited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void StartUp(const QString& songArgument);
  void FinishStartUp();  // once the window is on screen: boxes, left-over songs, the song named
  void ConnectHandlers();

  // Handlers.
  void ChooseTool(int tool);
  void ShowTool();
  void ChooseDeviceEntry(int entry);
  void TempoChanged(int value);
  void InstrumentChosen(int index);
  void EditTrackClicked(int track);
  void HideClicked(int track);
  void BoardPress(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at);
  void BoardMove(Qt::MouseButtons buttons, QPointF at);
  void BoardRelease(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at);
  void ApplyBoardUpdate(int update);
  void RunCommand(void (Composer::*command)(), bool changesSong);
  void NewSongClicked();
  void OpenClicked();
  void SaveClicked();
  void SaveAsClicked();
  void SaveTo(const std::string& path);        // the song file at hand, then caption and board
  bool OpenSongFile(const std::string& path);  // false, changing nothing, when it cannot be read
  // A Standard MIDI File as an unsaved song without a file, its warnings in one box; false,
  // changing nothing, when it cannot be imported.
  bool ImportMidiSongFile(const std::string& path);
  void OpenMusicFile(const std::string& path);  // a song file or a MIDI file, by its content
  void ShowReplacedSong();  // controls, view and undo items after New, Open or a restore
  void ExportClicked();
  void AlphaBlendingClicked();
  void PlayClicked();
  void StopClicked();
  void RewindClicked();
  void HorizontalScrolled(int value);
  void VerticalScrolled(int value);

  void ShowSongControls();  // tempo bar, instrument box, track panel, caption from the model
  void SetScrollBars();
  void ShowFailure(const FileResult& result);
  void Tell(const QString& message);  // a message box; during the start, once the window shows
  void FocusBoard();

  // Undo, redo and recovery (board/recovery/MainWindowHistory.cpp).
  void BuildUndoItems();
  void ShowUndoItems();
  void RecordSongEdit();
  void RestoreEdit(bool (Composer::*step)());
  void SongSaved();
  void OfferLeftOverSongs();
  bool UndoLocked = false;  // playback runs: no undo or redo

  std::unique_ptr<Dialogs> OwnDialogs;
  Dialogs* Ask = nullptr;
  std::unique_ptr<PlaybackControls> OwnPlayback;
  PlaybackControls* Playback = nullptr;
  std::unique_ptr<SettingsFile> Settings;
  std::unique_ptr<BoardWheel> Wheel;
  QRect LastMark;               // the temporary mark on the board, for its partial repaint
  QString StartUpSong;          // the command line's song, opened by FinishStartUp
  QStringList StartUpMessages;  // shown by FinishStartUp
  bool StartUpQueued = false;
  bool StartUpFinished = false;
  bool SnappingSize = false;
};

}  // namespace orvane::composer
