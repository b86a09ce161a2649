// The media console: the loop against a scripted service, and the orvane-quenlo program itself
// fed with a here-document.
#include "capture/service/MciConsole.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "capture/service/MediaResult.h"
#include "support/ScriptedMediaService.h"

namespace orvane::test {
namespace {

TEST(MciConsole, AnswersEachCommandWithItsCodeAndReplyOnOneLine) {
  ScriptedMediaService service;
  service.Answer("status capture length", 0, "12360");
  service.Answer("bogus", 1);
  std::istringstream in("status capture length\n\n   \nbogus\r\nsave capture \"a b.wav\"");
  std::ostringstream out;
  RunMciConsole(in, out, service);
  EXPECT_EQ(out.str(), "0 12360\n1\n0\n");
  EXPECT_EQ(service.Commands(),
            (std::vector<std::string>{"status capture length", "bogus", "save capture \"a b.wav\""}));
}

// The program is built next to this test.
std::string ProgramPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo").string();
}

// Runs a shell script; returns its exit status and its standard output.
int RunShell(const std::string& script, std::string* output) {
  FILE* pipe = popen(script.c_str(), "r");
  if (pipe == nullptr) return -1;
  output->clear();
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, got);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class QuenloProgram : public testing::Test {
 protected:
  void SetUp() override {
    program_ = ProgramPath();
    ASSERT_TRUE(std::filesystem::exists(program_)) << program_;
  }
  std::string program_;
};

TEST_F(QuenloProgram, MciConsoleRunsCommandsFromAHereDocument) {
  std::string output;
  const int status = RunShell("'" + program_ + "' --mci <<'EOF'\n"
                              "open new type waveaudio alias capture\n"
                              "set capture alignment 2 bitspersample 16 samplespersec 8000 "
                              "channels 1 bytespersec 16000\n"
                              "status capture bitspersample\n"
                              "launch capture\n"
                              "close capture\n"
                              "status capture bitspersample\n"
                              "EOF\n",
                              &output);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "0\n0\n0 16\n" + std::to_string(ToCode(MediaResult::kUnrecognizedCommand)) +
                        "\n0\n" + std::to_string(ToCode(MediaResult::kUnknownDevice)) + "\n");
}

// Each line is answered only when what it waits for has ended, so the status lines that follow
// see it stopped at its "to" position.
TEST_F(QuenloProgram, MciConsoleWaitsForPlayAndRecord) {
  std::string output;
  const int status = RunShell("'" + program_ + "' --mci <<'EOF'\n"
                              "open new type waveaudio alias capture\n"
                              "set capture time format ms\n"
                              "record capture to 400 WAIT\n"
                              "status capture mode\n"
                              "status capture length\n"
                              "play capture from 0 to 200 wait notify\n"
                              "status capture mode\n"
                              "status capture position\n"
                              "record capture wait\n"
                              "status capture ready notify\n"
                              "close capture wait\n"
                              "EOF\n",
                              &output);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "0\n0\n0\n0 stopped\n0 400\n0\n0 stopped\n0 200\n" +
                        std::to_string(ToCode(MediaResult::kWaitWithoutEnd)) + "\n0 true\n0\n");
}

TEST_F(QuenloProgram, RecordFailsWhenNoSoundInputCanBeOpened) {
  std::string output;
  const int status = RunShell("PULSE_SERVER=unix:/nonexistent/socket '" + program_ +
                                  "' --mci 2>/dev/null <<'EOF'\n"
                                  "open new type waveaudio alias capture\n"
                                  "record capture\n"
                                  "status capture mode\n"
                                  "EOF\n",
                              &output);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "0\n" + std::to_string(ToCode(MediaResult::kNoAudioInput)) + "\n0 stopped\n");
}

TEST_F(QuenloProgram, HelpPrintsUsageAndNoArgumentsSayTheWindowIsMissing) {
  std::string output;
  EXPECT_EQ(RunShell("'" + program_ + "' --help", &output), 0);
  EXPECT_NE(output.find("--mci"), std::string::npos) << output;
  EXPECT_EQ(RunShell("'" + program_ + "' 2>&1 </dev/null", &output), 1);
  EXPECT_NE(output.find("window"), std::string::npos) << output;
}

}  // namespace
}  // namespace orvane::test
