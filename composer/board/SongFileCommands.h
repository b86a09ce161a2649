#pragma once
// The File menu's song commands: New, Open (a song file or, by its content, a Standard MIDI
// File), Save, Save as and Export to Midi. Each asks through the dialog seam, makes one call on
// the Composer and reports a failure in a message box, changing nothing.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "model/FileResult.h"

namespace orvane::composer {

class BoardView;
class Composer;
class Dialogs;
class MainWindowUi;
class RecoveryKeeper;

class SongFileCommands : public QObject {
  Q_OBJECT
 public:
  struct Window {
    std::function<void()> SongReplaced;        // controls, view and undo items for the new song
    std::function<void()> SongSaved;           // the history marks the saved state
    std::function<void()> ShowCaption;         // the window title from the Composer
    std::function<void(const QString&)> Tell;  // a message box, once the window shows
  };

  // Connects itself to the File menu of ui.
  SongFileCommands(Composer& core, Dialogs& ask, RecoveryKeeper& recovery, const MainWindowUi& ui,
                   BoardView& board, Window window);

  // A song file or a MIDI file, by its content (also the command line's song).
  void OpenMusicFile(const std::string& path);
  // True when the song may go: its changes are in its file or a recovery copy, or the user had
  // them saved or chose to discard them ("Save changes to ...?"); false to keep it.
  bool SongMayGo();

 private:
  void NewSongClicked();
  void OpenClicked();
  void SaveClicked();
  void SaveAsClicked();
  void ExportClicked();
  void SaveTo(const std::string& path);        // the song file at hand, then caption and board
  bool OpenSongFile(const std::string& path);  // false, changing nothing, when it cannot be read
  // A Standard MIDI File as an unsaved song without a file, its warnings in one box; false,
  // changing nothing, when it cannot be imported.
  bool ImportMidiSongFile(const std::string& path);
  void ShowFailure(const FileResult& result);

  Composer& core_;
  Dialogs& ask_;
  RecoveryKeeper& recovery_;
  BoardView& board_;
  Window window_;
};

}  // namespace orvane::composer
