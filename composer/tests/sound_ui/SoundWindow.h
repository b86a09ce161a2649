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
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

class SoundWindow {
 public:
  explicit SoundWindow(MidiOutput& output);
  ~SoundWindow();
  MainWindow& Window() { return *main_; }
  Composer& Core() { return main_->Core(); }
  SoundPlayback& Playback() { return *sound_; }
  WaveExportMenu& WaveExport() { return *wave_; }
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
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<SoundPlayback> sound_;
  std::unique_ptr<WaveExportMenu> wave_;
};

}  // namespace orvane::composer::test
