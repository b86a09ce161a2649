/*
 * Builds small MIDI files byte by byte and checks the playing time that MidiFileMilliseconds
 * reports for them. SmfFile wraps track bodies in a header and track chunks, WithoutLastBytes cuts
 * a finished file short, and a TimingCase pairs the bytes with the expected return value and time.
 * One parameterised test runs over the table at the end.
 */
#include "service/MidiFileTiming.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::recorder {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `bytes` bytes of the value, highest first: 6 in 4 bytes becomes 00 00 00 06.
// `bytes` may be at most 4, since a 32-bit value cannot be shifted further.
void PutBigEndian(Bytes* out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A Standard MIDI File of the given track bodies (events as bytes, deltas included).
Bytes SmfFile(std::uint16_t format, std::uint16_t division, const std::vector<Bytes>& tracks) {
  Bytes file = {'M', 'T', 'h', 'd'};
  PutBigEndian(&file, 6, 4);
  PutBigEndian(&file, format, 2);
  PutBigEndian(&file, static_cast<std::uint32_t>(tracks.size()), 2);
  PutBigEndian(&file, division, 2);
  for (const Bytes& track : tracks) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBigEndian(&file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

// The track length SmfFile wrote stays, so the track claims more bytes than follow. `count` must
// not exceed the file's size, as the subtraction is unsigned.
Bytes WithoutLastBytes(Bytes file, std::size_t count) {
  file.resize(file.size() - count);
  return file;
}

struct TimingCase {
  std::string name;
  Bytes file;
  bool readable;
  // 0 where the file is unreadable: the test starts from -1, so a refusal must write the result
  // too.
  std::int64_t milliseconds;
};

class MidiFileTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(MidiFileTiming, GivesThePlayingTime) {
  std::int64_t milliseconds = -1;
  EXPECT_EQ(MidiFileMilliseconds(GetParam().file, &milliseconds), GetParam().readable);
  EXPECT_EQ(milliseconds, GetParam().milliseconds);
}

// 480 ticks per quarter note; deltas 0x83 0x60 = 480 and 0x87 0x40 = 960.
const Bytes kEnd960 = {0x87, 0x40, 0xFF, 0x2F, 0x00};
const Bytes kNote960 = {
    0x00, 0xC0, 0x13, 0x00, 0x90, 0x3C, 0x64, 0x87,
    0x40, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};  // running status releases the note

// In the two-track case 0x03D090 is 250000 us a quarter note, so the other track's 960 ticks last
// 500 ms. Division 0xE728 is -25 and 40, 1000 ticks a second, and delta 0x8F 0x50 is 2000 ticks.
// The cut file loses its end event but keeps that event's delta, which must not count: 1000 ms,
// not 2000.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiFileTiming,
    testing::Values(
        TimingCase{"NoTempoIs120Bpm", SmfFile(0, 480, {kEnd960}), true, 1000},
        TimingCase{"TempoChangeHalfway",
                   SmfFile(0, 480, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 500000 us
                                     0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 1000000 us
                                     0x83, 0x60, 0xFF, 0x2F, 0x00}}),
                   true, 1500},
        TimingCase{
            "TempoOfTheFirstTrackTimesTheLongestTrack",
            SmfFile(1, 480,
                    {{0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0xFF, 0x2F, 0x00}, kNote960}),
            true, 500},
        TimingCase{"SystemExclusiveAndTextAreSkipped",
                   SmfFile(0, 480,
                           {{0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0xFF, 0x01, 0x02, 'h', 'i',
                             0x87, 0x40, 0xFF, 0x2F, 0x00}}),
                   true, 1000},
        TimingCase{"Smpte25FramesOf40Ticks", SmfFile(0, 0xE728, {{0x8F, 0x50, 0xFF, 0x2F, 0x00}}),
                   true, 2000},
        TimingCase{
            "CutShortCountsToItsLastWholeEvent",
            WithoutLastBytes(
                SmfFile(0, 480, {{0x87, 0x40, 0x90, 0x3C, 0x64, 0x87, 0x40, 0xFF, 0x2F, 0x00}}), 3),
            true, 1000},
        TimingCase{"DataWithoutStatusEndsTheTrack",
                   SmfFile(0, 480, {{0x83, 0x60, 0x3C, 0x64, 0x87, 0x40, 0xFF, 0x2F, 0x00}}), true,
                   0},
        TimingCase{"DivisionZero", SmfFile(0, 0, {kEnd960}), false, 0},
        TimingCase{"NotAMidiFile", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0},
                   false, 0}),
    [](const testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane::recorder
