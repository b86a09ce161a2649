// Pictures of the recorder's two windows for the README: a programmed recording set up, as
// the windows show it a moment after the settings were chosen, recording what the computer
// plays (the monitor of its output). Run by scripts/screenshots
// under Xvfb; writes recorder-main.png and recorder-settings.png into the folder it is given.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>

#include <iostream>

#include "support/WindowRig.h"

using namespace orvane;
using namespace orvane::test;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: recorder_screenshots FOLDER\n";
    return 2;
  }
  UseUnitedStatesLocale();
  WindowRig rig;
  rig.service.Answer("status capture length", 0, "0");
  rig.service.Answer("status capture channels", 0, "2");
  rig.service.Answer("status capture bitspersample", 0, "16");
  rig.service.Answer("status capture samplespersec", 0, "44100");
  rig.store.Put("Rate", "44100");
  rig.store.Put("Channels", "2");
  rig.store.Put("Input", "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor");
  rig.sources.answer = std::vector<SoundSource>{
      {"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
      {"alsa_output.pci-0000_00_1f.3.analog-stereo.monitor",
       "Monitor of Built-in Audio Analog Stereo"}};
  OrvaneQuenlo& window = rig.Open();
  window.SettingsClick();
  FrmSettings* settings = window.Settings();
  settings->findChild<QRadioButton*>("optRecordProgrammed")->click();
  window.Timer2Tick();
  window.show();
  settings->move(window.geometry().right() + 24, window.geometry().top());
  QApplication::processEvents();
  const QDir folder(argv[1]);
  const bool saved = window.grab().save(folder.filePath("recorder-main.png")) &&
                     settings->grab().save(folder.filePath("recorder-settings.png"));
  if (!saved) std::cerr << "recorder_screenshots: cannot write into " << argv[1] << "\n";
  return saved ? 0 : 1;
}
