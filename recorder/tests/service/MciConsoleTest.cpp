// The media console: the loop against a scripted service, and the orvane-quenlo program itself
// fed with a here-document.
#include "service/MciConsole.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>

#include "ServiceTestSupport.h"
#include "service/MediaResult.h"
#include "support/ScriptedMediaService.h"

namespace orvane::recorder::test {
namespace {

namespace fs = std::filesystem;

// Blank input lines, empty or only spaces, are neither sent nor answered, so five lines give three
// answers. The carriage return after "bogus" is dropped before the command is sent, and the last
// line counts although no newline ends it. It has no scripted answer and gets a bare 0. A command
// without a reply prints its code with no blank after it.
TEST(MciConsole, AnswersEachCommandWithItsCodeAndReplyOnOneLine) {
  ScriptedMediaService service;
  service.Answer("status capture length", 0, "12360");
  service.Answer("bogus", 1);
  std::istringstream in("status capture length\n\n   \nbogus\r\nsave capture \"a b.wav\"");
  std::ostringstream out;
  RunMciConsole(in, out, service);
  EXPECT_EQ(out.str(), "0 12360\n1\n0\n");
  EXPECT_EQ(service.Commands(), (std::vector<std::string>{"status capture length", "bogus",
                                                          "save capture \"a b.wav\""}));
}

// Yields `size` bytes of 'x' without holding them, then `rest`.
class LongLineBuffer : public std::streambuf {
 public:
  // The block is filled once and handed out again and again, so a line of any length costs 4096
  // bytes here.
  LongLineBuffer(std::size_t size, std::string rest) : left_(size), rest_(std::move(rest)) {
    block_.assign(4096, 'x');
  }

 protected:
  // The stream calls this each time its get area is used up. The long line goes out in blocks, the
  // last one cut to what is left: 48 MiB takes 12288 calls.
  int_type underflow() override {
    if (left_ > 0) {
      const std::size_t n = std::min(left_, block_.size());
      left_ -= n;
      setg(block_.data(), block_.data(), block_.data() + n);
      return traits_type::to_int_type(block_[0]);
    }
    // The flag lets the rest go out once; without it the next call would serve the same bytes
    // again and the input would never end. An empty rest falls through to the end of input.
    if (!restGiven_) {
      restGiven_ = true;
      setg(rest_.data(), rest_.data(), rest_.data() + rest_.size());
      if (!rest_.empty()) return traits_type::to_int_type(rest_[0]);
    }
    return traits_type::eof();
  }

 private:
  std::size_t left_;
  std::string rest_;
  std::string block_;
  bool restGiven_ = false;
};

// The limit counts the command alone, so a line of exactly the limit passes with either ending. A
// refused line gets one answer however long it is, and the command after it must still be
// answered, which shows that the remainder of the long line was skipped and not read as further
// commands.
TEST(MciConsole, RefusesLinesLongerThanACommandMayBeAndGoesOn) {
  struct Case {
    const char* name;
    std::size_t bytes;
    const char* ending;
    bool sent;
  };
  const Case cases[] = {
      {"longest", kMaxCommandBytes, "\n", true},
      {"longest with a carriage return", kMaxCommandBytes, "\r\n", true},
      {"one byte more", kMaxCommandBytes + 1, "\n", false},
      {"one byte more at the end of the input", kMaxCommandBytes + 1, "", false},
      {"many megabytes", std::size_t{48} << 20, "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMediaService service;
    // An empty ending marks the case where the input stops inside the long line; no command
    // follows it then, and only one answer is expected.
    const bool last = *c.ending == '\0';
    LongLineBuffer buffer(c.bytes, std::string(c.ending) + (last ? "" : "status capture mode\n"));
    std::istream in(&buffer);
    std::ostringstream out;
    RunMciConsole(in, out, service);
    const std::string first =
        c.sent ? "0\n" : std::to_string(ToCode(MediaResult::kCommandTooLong)) + "\n";
    EXPECT_EQ(out.str(), first + (last ? "" : "0\n"));
    // A refused line must not reach the service, not even cut short: the count is 2 when both
    // lines are sent, 1 when only the status line is, 0 when the refused line was the last. It is
    // asserted because the check below reads the first element.
    ASSERT_EQ(service.Commands().size(), (c.sent ? 1u : 0u) + (last ? 0u : 1u));
    if (c.sent) {
      EXPECT_EQ(service.Commands()[0], std::string(c.bytes, 'x'));
    }
  }
}

// The program is built next to this test.
std::string ProgramPath() {
  // The link names the running test binary, so the program is found whatever the working directory
  // is.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo").string();
}

// Runs a shell script; returns its exit status and its standard output.
int RunShell(const std::string& script, std::string* output) {
  // Only standard output comes through the pipe; a script that wants standard error checked has to
  // redirect it.
  FILE* pipe = popen(script.c_str(), "r");
  if (pipe == nullptr) return -1;
  output->clear();
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, got);
  // The output has been read to its end before this wait; a child blocked on a full pipe would
  // otherwise never exit.
  const int status = pclose(pipe);
  // An exit status exists only for a child that exited by itself; one ended by a signal gives -1,
  // as does a pipe that could not be opened.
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

// The quoted EOF keeps the shell from expanding anything in the commands. A refused command does
// not end the loop or change the exit status: the unknown verb gets its code, the close after it
// still works, and only then is the alias unknown.
TEST_F(QuenloProgram, MciConsoleRunsCommandsFromAHereDocument) {
  std::string output;
  const int status = RunShell("'" + program_ +
                                  "' --mci <<'EOF'\n"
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
  // The length of 400 and the position of 200 are exact, in the milliseconds set at the start. A
  // record that waits but has no "to" would never end, so it is refused at once, and the device
  // still answers as ready afterwards. "WAIT" in capitals works like "wait".
  std::string output;
  const int status = RunShell("'" + program_ +
                                  "' --mci <<'EOF'\n"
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

// The sound server's own rate: the console takes it, and the saved take holds the tone at its
// pitch, so the samples really are 48000 a second and not another rate under that label.
TEST_F(QuenloProgram, MciConsoleRecordsATakeAt48000) {
  ScratchFolder folder;
  WriteToneFile(folder / "tone.wav", {{1000, 20}}, 0.5);
  // The tone must already be sounding when the program starts, since the take is only 600 ms long.
  TonePlayer tone(folder / "tone.wav");
  ASSERT_TRUE(tone.WaitUntilPlaying());
  const fs::path take = folder / "take.wav";
  std::string output;
  const int status = RunShell("'" + program_ +
                                  "' --mci <<'EOF'\n"
                                  "open new type waveaudio alias capture\n"
                                  "set capture alignment 4 bitspersample 16 samplespersec 48000 "
                                  "channels 2 bytespersec 192000\n"
                                  "set capture time format ms\n"
                                  "record capture to 600 wait\n"
                                  "status capture samplespersec\n"
                                  "save capture " +
                                  take.string() + "\nEOF\n",
                              &output);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "0\n0\n0\n0\n0 48000\n0\n");
  WavData wav;
  ASSERT_TRUE(ReadWav(take, &wav));
  EXPECT_EQ(wav.sampleRate, 48000);
  EXPECT_EQ(wav.channels, 2);
  // 600 ms at 48 frames a millisecond is 28800 frames, with none missing or extra.
  EXPECT_EQ(wav.frames, 600 * 48);
  // Samples taken at 44100 but labelled 48000 would put the tone near 1088 Hz, far outside the 5
  // Hz allowed.
  EXPECT_NEAR(StrongestFrequency(wav.mono, 48000, 500, 2000), 1000, 5);
}

TEST_F(QuenloProgram, RecordFailsWhenNoSoundInputCanBeOpened) {
  std::string output;
  // The variable is set for this one program run and leaves the test's own environment alone.
  // Opening the device still succeeds; the missing server shows only at "record", after which the
  // device reports itself stopped.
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

TEST_F(QuenloProgram, HelpPrintsUsageAndAnUnknownOptionIsRefused) {
  std::string output;
  EXPECT_EQ(RunShell("'" + program_ + "' --help", &output), 0);
  EXPECT_NE(output.find("--mci"), std::string::npos) << output;
  // Standard error is merged so that the usage text is found on either stream, and the empty input
  // keeps the program from waiting on the terminal.
  EXPECT_EQ(RunShell("'" + program_ + "' --record-now 2>&1 </dev/null", &output), 2);
  EXPECT_NE(output.find("Usage"), std::string::npos) << output;
}

// What the sound libraries say about a failure reaches the failed command's reply, and the
// terminal only for a developer who asks for it.
TEST_F(QuenloProgram, LibraryMessagesStayOffTheTerminalUnlessDebugging) {
  ScratchFolder folder;
  WriteBytes(folder / "tune.mid", SingleNoteMidi(0, 480, 960));
  // A soundfont by its header, and nothing after it.
  WriteBytes(folder / "bad.sf2", {'R', 'I', 'F', 'F', 12,  0,   0,    0,    's', 'f',
                                  'b', 'k', 'L', 'I', 'S', 'T', 0xFF, 0xFF, 0,   0});
  struct Case {
    const char* name;
    std::string environment;
    std::string commands;
    std::string answers;  // what the answers begin with
  };
  const Case cases[] = {
      {"no sound server", "PULSE_SERVER=unix:" + (folder / "no-server").string(),
       "open new type waveaudio alias capture\nrecord capture\n", "0\n8"},
      {"broken soundfont", "ORVANE_SOUNDFONT=" + (folder / "bad.sf2").string(),
       "open \"" + (folder / "tune.mid").string() +
           "\" type sequencer alias midi\nplay midi wait\n",
       "0\n13 fluidsynth: "},
  };
  for (const Case& c : cases) {
    for (const bool debugging : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (debugging ? ", debugging" : ""));
      const fs::path errors = folder / "stderr.txt";
      std::string output;
      // A debugging variable inherited from the developer's shell is removed first, or the quiet
      // run would not be quiet. The errors file is truncated by each run, so it holds that run's
      // messages alone.
      const int status = RunShell(
          "env -u ORVANE_DEBUG " + c.environment + (debugging ? " ORVANE_DEBUG=1 '" : " '") +
              program_ + "' --mci 2>'" + errors.string() + "' <<'EOF'\n" + c.commands + "EOF\n",
          &output);
      EXPECT_EQ(status, 0);
      // The answers are the same with and without debugging; only the beginning is compared, as
      // the text after it comes from the library.
      EXPECT_EQ(output.rfind(c.answers, 0), 0u) << output;
      const std::string printed = ReadText(errors);
      if (debugging) {
        EXPECT_FALSE(printed.empty());
      } else {
        EXPECT_EQ(printed, "");
      }
    }
  }
}

}  // namespace
}  // namespace orvane::recorder::test
