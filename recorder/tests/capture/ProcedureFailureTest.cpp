// Every procedure's commands in order, with each command failing in turn: the failure shows
// its messages right after that command, and the procedure goes on with the next one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CaptureFixture.h"

namespace orvane::recorder {
namespace {

using Commands = std::vector<std::string>;
using Messages = std::vector<std::string>;

// Lies outside the valid indexes, as 0 already stands for the first command.
constexpr int kNone = -1;
const char* const kMidi = "/music/song.mid";

// One row runs one procedure once. The commands are the same in the succeeding and the failing
// rows of a procedure, which is how the table states that a failure does not cut the sequence
// short.
struct ProcedureCase {
  const char* name;
  std::function<void(Capture&)> run;
  bool withMidi;
  // Counts from 0, so 1 in an OpenCapture row fails the "open new" command.
  int failingCall;  // index into commands, kNone when all succeed
  Messages messages;
  Commands commands;
};

// These lists must stand above kCases: they are filled at program start in the order of
// definition, and kCases copies them while it is being filled itself.
const Commands kOpen = {"close all", "open new type waveaudio alias capture"};
// The numbers follow from the fixture's state: 16 bits x 1 channel / 8 = 2, and 2 x 11025 = 22050.
const Commands kConfigure = {
    "seek capture to start",
    "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050"};
// The MIDI file is opened and started before the recording, so the record command has index 2.
const Commands kStartWithMidi = {"open \"/music/song.mid\" type sequencer alias midi", "play midi",
                                 "record capture"};
const Commands kStopWithMidi = {"stop capture", "stop midi"};
const Commands kPlayFrom = {"set capture time format ms", "play capture from 1500"};
const Commands kPosition = {"set capture time format ms", "status capture position"};
// The same length question is sent twice and its unit depends on the time format set just before
// it, so the order of the first four commands decides which answer is milliseconds and which is
// bytes.
const Commands kStatistics = {"set capture time format ms",    "status capture length",
                              "set capture time format bytes", "status capture length",
                              "status capture channels",       "status capture bitspersample",
                              "status capture samplespersec"};

// Plain functions give every procedure the same signature for the table, supplying fixed arguments
// where needed and dropping any result. The 1500 and the path used here reappear in the expected
// commands and messages.
void Open(Capture& c) { c.OpenCapture(); }
void Configure(Capture& c) { c.ConfigureCapture(); }
void Start(Capture& c) { c.StartRecording(); }
void Stop(Capture& c) { c.StopRecording(); }
void Play(Capture& c) { c.PlayFrom(1500); }
void Position(Capture& c) { c.GetPosition(); }
void Statistics(Capture& c) { c.GetStatistics(); }
void Close(Capture& c) { c.CloseCapture(); }
void Save(Capture& c) { c.SaveRecording("/recordings/take.wav"); }

// Each procedure has one row without a failure and one row for every command it sends. A single
// failure can show two messages, as the failed play command does, and their order counts. Adding a
// command to a procedure means extending its list, adding a failing row and shifting the indexes
// of the rows behind it.
const ProcedureCase kCases[] = {
    {"OpenCapture", Open, false, kNone, {}, kOpen},
    {"OpenCapture_CloseAllFails", Open, false, 0, {"Closing all MCI operations failed!"}, kOpen},
    {"OpenCapture_OpenFails", Open, false, 1, {"Opening new wave failed!"}, kOpen},

    {"ConfigureCapture", Configure, false, kNone, {}, kConfigure},
    {"ConfigureCapture_SeekFails", Configure, false, 0, {"Starting recording failed!"}, kConfigure},
    {"ConfigureCapture_FormatFails",
     Configure,
     false,
     1,
     {"Settings for recording not consistent"},
     kConfigure},

    {"StartRecording", Start, true, kNone, {}, kStartWithMidi},
    {"StartRecording_OpenMidiFails", Start, true, 0, {"Opening midi file failed!"}, kStartWithMidi},
    {"StartRecording_PlayMidiFails", Start, true, 1, {"Playing midi file failed!"}, kStartWithMidi},
    {"StartRecording_RecordFails",
     Start,
     true,
     2,
     {"Recording not possible, please restart your computer..."},
     kStartWithMidi},

    {"StopRecording", Stop, true, kNone, {}, kStopWithMidi},
    {"StopRecording_StopCaptureFails",
     Stop,
     true,
     0,
     {"Stopping recording failed!"},
     kStopWithMidi},
    {"StopRecording_StopMidiFails",
     Stop,
     true,
     1,
     {"Stopping playing midi file failed!"},
     kStopWithMidi},

    {"PlayFrom", Play, false, kNone, {}, kPlayFrom},
    {"PlayFrom_TimeFormatFails",
     Play,
     false,
     0,
     {"Setting format in milliseconds failed!"},
     kPlayFrom},
    {"PlayFrom_PlayFails",
     Play,
     false,
     1,
     {"Playing from indicated position failed!", "Play from position doesn't work...."},
     kPlayFrom},

    {"GetPosition", Position, false, kNone, {}, kPosition},
    {"GetPosition_TimeFormatFails",
     Position,
     false,
     0,
     {"Setting format in milliseconds failed!"},
     kPosition},
    {"GetPosition_StatusFails",
     Position,
     false,
     1,
     {"Finding position failed!", "Error in position"},
     kPosition},

    {"GetStatistics", Statistics, false, kNone, {}, kStatistics},
    {"GetStatistics_MsFormatFails",
     Statistics,
     false,
     0,
     {"Setting time format in milliseconds failed!"},
     kStatistics},
    {"GetStatistics_MsLengthFails",
     Statistics,
     false,
     1,
     {"Finding length recording in milliseconds failed!"},
     kStatistics},
    {"GetStatistics_BytesFormatFails",
     Statistics,
     false,
     2,
     {"Setting time format in bytes failed!"},
     kStatistics},
    {"GetStatistics_BytesLengthFails",
     Statistics,
     false,
     3,
     {"Finding length recording in bytes failed!"},
     kStatistics},
    {"GetStatistics_ChannelsFails",
     Statistics,
     false,
     4,
     {"Finding number of channels failed!"},
     kStatistics},
    {"GetStatistics_BitsFails", Statistics, false, 5, {"Finding resolution failed!"}, kStatistics},
    {"GetStatistics_RateFails", Statistics, false, 6, {"Finding sample rate failed!"}, kStatistics},

    {"CloseCapture", Close, false, kNone, {}, {"close capture"}},
    {"CloseCapture_Fails", Close, false, 0, {"Closing MCI failed!"}, {"close capture"}},

    {"SaveRecording", Save, false, kNone, {}, {"save capture \"/recordings/take.wav\""}},
    {"SaveRecording_Fails",
     Save,
     false,
     0,
     {"Saving file failed, file name was: /recordings/take.wav"},
     {"save capture \"/recordings/take.wav\""}},
};

class ProcedureFailureTest : public test::CaptureFixture,
                             public ::testing::TestWithParam<ProcedureCase> {};

TEST_P(ProcedureFailureTest, SendsEveryCommandAndReportsTheFailedOne) {
  const ProcedureCase& c = GetParam();
  // The file name has to be in the state before the procedure runs, since it decides whether the
  // MIDI commands are sent.
  if (c.withMidi) state_.MidiFileName = kMidi;
  // Without the check, -1 would be converted to the largest std::size_t.
  if (c.failingCall != kNone) service_.AnswerCall(static_cast<std::size_t>(c.failingCall), 263);

  c.run(capture_);

  EXPECT_EQ(service_.Commands(), c.commands);
  EXPECT_EQ(dialogs_.Messages(), c.messages);
  // Compares the number of commands sent before each message with the failing index plus one: if
  // call 1 fails, two commands have gone out. A message held back until the end of the procedure
  // would show a higher number. Rows without a failure expect no messages, so the loop has nothing
  // to check there.
  for (std::size_t commandsBefore : dialogs_.CommandsBefore()) {
    EXPECT_EQ(commandsBefore, static_cast<std::size_t>(c.failingCall + 1))
        << "a message was not shown right after the failed command";
  }
}

INSTANTIATE_TEST_SUITE_P(Procedures, ProcedureFailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProcedureCase>& info) {
                           // The names become part of the test names, so they must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvane::recorder
