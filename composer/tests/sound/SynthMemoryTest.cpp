// What the synthesizer keeps in memory: the instruments chosen on its channels and the ones the
// song calls for, loaded before they are needed, not the whole soundfont.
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

#include <filesystem>
#include <string>

#include "backends/SoundFontLocator.h"
#include "backends/SystemMidiOutput.h"

namespace orvane::composer {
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

TEST(SynthMemory, OnlyTheChosenAndTheSongsInstrumentsAreLoaded) {
  ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run under scripts/test's sound server";
  const std::string soundFont = FindSoundFont();
  ASSERT_FALSE(soundFont.empty());
  // The samples make up nearly all of a General MIDI soundfont file.
  const double soundFontBytes = static_cast<double>(std::filesystem::file_size(soundFont));
  const double before = AllocatedBytes();
  SystemMidiOutput output;
  ASSERT_EQ(output.Open(-1), 0);
  ASSERT_TRUE(output.WaitUntilReady());
  // Every channel starts on the piano, the percussion channel on the drum kit.
  const double opened = AllocatedBytes() - before;

  SongSounds everything;
  everything.Programs.set();
  everything.Percussion = true;
  output.KeepSoundsReady(everything);
  const double allKept = AllocatedBytes() - before;
  EXPECT_GT(allKept, soundFontBytes / 2) << "keeping every instrument ready loaded no samples";
  EXPECT_GT(allKept, 3 * opened) << "the whole soundfont was loaded at the start";

  output.KeepSoundsReady(SongSounds{});
  const double let = AllocatedBytes() - before;
  EXPECT_LT(let, allKept - soundFontBytes / 3) << "instruments no longer called for stayed loaded";
}

}  // namespace
}  // namespace orvane::composer
