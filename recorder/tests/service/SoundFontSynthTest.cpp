// The sequencer's synthesizer keeps in memory what the opened MIDI file chooses, before it plays,
// rather than the whole soundfont.
#include "service/SoundFontSynth.h"

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVANE_SANITIZED 1
#endif
#endif
#if ORVANE_SANITIZED
// The sanitizers' runtimes count what their allocators hand out; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "service/SoundFontLocator.h"

namespace orvane::recorder::test {
namespace {

// Bytes the program has allocated and not freed. Resident memory would not tell: the allocator
// keeps freed pages, which earlier tests in the same process then lend to later ones.
double AllocatedBytes() {
#if ORVANE_SANITIZED
  return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

void PutBigEndian(std::vector<std::uint8_t>* bytes, std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i)
    bytes->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A format 0 file of one track holding events (each after a delta time of 0) and its end.
std::vector<std::uint8_t> MidiFileOf(const std::vector<std::uint8_t>& events) {
  std::vector<std::uint8_t> track = events;
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
  PutBigEndian(&file, 6, 4);
  PutBigEndian(&file, 0, 2);
  PutBigEndian(&file, 1, 2);
  PutBigEndian(&file, 480, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutBigEndian(&file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// Every General MIDI program, read the ways a file may put it: after a system-exclusive message
// and a text event, in running status, and half of them from a bank the soundfont lacks (which
// FluidSynth replaces by bank 0).
std::vector<std::uint8_t> EveryProgram() {
  std::vector<std::uint8_t> events = {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00,
                                      0xFF, 0x01, 0x03, 'a',  'b',  'c',  0x00, 0xC0, 0x00};
  for (int program = 1; program < 64; ++program)
    events.insert(events.end(), {0x00, static_cast<std::uint8_t>(program)});
  events.insert(events.end(), {0x00, 0xB1, 0x00, 0x05});
  for (int program = 64; program < 128; ++program)
    events.insert(events.end(), {0x00, 0xC1, static_cast<std::uint8_t>(program)});
  return events;
}

TEST(SoundFontSynth, KeepsLoadedWhatTheOpenedFileChoosesAndLetsGoOfTheRest) {
  const std::string soundFont = FindGeneralMidiSoundFont();
  ASSERT_FALSE(soundFont.empty());
  const double soundFontBytes = static_cast<double>(std::filesystem::file_size(soundFont));
  const double before = AllocatedBytes();
  SoundFontSynth synth;
  // A file opened while the soundfont loads has its presets loaded with it.
  synth.KeepPresetsOf(MidiFileOf({0x00, 0x90, 60, 100}));
  synth.Load(soundFont);
  ASSERT_TRUE(synth.WaitUntilLoaded());
  const double plain = AllocatedBytes() - before;

  synth.KeepPresetsOf(MidiFileOf(EveryProgram()));
  const double every = AllocatedBytes() - before;
  EXPECT_GT(every, 0.6 * soundFontBytes) << "the file's programs were not loaded";
  EXPECT_GT(every, 3 * plain) << "more than the default piano and drum kit was loaded at the start";

  synth.KeepPresetsOf(MidiFileOf({}));
  const double let = AllocatedBytes() - before;
  EXPECT_LT(let, every - soundFontBytes / 3) << "the previous file's programs stayed loaded";
}

}  // namespace
}  // namespace orvane::recorder::test
