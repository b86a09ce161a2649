#include "sound_ui/SoundWindow.h"

#include <QApplication>

#include "midi/MessageText.h"

namespace orvane::composer::test {

int LockedRecordingOutput::Open(int deviceId) {
  std::lock_guard lock(Mutex);
  Entries.push_back("open " + std::to_string(deviceId));
  return 0;
}

void LockedRecordingOutput::Send(uint32_t message) {
  std::lock_guard lock(Mutex);
  Entries.push_back(MessageText(message));
}

void LockedRecordingOutput::Close() {
  std::lock_guard lock(Mutex);
  Entries.push_back("close");
}

std::vector<std::string> LockedRecordingOutput::Log() {
  std::lock_guard lock(Mutex);
  return Entries;
}

void LockedRecordingOutput::Clear() {
  std::lock_guard lock(Mutex);
  Entries.clear();
}

SoundWindow::SoundWindow(MidiOutput& output) {
  WindowSetup setup;
  setup.Output = &output;
  setup.DialogSeam = &Dialogs;
  setup.ProgramFolder = ProgramFolder.path();
  setup.UserFolder = UserFolder.path();
  setup.DataFolder = DataFolder.path();
  Main = std::make_unique<MainWindow>(setup);
  Sound = std::make_unique<SoundPlayback>(*Main);
  Wave = std::make_unique<WaveExportMenu>(*Main);
  Main->show();
  // A board of 40 x 25 cells.
  const QSize extra = Main->size() - Main->centralWidget()->size();
  Main->resize(QSize(718, 565) + extra);
  QApplication::processEvents();
}

SoundWindow::~SoundWindow() {
  Wave.reset();
  Sound.reset();
  Main.reset();
}

void SoundWindow::Close() { Main->close(); }

void SoundWindow::PutNote(const NoteCells& note) {
  std::lock_guard lock(Main->Core().SongLock);
  test::PutNote(Main->Core(), note);
}

void SoundWindow::SendMouse(QEvent::Type type, Qt::MouseButtons buttons, QPointF at) {
  QWidget* board = reinterpret_cast<QWidget*>(Main->Ui().MusicBox);
  QMouseEvent event(type, at, board->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(board, &event);
}

void SoundWindow::Press(QPointF at) { SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, at); }
void SoundWindow::Release(QPointF at) { SendMouse(QEvent::MouseButtonRelease, Qt::NoButton, at); }

}  // namespace orvane::composer::test
