#include "sound_ui/WaveExportMenu.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QStatusBar>
#include <QWindow>
#include <memory>

#include "backends/WaveExport.h"
#include "board/MainWindow.h"
#include "board/MainWindowUi.h"
#include "board/SaveNameChoice.h"
#include "board/WindowTexts.h"

namespace orvane::composer {

namespace {

const QString kWaveTitle = QStringLiteral("Export to Wave File");
const QString kWavePattern = QStringLiteral("*.wav");

}  // namespace

WaveExportMenu::WaveExportMenu(MainWindow& window) : window_(window) {
  const MainWindowUi& ui = window_.Ui();
  mExporttoWave = new QAction(QStringLiteral("Export to Wave..."), ui.mFile);
  const QList<QAction*> items = ui.mFile->actions();
  const qsizetype midi = items.indexOf(ui.mExporttoMidi);
  ui.mFile->insertAction(midi >= 0 && midi + 1 < items.size() ? items[midi + 1] : nullptr,
                         mExporttoWave);
  connect(mExporttoWave, &QAction::triggered, this, &WaveExportMenu::ExportClicked);
  // Like the other file commands it is off during playback; the window switches those.
  connect(ui.mExporttoMidi, &QAction::enabledChanged, this, &WaveExportMenu::ShowEnabled);
  ShowEnabled();
  connect(
      this, &WaveExportMenu::progressed, this,
      [this](int step) {
        if (progress_) progress_->setValue(step);
      },
      Qt::QueuedConnection);
  connect(this, &WaveExportMenu::rendered, this, &WaveExportMenu::Rendered, Qt::QueuedConnection);
  // Made now, so that the board keeps its size when the first message comes.
  window_.statusBar();
}

WaveExportMenu::~WaveExportMenu() {
  cancelled_ = true;
  if (worker_.joinable()) worker_.join();
}

void WaveExportMenu::ShowEnabled() {
  mExporttoWave->setEnabled(window_.Ui().mExporttoMidi->isEnabled() && !Rendering());
}

void WaveExportMenu::ExportClicked() {
  if (Rendering()) return;
  const QString chosen = ChooseSaveName(window_.DialogSeam(), kWaveTitle, kWavePattern);
  if (chosen.isEmpty()) return;
  const std::string path = QFile::encodeName(chosen).toStdString();

  auto song = std::make_unique<Song>();
  TrackFlags visible{};
  {
    std::lock_guard lock(window_.Core().SongLock);
    *song = static_cast<const Song&>(window_.Core());
    visible = window_.Core().TrackVisible;
  }
  cancelled_ = false;
  progress_ = new QProgressDialog(QStringLiteral("Rendering the song..."), QStringLiteral("Cancel"),
                                  0, kProgressSteps, &window_);
  progress_->setWindowTitle(kProgramTitle);
  // A modal dialog would swallow the window's close box and its menu.
  progress_->setWindowModality(Qt::NonModal);
  progress_->setMinimumDuration(kProgressDelayMs);
  progress_->setAutoReset(false);
  progress_->setAutoClose(false);
  connect(progress_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
  mExporttoWave->setEnabled(false);
  target_ = chosen;
  window_.statusBar()->showMessage(QStringLiteral("Rendering \"%1\"...").arg(chosen));
  // The window is on screen by now. It closes by being hidden, and stays visible when
  // minimized.
  if (QWindow* shown = window_.windowHandle())
    connect(shown, &QWindow::visibleChanged, this, &WaveExportMenu::WindowVisibilityChanged,
            Qt::UniqueConnection);
  worker_ = std::thread([this, song = std::move(song), visible, path] {
    const FileResult result = WriteWaveFile(*song, visible, path, {}, [this](double fraction) {
      emit progressed(static_cast<int>(fraction * kProgressSteps));
      return !cancelled_.load();
    });
    emit rendered(result.Ok, QString::fromStdString(result.Message));
  });
}

void WaveExportMenu::Rendered(bool ok, const QString& message) {
  if (worker_.joinable()) worker_.join();
  if (progress_) {
    progress_->deleteLater();
    progress_ = nullptr;
  }
  ShowEnabled();
  if (ok)
    window_.statusBar()->showMessage(QStringLiteral("The song was written to \"%1\"").arg(target_));
  else if (cancelled_)
    window_.statusBar()->showMessage(
        QStringLiteral("Export to Wave cancelled: nothing was written"));
  else
    window_.statusBar()->clearMessage();
  if (!ok && !cancelled_) window_.DialogSeam().ShowMessage(message);
}

void WaveExportMenu::WindowVisibilityChanged(bool visible) {
  if (visible || !Rendering()) return;
  // The render looks at the flag after every three quarters of a second of sound, which it
  // renders many times faster than that; it writes its file only when it ends uncancelled.
  cancelled_ = true;
  if (progress_) progress_->hide();
  worker_.join();
}

}  // namespace orvane::composer
