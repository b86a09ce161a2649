// The real output without sound: device listing, failing opens, and the soundfont search.
#include "backends/SystemMidiOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/OpenResult.h"
#include "backends/SoundFontLocator.h"
#include "files/TempFolder.h"

namespace orvane::composer {
namespace {

class SoundFontVariable {
 public:
  explicit SoundFontVariable(const std::string& value) {
    setenv(kSoundFontVariable, value.c_str(), 1);
  }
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
  for (const Case& c :
       {Case{chosen, chosen}, Case{pipe, fallback}, Case{folder.PathOf("none.sf2"), fallback},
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

// Run only as the child of the test below, whose standard error it writes to.
TEST(SystemMidiOutput, DISABLED_ListAndOpenPorts) {
  SystemMidiOutput output;
  output.ListDevices();
  output.Open(0);
  output.Close();
}

// This test program run again for the test above, with debugging on or off; what it wrote on
// standard error.
std::string ChildStandardError(bool debugging) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::string(*variable).rfind("ORVANE_DEBUG=", 0) != 0) environment.emplace_back(*variable);
  if (debugging) environment.emplace_back("ORVANE_DEBUG=1");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=SystemMidiOutput.DISABLED_ListAndOpenPorts";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return "the child failed";
  return text;
}

// The ALSA sequencer, RtMidi and JACK print their misses on a machine without a MIDI system;
// the composer keeps them off the terminal unless ORVANE_DEBUG asks for them.
TEST(SystemMidiOutput, TheMidiLibrariesSayNothingUnlessDebugging) {
  ASSERT_FALSE(std::filesystem::exists("/dev/snd/seq"));
  EXPECT_EQ(ChildStandardError(false), "");
  const std::string debugging = ChildStandardError(true);
  EXPECT_NE(debugging.find("ALSA lib"), std::string::npos) << debugging;
  EXPECT_NE(debugging.find("/dev/snd/seq"), std::string::npos) << debugging;
}

}  // namespace
}  // namespace orvane::composer
