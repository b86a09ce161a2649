// Songs rendered to WAV with the system's soundfont, read back through libsndfile.
#include "backends/WaveExport.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "backends/SoundFontLocator.h"
#include "backends/WaveReader.h"
#include "files/CommandLine.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

using test::PutNote;
using test::ReadWave;
using test::TempFolder;
using test::ToneEnergy;

// Renders a small two-note song through WriteWaveFile and checks what reaches the disk: format,
// length, pitch at given times, and that failed or cancelled renders leave no file behind.
// TwoToneSong supplies the song for the tests that render, and a TempFolder per test lets them
// check the exact folder contents. The last tests go through RunCommandLine with the same writer
// as the program, checking exit status and texts.
constexpr TrackFlags kAllVisible{true, true, true, true, true, true, true, true};

// A4 (440 Hz) in columns 0-3, then E5 (659 Hz, no harmonic of A4) in 4-7 on another track, at
// 120 beats per minute: 125 ms a column, last note ends at 1000 ms.
std::unique_ptr<Song> TwoToneSong() {
  auto song = std::make_unique<Song>();
  // The flute has a clear fundamental. A row sounds MIDI key 127 - row.
  PutNote(*song, {.Track = 0, .Row = 127 - 69, .First = 0, .Last = 3, .Instrument = 73});
  // Row 127 - 76 = 51. The later note sits alone on track 5, so hiding that track removes exactly
  // the second half of the song.
  PutNote(*song, {.Track = 5, .Row = 127 - 76, .First = 4, .Last = 7, .Instrument = 73});
  song->Tempo = 120;
  return song;
}

// Integer division: 44100 / 8 gives 5512, half a frame short of the true 125 ms, which the length
// checks absorb in their tolerance.
constexpr int kColumnFrames = kWaveSampleRate / 8;  // 125 ms

TEST(WaveExport, RendersTheNotesAtTheirTimesAsSixteenBitStereo) {
  TempFolder folder;
  const std::string out = folder.PathOf("song.wav");
  const FileResult result = WriteWaveFile(*TwoToneSong(), kAllVisible, out);
  ASSERT_TRUE(result.Ok) << result.Message;
  const test::WaveContents wave = ReadWave(out);
  ASSERT_TRUE(wave.Opened);
  EXPECT_EQ(wave.Format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(wave.Channels, 2);
  EXPECT_EQ(wave.SampleRate, 44100);
  const long expectedFrames = 8 * kColumnFrames + kReleaseTailMs * kWaveSampleRate / 1000;
  // Eight columns are 44096 frames, plus the release tail. One column of slack covers rounding but
  // not a lost note of four columns.
  EXPECT_NEAR(static_cast<long>(wave.Mono.size()), expectedFrames, kColumnFrames);

  // Measured inside each note, clear of its attack and of the other note's release.
  const size_t window = 2 * kColumnFrames;
  // The first window covers columns 1-2 (frames 5512 to 16536), the second columns 5-6 (27560 to
  // 38584). The second therefore starts a full column after the first note ended at frame 22048.
  const size_t firstNote = kColumnFrames, secondNote = 5 * kColumnFrames;
  const auto energy = [&](double hz, size_t at) {
    return ToneEnergy(wave.Mono, 44100, hz, at, window);
  };
  // Energies are compared as ratios, so the test does not depend on how loud the soundfont plays.
  // 523.25 Hz (C5) belongs to neither note and serves as a control: noise spread over all pitches
  // would fail against it.
  EXPECT_GT(energy(440, firstNote), 20 * energy(659.26, firstNote));
  EXPECT_GT(energy(440, firstNote), 20 * energy(523.25, firstNote));
  EXPECT_GT(energy(659.26, secondNote), 20 * energy(440, secondNote));
  EXPECT_GT(energy(659.26, secondNote), 20 * energy(523.25, secondNote));
  EXPECT_LT(test::Loudness(wave.Mono, wave.Mono.size() - 2000, 2000), 0.01) << "the tail fades out";
}

TEST(WaveExport, HiddenTracksAreNotRenderedNorLengthenTheSong) {
  TempFolder folder;
  auto song = TwoToneSong();
  TrackFlags visible = kAllVisible;
  visible[5] = false;
  ASSERT_TRUE(WriteWaveFile(*song, visible, folder.PathOf("a.wav")).Ok);
  const test::WaveContents wave = ReadWave(folder.PathOf("a.wav"));
  // Only the four columns of track 0 count. Had the hidden note still lengthened the song, the
  // file would be 22048 frames longer, four times the tolerance.
  EXPECT_NEAR(static_cast<long>(wave.Mono.size()),
              4 * kColumnFrames + kReleaseTailMs * 44100 / 1000, kColumnFrames);
}

TEST(WaveExport, FailuresLeaveWhatWasThereAndSayWhy) {
  TempFolder folder;
  const std::string out = folder.PathOf("keep.wav");
  test::WriteWholeFile(out, "earlier");
  const std::string notASoundFont = folder.PathOf("bad.sf2");
  test::WriteWholeFile(notASoundFont, "not a soundfont");
  struct Case {
    const char* Name;
    std::string SoundFont;
    std::string Path;
  };
  // Each case has one cause of failure: the first has a writable target but a broken soundfont,
  // the others a located soundfont but a target that cannot be written as a file.
  const Case cases[] = {
      {"bad soundfont", notASoundFont, out},
      {"missing folder", FindSoundFont(), folder.PathOf("missing/x.wav")},
      {"a folder as target", FindSoundFont(), folder.Path().string()},
  };
  // The message has to name the output path in every case, even when the soundfont is at fault.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const FileResult result = WriteWaveFile(*TwoToneSong(), kAllVisible, c.Path, c.SoundFont);
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Message.find(c.Path), std::string::npos) << result.Message;
  }
  EXPECT_EQ(test::ReadWholeFile(out), "earlier");
  // Comparing the whole folder listing also catches a temporary file left under another name.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"bad.sf2", "keep.wav"}))
      << "no partial file is left";
}

TEST(WaveExport, CancelledRenderWritesNothing) {
  TempFolder folder;
  auto song = TwoToneSong();
  // At 20 beats per minute a column lasts 750 ms, so the notes run for 6 s instead of 1 s.
  song->Tempo = 20;  // long enough to be asked about progress
  int calls = 0;
  const FileResult result =
      WriteWaveFile(*song, kAllVisible, folder.PathOf("c.wav"), {}, [&](double) {
        ++calls;
        return false;
      });
  EXPECT_FALSE(result.Ok);
  // The first false must end the render: a second call would mean that it went on after being
  // cancelled.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(folder.Names().empty());
}

// Runs the command line in-process and captures both streams. They are not cleared between calls,
// so a test that calls Run twice sees the texts of both.
class ExportWaveCommand : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    const WaveWriter writer = [](const Song& song, const TrackFlags& visible,
                                 const std::string& path) {
      return WriteWaveFile(song, visible, path);
    };
    return RunCommandLine(args, out, err, writer);
  }
  TempFolder folder;
  std::ostringstream out, err;
};

TEST_F(ExportWaveCommand, WritesTheWaveOfASongFile) {
  const std::string songPath = folder.PathOf("two.mia");
  // The song goes through a real file first, so the command's own loading is covered as well as
  // the render.
  ASSERT_TRUE(WriteSongFile(*TwoToneSong(), songPath).Ok);
  EXPECT_EQ(Run({"--export-wav", songPath, folder.PathOf("two.wav")}), 0) << err.str();
  EXPECT_TRUE(err.str().empty());
  EXPECT_EQ(ReadWave(folder.PathOf("two.wav")).Channels, 2);
}

TEST_F(ExportWaveCommand, FailsWithTheReasonAndNoOutput) {
  // A song that cannot be read gives status 1, while the missing output argument below gives 2.
  // The folder is checked in between, so it shows that the failed export created nothing.
  EXPECT_EQ(Run({"--export-wav", folder.PathOf("none.mia"), folder.PathOf("x.wav")}), 1);
  EXPECT_NE(err.str().find("none.mia"), std::string::npos) << err.str();
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_EQ(Run({"--export-wav", folder.PathOf("none.mia")}), 2);
}

TEST_F(ExportWaveCommand, HelpShowsIt) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("--export-wav SONG.mia OUT.wav"), std::string::npos);
}

}  // namespace
}  // namespace orvane::composer
