// The real output without sound: device listing, failing opens, and the soundfont search.
#include "backends/SystemMidiOutput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "backends/OpenResult.h"
#include "backends/SoundFontLocator.h"
#include "files/TempFolder.h"

namespace orvane {
namespace {

class SoundFontVariable {
 public:
  explicit SoundFontVariable(const std::string& value) { setenv(kSoundFontVariable, value.c_str(), 1); }
  ~SoundFontVariable() { unsetenv(kSoundFontVariable); }
};

TEST(SoundFontLocator, TheVariableComesFirstButOnlyForARegularFile) {
  test::TempFolder folder;
  const std::string chosen = folder.PathOf("mine.sf2");
  test::WriteWholeFile(chosen, "x");
  const std::string pipe = folder.PathOf("pipe.sf2");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string fallback = FindSoundFont();
  ASSERT_FALSE(fallback.empty()) << "the test machine has a General MIDI soundfont";
  struct Case {
    std::string Variable;
    std::string Expected;
  };
  for (const Case& c : {Case{chosen, chosen}, Case{pipe, fallback}, Case{folder.PathOf("none.sf2"), fallback},
                        Case{folder.Path().string(), fallback}}) {
    SoundFontVariable variable(c.Variable);
    EXPECT_EQ(FindSoundFont(), c.Expected) << c.Variable;
  }
}

TEST(SystemMidiOutput, WithoutAMidiSystemNoPortIsOfferedAndOpeningOneFails) {
  // The test machine has no /dev/snd/seq, where RtMidi's constructor throws.
  ASSERT_FALSE(std::filesystem::exists("/dev/snd/seq"));
  SystemMidiOutput output;
  EXPECT_TRUE(output.ListDevices().empty());
  EXPECT_EQ(output.Open(0), kOpenBadDevice);
  EXPECT_EQ(output.Open(9), kOpenBadDevice);
  output.Send(0x7F3C90u);  // reaches nothing, harms nothing
  output.Close();
}

TEST(SystemMidiOutput, SynthesizerWithoutASoundFontFailsToOpen) {
  test::TempFolder folder;
  const std::string bad = folder.PathOf("bad.sf2");
  test::WriteWholeFile(bad, "RIFF");
  SystemMidiOutput output(bad);
  EXPECT_EQ(output.Open(-1), kOpenNoSoundFont);
  EXPECT_TRUE(output.AudioDriver().empty());
  EXPECT_FALSE(output.WaitUntilReady());
  output.Send(0x7F3C90u);
}

}  // namespace
}  // namespace orvane
