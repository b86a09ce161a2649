#pragma once
// A real main window joined to the real playback and the "Export to Wave..." item, on the
// offscreen platform, with scripted dialogs and private folders. The output is either the real
// one or a thread-safe recording one (the playback thread sends from its own thread).
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/BoardView.h"
#include "board/MainWindow.h"
#include "board/MainWindowUi.h"
#include "midi/MidiOutput.h"
#include "sound_ui/SoundPlayback.h"
#include "sound_ui/WaveExportMenu.h"
#include "support/PutNote.h"
#include "tests/board/ScriptedDialogs.h"

namespace orvane::composer::test {

// Every send and device call in one sequence: "on 0 60 127", "close", "open -1".
class LockedRecordingOutput : public MidiOutput {
 public:
  std::vector<std::string> ListDevices() override { return {}; }
  int Open(int deviceId) override;
  void Send(uint32_t message) override;
  void Close() override;
  std::vector<std::string> Log();
  void Clear();

 private:
  std::mutex Mutex;
  std::vector<std::string> Entries;
};

class SoundWindow {
 public:
  explicit SoundWindow(MidiOutput& output);
  ~SoundWindow();
  MainWindow& Window() { return *Main; }
  Composer& Core() { return Main->Core(); }
  SoundPlayback& Playback() { return *Sound; }
  WaveExportMenu& WaveExport() { return *Wave; }
  void Close();  // as the close box does; the window stays allocated

  // test::PutNote on the window's song, under the song lock.
  void PutNote(const NoteCells& note);
  // Real mouse events on the board at board pixels.
  void Press(QPointF at);
  void Release(QPointF at);

  QTemporaryDir ProgramFolder, UserFolder, DataFolder, Files;
  ScriptedDialogs Dialogs;

 private:
  void SendMouse(QEvent::Type type, Qt::MouseButtons buttons, QPointF at);
  std::unique_ptr<MainWindow> Main;
  std::unique_ptr<SoundPlayback> Sound;
  std::unique_ptr<WaveExportMenu> Wave;
};

}  // namespace orvane::composer::test
