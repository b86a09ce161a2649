#pragma once
// The composer's one window. It owns the Composer for the whole run and composes the control
// table (MainWindowUi), the board (BoardView), the editing controls (EditControls), the File
// menu's song commands (SongFileCommands) and the transport (TransportControls); itself it runs
// the start-up sequence, the layout, the undo items and the recovery of unsaved songs.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include "board/BoardPainter.h"
#include "board/Dialogs.h"
#include "board/PlaybackControls.h"
#include "core/Composer.h"
#include "files/SettingsFile.h"

namespace orvane::composer {

class BoardView;
class EditControls;
class MainWindowUi;
class RecoveryKeeper;
class SongFileCommands;
class TransportControls;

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

  // What the sound side (sound_ui) and the tests reach.
  Composer& Core() { return core_; }
  const MainWindowUi& Ui() const { return *ui_; }
  BoardView& Board() { return *board_; }
  TransportControls& Transport() { return *transport_; }
  Dialogs& DialogSeam() { return *ask_; }  // the boxes every handler of the window uses
  // Keeps unsaved changes in this process's recovery file (board/recovery/).
  RecoveryKeeper& Recovery() { return *recovery_; }
  void SetPlaybackControls(PlaybackControls* controls);  // not owned; null: nothing plays

 signals:
  // After every handler that may have changed the song (a gesture once, at its release; the
  // tempo bar at the end of a drag), and after a song arrived.
  void songEdited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectHandlers();
  void StartUp(const QString& songArgument);
  void FinishStartUp();  // once the window is on screen: boxes, left-over songs, the song named
  void RunLayout();
  void PlaceRestored();  // after leaving maximized or full screen: start size, centred

  void SongEdited();
  void ShowSongControls();  // tempo bar, instrument box, track panel, caption from the model
  void ShowReplacedSong();  // controls, view and undo items after New, Open or a restore
  void ShowCaption();
  void ShowFailure(const FileResult& result);
  void Tell(const QString& message);  // a message box; during the start, once the window shows

  // Undo, redo and recovery (board/recovery/MainWindowHistory.cpp).
  void ConnectUndoItems();
  void ShowUndoItems();
  void RecordSongEdit();
  void RestoreEdit(bool (Composer::*step)());
  void SongSaved();
  void OfferLeftOverSongs();

  Composer core_;
  BoardPainter painter_;
  std::unique_ptr<Dialogs> ownDialogs_;
  Dialogs* ask_ = nullptr;
  std::unique_ptr<SettingsFile> settings_;
  std::unique_ptr<RecoveryKeeper> recovery_;
  std::unique_ptr<MainWindowUi> ui_;
  std::unique_ptr<BoardView> board_;
  std::unique_ptr<TransportControls> transport_;
  std::unique_ptr<EditControls> edit_;
  std::unique_ptr<SongFileCommands> files_;
  QString startUpSong_;          // the command line's song, opened by FinishStartUp
  QStringList startUpMessages_;  // shown by FinishStartUp
  bool startUpQueued_ = false;
  bool startUpFinished_ = false;
  bool snappingSize_ = false;
};

}  // namespace orvane::composer
