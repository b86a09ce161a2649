// Pictures of the recorder's two windows for the README: a programmed recording set up, as the
// settings window shows it a moment after the settings were chosen, recording what the computer
// plays (the monitor of its output), and the main window a minute and a half into that
// recording, its meter reading a steady sound. Run by scripts/screenshots
// under Xvfb; writes recorder-main.png, recorder-stopped.png (the take stopped, its whole
// waveform with the play position) and recorder-settings.png into the folder it is given.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

#include "app/TakeMonitor.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;

namespace {

// A device 90 s into a 44100 Hz stereo recording: its length in the time format last set.
class RecordingService : public ScriptedMediaService {
 public:
  int SendString(const std::string& command, std::string* reply) override {
    if (command == "set capture time format bytes") bytes_ = true;
    if (command == "set capture time format ms") bytes_ = false;
    const int code = ScriptedMediaService::SendString(command, reply);
    if (command == "status capture length" && reply != nullptr) {
      *reply = bytes_ ? "15876000" : "90000";
    }
    return code;
  }

 private:
  bool bytes_ = false;
};

// Peaks of a song on the radio: phrases that swell and breathe, `seconds` a column apart.
std::string MusicPeaks(int columns, int phrases) {
  std::string reply;
  std::uint32_t noise = 99;
  for (int i = 0; i < columns; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double phrase = 0.55 + 0.45 * std::sin(i * phrases * 0.0137);
    const double jitter = 0.7 + 0.3 * static_cast<double>(noise >> 8) / (1u << 24);
    reply += (i ? " " : "") + std::to_string(static_cast<int>(26000 * phrase * jitter));
  }
  return reply;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: recorder_screenshots FOLDER\n";
    return 2;
  }
  UseUnitedStatesLocale();
  WindowRig rig;
  RecordingService service;
  service.Answer("status capture channels", 0, "2");
  service.Answer("status capture bitspersample", 0, "16");
  service.Answer("status capture samplespersec", 0, "44100");
  service.Answer("status capture level", 0, "9000");
  rig.store.Put("Rate", "44100");
  rig.store.Put("Channels", "2");
  rig.store.Put("Input", "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor");
  rig.sources.answer = std::vector<SoundSource>{
      {"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
      {"alsa_output.pci-0000_00_1f.3.analog-stereo.monitor",
       "Monitor of Built-in Audio Analog Stereo"}};
  OrvaneQuenlo window(service, rig.dialogs, rig.store, rig.clock);
  window.SetSoundSources(&rig.sources);
  window.Timer2()->stop();
  window.Monitor()->MeterTimer()->stop();
  window.SettingsClick();
  FrmSettings* settings = window.Settings();
  settings->findChild<QRadioButton*>("optRecordProgrammed")->click();
  window.Timer2Tick();
  settings->show();
  QApplication::processEvents();
  const QDir folder(argv[1]);
  bool saved = settings->grab().save(folder.filePath("recorder-settings.png"));

  // Past the programmed start (15 minutes after loading), then a minute and a half on.
  rig.clock.Set(window.State().StartTime + std::chrono::seconds(1));
  window.Timer2Tick();
  for (int i = 0; i < 20; ++i) {
    rig.clock.AdvanceMs(4500);
    window.Monitor()->MeterTick();
  }
  window.Timer2Tick();
  service.Answer("status capture peaks 457 last 10000", 0, MusicPeaks(457, 3));
  window.WaveformTick();
  window.show();
  settings->move(window.geometry().right() + 24, window.geometry().top());
  QApplication::processEvents();
  saved = window.grab().save(folder.filePath("recorder-main.png")) && saved;

  // Stopped a little later, the play position set a third of the way in.
  service.Answer("status capture peaks 457", 0, MusicPeaks(457, 40));
  service.Answer("status capture position", 0, "92000");
  window.StopClick();
  window.findChild<QSlider*>("Slider1")->setValue(30000);
  QApplication::processEvents();
  saved = window.grab().save(folder.filePath("recorder-stopped.png")) && saved;
  if (!saved) std::cerr << "recorder_screenshots: cannot write into " << argv[1] << "\n";
  return saved ? 0 : 1;
}
