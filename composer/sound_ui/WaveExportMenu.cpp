#include "sound_ui/WaveExportMenu.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <memory>

#include "backends/WaveExport.h"
#include "board/MainWindow.h"

namespace orvane::composer {

namespace {

const QString kWaveTitle = QStringLiteral("Export to Wave File");
const QString kWavePattern = QStringLiteral("*.wav");

}  // namespace

WaveExportMenu::WaveExportMenu(MainWindow& window) : Window(window) {
  mExporttoWave = new QAction(QStringLiteral("Export to Wave..."), Window.mFile);
  const QList<QAction*> items = Window.mFile->actions();
  const qsizetype midi = items.indexOf(Window.mExporttoMidi);
  Window.mFile->insertAction(midi >= 0 && midi + 1 < items.size() ? items[midi + 1] : nullptr,
                             mExporttoWave);
  connect(mExporttoWave, &QAction::triggered, this, &WaveExportMenu::ExportClicked);
  // Like the other file commands it is off during playback; the window switches those.
  connect(Window.mExporttoMidi, &QAction::enabledChanged, this, &WaveExportMenu::ShowEnabled);
  ShowEnabled();
  connect(
      this, &WaveExportMenu::progressed, this,
      [this](int step) {
        if (Progress) Progress->setValue(step);
      },
      Qt::QueuedConnection);
  connect(this, &WaveExportMenu::rendered, this, &WaveExportMenu::Rendered, Qt::QueuedConnection);
}

WaveExportMenu::~WaveExportMenu() {
  Cancelled = true;
  if (Worker.joinable()) Worker.join();
}

void WaveExportMenu::ShowEnabled() {
  mExporttoWave->setEnabled(Window.mExporttoMidi->isEnabled() && !Rendering());
}

void WaveExportMenu::ExportClicked() {
  if (Rendering()) return;
  QString chosen = Window.DialogSeam().SaveFileName(kWaveTitle, kWavePattern, kWavePattern);
  if (chosen.isEmpty() || chosen == kWavePattern) return;
  if (!chosen.endsWith(QStringLiteral(".wav"))) chosen += QStringLiteral(".wav");
  const std::string path = QFile::encodeName(chosen).toStdString();

  auto song = std::make_unique<Song>();
  TrackFlags visible{};
  {
    std::lock_guard lock(Window.Core.SongLock);
    *song = static_cast<const Song&>(Window.Core);
    visible = Window.Core.TrackVisible;
  }
  Cancelled = false;
  Progress = new QProgressDialog(QStringLiteral("Rendering the song..."), QStringLiteral("Cancel"),
                                 0, kProgressSteps, &Window);
  Progress->setWindowTitle(QStringLiteral("Orvane Tarnello"));
  Progress->setWindowModality(Qt::WindowModal);
  Progress->setMinimumDuration(kProgressDelayMs);
  Progress->setAutoReset(false);
  Progress->setAutoClose(false);
  connect(Progress, &QProgressDialog::canceled, this, [this] { Cancelled = true; });
  mExporttoWave->setEnabled(false);
  Worker = std::thread([this, song = std::move(song), visible, path] {
    const FileResult result = WriteWaveFile(*song, visible, path, {}, [this](double fraction) {
      emit progressed(static_cast<int>(fraction * kProgressSteps));
      return !Cancelled.load();
    });
    emit rendered(result.Ok, QString::fromStdString(result.Message));
  });
}

void WaveExportMenu::Rendered(bool ok, const QString& message) {
  if (Worker.joinable()) Worker.join();
  if (Progress) {
    Progress->deleteLater();
    Progress = nullptr;
  }
  ShowEnabled();
  if (!ok && !Cancelled) Window.DialogSeam().ShowMessage(message);
}

}  // namespace orvane::composer
