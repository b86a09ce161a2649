// NoteOn, NoteOff and SelectInstrument on CurrentChannel, with the percussion state per channel.
#include <gtest/gtest.h>

#include "core/Composer.h"
#include "midi/MessageText.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::MessageTexts;
using test::RecordingMidiOutput;
using Texts = std::vector<std::string>;

class ChannelMessagesTest : public ::testing::Test {
 protected:
  // Declared before composer, which holds its address, so it is constructed first and destroyed
  // last.
  RecordingMidiOutput output;
  Composer composer{&output};
};

TEST_F(ChannelMessagesTest, MelodicNotesSoundKey127MinusRowOnTheCurrentChannel) {
  struct Case {
    int channel, row;
    const char* on;
    const char* off;
  };
  // Row 0 is the highest key: row 67 gives 127 - 67 = 60. The texts read channel, key and, for
  // note on, velocity.
  const Case cases[] = {
      {0, 67, "on 0 60 127", "off 0 60"},
      {2, 0, "on 2 127 127", "off 2 127"},
      {7, 127, "on 7 0 127", "off 7 0"},
  };
  for (const Case& c : cases) {
    // Drops the messages of the case before, so the comparison covers this case alone.
    output.Sent.clear();
    composer.CurrentChannel = static_cast<int16_t>(c.channel);
    const SoundingNote note = composer.NoteOn(c.row);
    composer.NoteOff(c.row);
    EXPECT_EQ(MessageTexts(output), (Texts{c.on, c.off}))
        << "channel " << c.channel << " row " << c.row;
    EXPECT_EQ(note.Channel, c.channel);
    EXPECT_EQ(note.Key, 127 - c.row);
    EXPECT_EQ(composer.CurrentChannel, c.channel);
  }
}

TEST_F(ChannelMessagesTest, PercussionChannelSoundsItsKeyOnChannel10WhateverTheRow) {
  composer.CurrentChannel = 4;
  composer.SelectInstrument(130);
  EXPECT_TRUE(output.Sent.empty()) << "choosing a percussion sound sends nothing";
  EXPECT_TRUE(composer.DrumChannel[4]);
  // The key is the index minus 93, here 130 - 93 = 37.
  EXPECT_EQ(composer.DrumNote[4], 37);

  composer.NoteOn(5);
  composer.NoteOn(120);
  composer.NoteOff(67);
  // Channels count from 0 in the messages, so MIDI channel 10 appears as 9. Rows 5, 120 and 67 all
  // give key 37.
  EXPECT_EQ(MessageTexts(output), (Texts{"on 9 37 127", "on 9 37 127", "off 9 37"}));

  // Other channels keep playing their program.
  output.Sent.clear();
  composer.CurrentChannel = 5;
  composer.NoteOn(67);
  EXPECT_EQ(MessageTexts(output), (Texts{"on 5 60 127"}));
}

TEST_F(ChannelMessagesTest, PercussionIndicesMapToKeysIndexMinus93) {
  // Includes both ends of the percussion range, 128 and 174.
  const std::pair<int, int> cases[] = {{128, 35}, {130, 37}, {174, 81}};
  for (const auto& [index, key] : cases) {
    composer.CurrentChannel = 1;
    composer.SelectInstrument(index);
    EXPECT_EQ(composer.NoteOn(0).Key, key) << "index " << index;
    EXPECT_EQ(composer.DrumNote[1], key);
  }
}

TEST_F(ChannelMessagesTest, ProgramSelectionSendsBankSelectThenProgramAndClearsPercussion) {
  composer.CurrentChannel = 3;
  composer.SelectInstrument(140);
  composer.SelectInstrument(0);
  // Choosing 140 sent nothing, so these three words all come from choosing 0. The status byte with
  // the channel is lowest and the first data byte is next: 8368 is 32 * 256 + 176, controller 32
  // with value 0.
  EXPECT_EQ(output.Messages(), (std::vector<uint32_t>{176u + 3, 8368u + 3, 192u + 3}));
  EXPECT_FALSE(composer.DrumChannel[3]);

  output.Sent.clear();
  composer.SelectInstrument(127);
  EXPECT_EQ(MessageTexts(output), (Texts{"control 3 0 0", "control 3 32 0", "program 3 127"}));
  composer.NoteOn(67);
  EXPECT_EQ(MessageTexts(output).back(), "on 3 60 127");
}

TEST_F(ChannelMessagesTest, IndicesOutsideTheInstrumentListAreIgnored) {
  composer.CurrentChannel = 2;
  composer.SelectInstrument(131);
  // Valid indices run from 0 to 174, so -1 and 175 lie just outside. The channel keeps what 131
  // gave it, key 131 - 93 = 38.
  for (int index : {-1, 175, 1000}) composer.SelectInstrument(index);
  EXPECT_TRUE(output.Sent.empty());
  EXPECT_TRUE(composer.DrumChannel[2]);
  EXPECT_EQ(composer.DrumNote[2], 38);
}

// A SoundingNote carries the channel and key its NoteOn used. Passing it to NoteOff ends that very
// note after the instrument has changed; going by row would use the channel's present state and
// miss the percussion key 57.
TEST_F(ChannelMessagesTest, NoteOffOfASoundingNoteGoesWhereItsNoteOnWent) {
  composer.CurrentChannel = 6;
  const SoundingNote melodic = composer.NoteOn(67);
  composer.SelectInstrument(150);
  const SoundingNote percussion = composer.NoteOn(67);
  composer.SelectInstrument(10);
  composer.NoteOff(melodic);
  composer.NoteOff(percussion);
  composer.NoteOff(SoundingNote{});  // nothing sounds: nothing to end
  const Texts expected{"on 6 60 127",  "on 9 57 127", "control 6 0 0", "control 6 32 0",
                       "program 6 10", "off 6 60",    "off 9 57"};
  EXPECT_EQ(MessageTexts(output), expected);
}

// A Composer built without an output must accept the same calls and still track which channels
// play percussion.
TEST(ChannelMessagesWithoutOutput, SendNothingAndKeepTheChannelState) {
  Composer composer;
  composer.CurrentChannel = 1;
  composer.SelectInstrument(129);
  composer.NoteOn(10);
  composer.NoteOff(10);
  EXPECT_TRUE(composer.DrumChannel[1]);
  composer.SelectInstrument(3);
  EXPECT_FALSE(composer.DrumChannel[1]);
}

}  // namespace
}  // namespace orvane::composer
