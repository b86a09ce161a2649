#include "sound_ui/WaveExportMenu.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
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
  progress_->setWindowModality(Qt::WindowModal);
  progress_->setMinimumDuration(kProgressDelayMs);
  progress_->setAutoReset(false);
  progress_->setAutoClose(false);
  connect(progress_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
  mExporttoWave->setEnabled(false);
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
  if (!ok && !cancelled_) window_.DialogSeam().ShowMessage(message);
}

}  // namespace orvane::composer
