#pragma once
// File menu item "Export to Wave...": the song rendered to a WAV file through the embedded
// synthesizer's soundfont, on a thread of its own, with a progress dialog when it takes longer
// than half a second. The song is copied when the render starts, so editing and playback go on,
// and the dialog blocks nothing: closing the window (close box or Exit) cancels the render, so
// that the program ends at once and leaves no file. The window's status line tells where the
// file went.
#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

class QAction;
class QProgressDialog;

namespace orvane::composer {

class MainWindow;

class WaveExportMenu : public QObject {
  Q_OBJECT
 public:
  static constexpr int kProgressSteps = 1000;
  static constexpr int kProgressDelayMs = 500;

  // Adds the item to the window's File menu, right after "Export to Midi".
  explicit WaveExportMenu(MainWindow& window);
  ~WaveExportMenu() override;  // a render still running is cancelled and waited for

  QAction* mExporttoWave = nullptr;
  bool Rendering() const { return worker_.joinable(); }

 signals:
  void progressed(int step);  // 0..kProgressSteps, from the render thread
  void rendered(bool ok, const QString& message);

 private:
  void ShowEnabled();  // on unless the window's file commands are off or a render runs
  void ExportClicked();
  void Rendered(bool ok, const QString& message);
  void WindowVisibilityChanged(bool visible);

  MainWindow& window_;
  QString target_;  // the file being written
  QProgressDialog* progress_ = nullptr;
  std::atomic<bool> cancelled_{false};
  std::thread worker_;
};

}  // namespace orvane::composer
