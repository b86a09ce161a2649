/*
 * Copies recorded samples from a spool into a WAV file in chunks, so that memory use does not grow
 * with the length of the recording. SaveWav writes into a ReplacementFile and calls Commit only
 * after WriteWav has succeeded, which includes closing the libsndfile handle. A null spool or zero
 * frames still gives a WAV file, one without samples.
 */
#include "capture/service/WavExporter.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "capture/service/LibraryMessages.h"
#include "capture/service/ReplacementFile.h"

namespace orvane {

namespace {

constexpr std::size_t kChunkFrames = 16384;

// What libsndfile says about a failed save, for a developer (ORVANE_DEBUG); the command's own
// result tells the caller.
void NoteSndfileMessage(SNDFILE* file) {
  NoteLibraryMessage(std::string("libsndfile: ") + sf_strerror(file), false);
}

// libsndfile converts the 16-bit values to the file's sample width itself, 8-bit unsigned
// included, so both widths go through the same path.
bool WriteFrames(SNDFILE* file, const SpoolFile& spool, std::uint64_t frames,
                 const PcmFormat& format) {
  const auto align = static_cast<std::size_t>(format.BlockAlign());
  std::vector<std::uint8_t> bytes(kChunkFrames * align);
  std::vector<short> samples(kChunkFrames * static_cast<std::size_t>(format.channels));
  std::uint64_t done = 0;
  while (done < frames) {
    // The last chunk may be smaller: 40000 frames go out as 16384, 16384 and 7232.
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkFrames, frames - done));
    if (spool.ReadAt(done * align, bytes.data(), count * align) != count * align) return false;
    const std::size_t values = count * static_cast<std::size_t>(format.channels);
    for (std::size_t i = 0; i < values; ++i) {
      if (format.bitsPerSample == 8) {
        // Silence, 128, becomes 0; the ends 0 and 255 become -32768 and 32512.
        samples[i] = static_cast<short>((bytes[i] - 128) * 256);
      } else {
        // The low byte comes first: bytes 0xFF 0xFF give 65535, which the cast to short turns into
        // -1.
        samples[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      }
    }
    if (sf_writef_short(file, samples.data(), static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count)) {
      return false;
    }
    done += count;
  }
  return true;
}

bool WriteWav(int fd, const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format) {
  SF_INFO info{};
  info.samplerate = format.samplesPerSecond;
  info.channels = format.channels;
  info.format = SF_FORMAT_WAV | (format.bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
  // SF_FALSE leaves the descriptor open in sf_close, since it belongs to the ReplacementFile that
  // still has to commit.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr) {
    NoteSndfileMessage(nullptr);
    return false;
  }
  bool ok = spool == nullptr || frames == 0 || WriteFrames(file, *spool, frames, format);
  if (sf_error(file) != SF_ERR_NO_ERROR) NoteSndfileMessage(file);
  // sf_close stands first so that the handle is closed even after a failed write.
  return sf_close(file) == 0 && ok;
}

}  // namespace

MediaResult SaveWav(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                    const std::string& path) {
  std::unique_ptr<ReplacementFile> file;
  if (const MediaResult r = ReplacementFile::Begin(path, &file); r != MediaResult::kOk) return r;
  if (!WriteWav(file->Descriptor(), spool, frames, format)) return MediaResult::kSaveFailed;
  return file->Commit();
}

}  // namespace orvane
