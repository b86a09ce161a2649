// The device menu and the tempo bar's column interval.
#include <gtest/gtest.h>

#include "core/Composer.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::RecordingMidiOutput;

TEST(DeviceMenu, EntryKOpensDeviceKMinus1AfterClosingTheCurrentOne) {
  RecordingMidiOutput output;
  Composer composer{&output};
  const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {3, 2}, {10, 9}};
  for (const auto& [entry, device] : cases) {
    // One composer and one output serve all four cases, so the call log is emptied first.
    // Otherwise the comparison below would also see the earlier entries' close and open calls.
    output.DeviceCalls.clear();
    EXPECT_EQ(composer.ChooseDevice(entry), 0);
    EXPECT_EQ(composer.MidiDeviceId, device) << "entry " << entry;
    EXPECT_EQ(output.DeviceCalls,
              (std::vector<std::string>{"close", "open " + std::to_string(device)}));
  }
}

TEST(DeviceMenu, AFailedOpenIsReportedAndTheChoiceStands) {
  RecordingMidiOutput output;
  Composer composer{&output};
  output.OpenResult = 4;
  EXPECT_EQ(composer.ChooseDevice(3), 4);
  EXPECT_EQ(composer.MidiDeviceId, 2);
  // A different error code shows that the second result comes from a fresh open and not from a
  // remembered failure. The log below also shows a close before the reopen, although the first
  // open had failed.
  output.OpenResult = 2;
  EXPECT_EQ(composer.ChooseDevice(3), 2) << "choosing the same entry reopens the device";
  EXPECT_EQ(output.DeviceCalls, (std::vector<std::string>{"close", "open 2", "close", "open 2"}));
}

TEST(DeviceMenu, ChannelStateSurvivesADeviceChange) {
  RecordingMidiOutput output;
  Composer composer{&output};
  composer.CurrentChannel = 4;
  // Instrument 140 marks channel 4 as percussion with key 47 and sends no message, which the empty
  // log at the end relies on.
  composer.SelectInstrument(140);
  composer.ChooseDevice(2);
  EXPECT_TRUE(composer.DrumChannel[4]);
  EXPECT_EQ(composer.DrumNote[4], 47);
  EXPECT_TRUE(output.Sent.empty()) << "no program change after an open";
}

// The interval is quantised to 1000 / k ms, k = tempo / 15 rounded.
TEST(Tempo, EveryTempoFallsInItsIntervalStep) {
  struct Step {
    int lowest, highest, interval;
  };
  // The bands join without gaps from 20 to 300. Tempo 97 gives 6.47, so k = 6 and 1000 / 6 is cut
  // to 166; tempo 98 gives 6.53, so k = 7 and the interval is 142.
  const Step steps[] = {
      {20, 22, 1000}, {23, 37, 500},  {38, 52, 333},   {53, 67, 250},   {68, 82, 200},
      {83, 97, 166},  {98, 112, 142}, {113, 127, 125}, {128, 142, 111}, {143, 157, 100},
      {158, 172, 90}, {173, 187, 83}, {188, 202, 76},  {203, 217, 71},  {218, 232, 66},
      {233, 247, 62}, {248, 262, 58}, {263, 277, 55},  {278, 292, 52},  {293, 300, 50},
  };
  Composer composer;
  for (const Step& step : steps) {
    for (int tempo = step.lowest; tempo <= step.highest; ++tempo) {
      EXPECT_EQ(ColumnIntervalFor(tempo), step.interval) << "tempo " << tempo;
      composer.SetTempo(tempo);
      EXPECT_EQ(composer.Tempo, tempo);
      EXPECT_EQ(composer.ColumnInterval, step.interval) << "tempo " << tempo;
    }
  }
}

TEST(Tempo, StartsAt120With125MsColumnsAndStaysWithinTheBar) {
  Composer composer;
  EXPECT_EQ(composer.Tempo, 120);
  EXPECT_EQ(composer.ColumnInterval, 125);
  // Tempo 5 unclamped would round k to 0 and leave no valid divisor. Held at 20, k is 1 and the
  // interval 1000 ms.
  composer.SetTempo(5);
  EXPECT_EQ(composer.Tempo, 20);
  EXPECT_EQ(composer.ColumnInterval, 1000);
  composer.SetTempo(400);
  EXPECT_EQ(composer.Tempo, 300);
  EXPECT_EQ(composer.ColumnInterval, 50);
}

}  // namespace
}  // namespace orvane::composer
