// What the synthesizer keeps in memory: the instruments chosen on its channels and the ones the
// song calls for, loaded before they are needed, not the whole soundfont.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/SoundFontLocator.h"
#include "backends/SystemMidiOutput.h"

namespace orvane {
namespace {

// Resident memory of this process in bytes.
double ResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return 1024.0 * std::stod(line.substr(6));
  return -1;
}

TEST(SynthMemory, OnlyTheChosenAndTheSongsInstrumentsAreLoaded) {
  ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run under scripts/test's sound server";
  const std::string soundFont = FindSoundFont();
  ASSERT_FALSE(soundFont.empty());
  // The samples make up nearly all of a General MIDI soundfont file.
  const double soundFontBytes = static_cast<double>(std::filesystem::file_size(soundFont));
  const double before = ResidentBytes();
  SystemMidiOutput output;
  ASSERT_EQ(output.Open(-1), 0);
  ASSERT_TRUE(output.WaitUntilReady());
  // Every channel starts on the piano, the percussion channel on the drum kit.
  const double opened = ResidentBytes() - before;

  SongSounds everything;
  everything.Programs.set();
  everything.Percussion = true;
  output.KeepSoundsReady(everything);
  const double allKept = ResidentBytes() - before;
  // Shadow memory under the sanitizers grows both figures alike, so they are compared with
  // each other and with the file.
  EXPECT_GT(allKept, soundFontBytes / 2) << "keeping every instrument ready loaded no samples";
  EXPECT_GT(allKept, 3 * opened) << "the whole soundfont was loaded at the start";

  output.KeepSoundsReady(SongSounds{});
  const double let = ResidentBytes() - before;
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory in quarantine; the release is checked in other builds.
  (void)let;
#else
  EXPECT_LT(let, allKept - soundFontBytes / 5) << "instruments no longer called for stayed loaded";
#endif
}

}  // namespace
}  // namespace orvane
