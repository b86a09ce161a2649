/*
 * Builds a main window with playback and wave export over a given output, and drives its board
 * with synthetic mouse events. The recording output keeps opens, sends and closes in one list
 * under a mutex, so that calls from different threads still form a single sequence.
 */
#include "sound_ui/SoundWindow.h"

#include <QApplication>

#include "midi/MessageText.h"

namespace orvane::composer::test {

int LockedRecordingOutput::Open(int deviceId) {
  std::lock_guard lock(mutex_);
  entries_.push_back("open " + std::to_string(deviceId));
  return 0;
}

void LockedRecordingOutput::Send(uint32_t message) {
  std::lock_guard lock(mutex_);
  entries_.push_back(MessageText(message));
}

void LockedRecordingOutput::Close() {
  std::lock_guard lock(mutex_);
  entries_.push_back("close");
}

std::vector<std::string> LockedRecordingOutput::Log() {
  std::lock_guard lock(mutex_);
  // The copy is made while the lock is held, so the caller can read it while sends go on.
  return entries_;
}

void LockedRecordingOutput::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

SoundWindow::SoundWindow(MidiOutput& output) {
  WindowSetup setup;
  setup.Output = &output;
  setup.DialogSeam = &Dialogs;
  setup.ProgramFolder = ProgramFolder.path();
  setup.UserFolder = UserFolder.path();
  setup.DataFolder = DataFolder.path();
  main_ = std::make_unique<MainWindow>(setup);
  sound_ = std::make_unique<SoundPlayback>(*main_);
  wave_ = std::make_unique<WaveExportMenu>(*main_);
  main_->show();
  // A board of 40 x 25 cells.
  const QSize extra = main_->size() - main_->centralWidget()->size();
  // Adding what the window takes beyond its central widget asks for a central widget of 718 x 565.
  main_->resize(QSize(718, 565) + extra);
  QApplication::processEvents();
}

SoundWindow::~SoundWindow() {
  // Playback and export were built on the window, so they go before it.
  wave_.reset();
  sound_.reset();
  main_.reset();
}

void SoundWindow::Close() { main_->close(); }

void SoundWindow::PutNote(const NoteCells& note) {
  std::lock_guard lock(main_->Core().SongLock);
  test::PutNote(main_->Core(), note);
}

void SoundWindow::SendMouse(QEvent::Type type, Qt::MouseButtons buttons, QPointF at) {
  QWidget* board = reinterpret_cast<QWidget*>(main_->Ui().MusicBox);
  // LeftButton is the button that changed; buttons holds those still down after the event, none
  // for a release.
  QMouseEvent event(type, at, board->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(board, &event);
}

void SoundWindow::Press(QPointF at) { SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, at); }
void SoundWindow::Release(QPointF at) { SendMouse(QEvent::MouseButtonRelease, Qt::NoButton, at); }

}  // namespace orvane::composer::test
