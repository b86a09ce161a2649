#include "service/EncodedExporter.h"

#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "service/LibraryMessages.h"
#include "service/ReplacementFile.h"
#include "service/WavExporter.h"

namespace orvane::recorder {

namespace {

constexpr std::size_t kChunkFrames = 64 * 1024;
// libsndfile hands LAME a VBR quality of ten times its compression level: the default quality
// gives 0.2, V2, about 190 kbit/s for music; the steps above it go to V0, those below to V9
// (LAME has no V10: libsndfile refuses 1.0).
double Mp3Compression(int quality) {
  return quality >= kDefaultQuality ? 0.04 * (kHighestQuality - quality)
                                    : 0.2 + 0.14 * (kDefaultQuality - quality);
}

void NoteSndfileMessage(SNDFILE* file) {
  NoteLibraryMessage(std::string("libsndfile: ") + sf_strerror(file), false);
}

// The take's frames as 16-bit samples, chunk by chunk; 8-bit samples widened (128 is silence).
class TakeReader {
 public:
  TakeReader(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
             const std::atomic<bool>* stop)
      : spool_(spool),
        stop_(stop),
        frames_(spool == nullptr ? 0 : frames),
        format_(format),
        bytes_(kChunkFrames * static_cast<std::size_t>(format.BlockAlign())) {}

  // Up to kChunkFrames frames into `samples` (interleaved); 0 at the end, -1 on a read error.
  long Next(std::vector<short>* samples) {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return -1;
    const auto align = static_cast<std::uint64_t>(format_.BlockAlign());
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(kChunkFrames, frames_ - done_));
    if (count == 0) return 0;
    const std::uint64_t offset = done_ * align;
    const std::size_t byteCount = count * static_cast<std::size_t>(align);
    // The spool's holes (a long silence) read as zeros without a read.
    if (spool_->NextData(offset) >= offset + byteCount) {
      std::fill_n(bytes_.begin(), byteCount, 0);
    } else if (spool_->ReadAt(offset, bytes_.data(), byteCount) != byteCount) {
      return -1;
    }
    const std::size_t values = count * static_cast<std::size_t>(format_.channels);
    samples->resize(values);
    for (std::size_t i = 0; i < values; ++i) {
      (*samples)[i] = format_.bitsPerSample == 8
                          ? static_cast<short>((bytes_[i] - 128) * 256)
                          : static_cast<short>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
    }
    done_ += count;
    return static_cast<long>(count);
  }

 private:
  const SpoolFile* spool_;
  const std::atomic<bool>* stop_;
  std::uint64_t frames_;
  PcmFormat format_;
  std::uint64_t done_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// The take as it is. A PCM encoder (FLAC) takes the 16-bit samples, which it stores exactly;
// the lossy ones take floats, for libsndfile's MP3 encoder scales stereo 16-bit input wrongly.
bool CopyFrames(SNDFILE* file, TakeReader& reader, bool pcm) {
  std::vector<short> samples;
  std::vector<float> floats;
  for (long got; (got = reader.Next(&samples)) != 0;) {
    if (got < 0) return false;
    if (pcm) {
      if (sf_writef_short(file, samples.data(), got) != got) return false;
      continue;
    }
    floats.resize(samples.size());
    src_short_to_float_array(samples.data(), floats.data(), static_cast<int>(samples.size()));
    if (sf_writef_float(file, floats.data(), got) != got) return false;
  }
  return true;
}

// The take at another rate, through libsamplerate; its end is flushed, so the file is as long
// as the take.
bool ResampleFrames(SNDFILE* file, TakeReader& reader, const PcmFormat& take, int rate) {
  int error = 0;
  const std::unique_ptr<SRC_STATE, SRC_STATE* (*)(SRC_STATE*)> converter(
      src_new(SRC_SINC_MEDIUM_QUALITY, take.channels, &error), &src_delete);
  if (!converter) return false;
  const double ratio = static_cast<double>(rate) / take.samplesPerSecond;
  const auto channels = static_cast<std::size_t>(take.channels);
  std::vector<short> samples;
  std::vector<float> in;
  std::vector<float> out(static_cast<std::size_t>(kChunkFrames * ratio + 64) * channels);
  bool ended = false;
  while (!ended) {
    const long got = reader.Next(&samples);
    if (got < 0) return false;
    ended = got == 0;
    in.resize(samples.size());
    src_short_to_float_array(samples.data(), in.data(), static_cast<int>(samples.size()));
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = got;
    data.src_ratio = ratio;
    data.end_of_input = ended ? 1 : 0;
    // A chunk's output may not fit at once; what it leaves is taken by further calls.
    do {
      data.data_out = out.data();
      data.output_frames = static_cast<long>(out.size() / channels);
      if (src_process(converter.get(), &data) != 0) return false;
      if (data.output_frames_gen > 0 &&
          sf_writef_float(file, out.data(), data.output_frames_gen) != data.output_frames_gen) {
        return false;
      }
      data.data_in += data.input_frames_used * static_cast<long>(channels);
      data.input_frames -= data.input_frames_used;
    } while (data.input_frames > 0 || (ended && data.output_frames_gen > 0));
  }
  return true;
}

// The encoder's settings, before the first sample: they cannot change after it.
bool Configure(SNDFILE* file, const FileFormat& format, const EncodingChoice& choice) {
  const int major = format.sndfile16 & SF_FORMAT_TYPEMASK;
  const int sub = format.sndfile16 & SF_FORMAT_SUBMASK;
  if (major == SF_FORMAT_OGG && sub == SF_FORMAT_VORBIS) {
    double quality = choice.quality / 10.0;
    return sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality) == SF_TRUE;
  }
  if (major == SF_FORMAT_OGG && sub == SF_FORMAT_OPUS) {
    // The default leaves the encoder its own bit rate, as before the choice existed.
    if (choice.quality == kDefaultQuality) return true;
    double compression = 1.0 - choice.quality / 10.0;
    return sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression) == SF_TRUE;
  }
  if (major == SF_FORMAT_FLAC) {
    // libsndfile rounds eight times this to FLAC's level.
    double compression = choice.flacLevel / 8.0;
    return sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression) == SF_TRUE;
  }
  if (major == SF_FORMAT_MPEG) {
    // The level first: libsndfile reads it again when the mode changes, and refuses the mode
    // while it is unset.
    double compression = Mp3Compression(choice.quality);
    int mode = SF_BITRATE_MODE_VARIABLE;
    return sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression) ==
               SF_TRUE &&
           sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode) == SF_TRUE;
  }
  return true;
}

// libsndfile's file access on a descriptor that remembers any write that failed: some encoders
// (MP3's) do not pass a failed write on, and a file cut short by a full disk must never count as
// saved.
class CheckedOutput {
 public:
  explicit CheckedOutput(int fd) : fd_(fd) {}

  static SF_VIRTUAL_IO Functions() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* self) { return static_cast<CheckedOutput*>(self)->Length(); };
    io.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
      return lseek(static_cast<CheckedOutput*>(self)->fd_, static_cast<off_t>(offset), whence);
    };
    io.read = [](void* data, sf_count_t count, void* self) -> sf_count_t {
      const ssize_t got =
          read(static_cast<CheckedOutput*>(self)->fd_, data, static_cast<std::size_t>(count));
      return got < 0 ? 0 : got;
    };
    io.write = [](const void* data, sf_count_t count, void* self) {
      return static_cast<CheckedOutput*>(self)->Write(data, count);
    };
    io.tell = [](void* self) -> sf_count_t {
      return lseek(static_cast<CheckedOutput*>(self)->fd_, 0, SEEK_CUR);
    };
    return io;
  }

  bool Failed() const { return failed_; }

 private:
  sf_count_t Length() const {
    struct stat status {};
    return fstat(fd_, &status) == 0 ? static_cast<sf_count_t>(status.st_size) : -1;
  }

  sf_count_t Write(const void* data, sf_count_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    sf_count_t done = 0;
    while (done < count) {
      const ssize_t written = write(fd_, bytes + done, static_cast<std::size_t>(count - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        failed_ = true;
        break;
      }
      done += written;
    }
    return done;
  }

  int fd_;
  bool failed_ = false;
};

// The tags go in before the first sample, so that every format puts them in its header.
bool Tag(SNDFILE* file, const std::string& path, const EncodingChoice& choice) {
  const std::string title = TagTitle(path);
  bool ok = sf_set_string(file, SF_STR_TITLE, title.c_str()) == 0 &&
            sf_set_string(file, SF_STR_SOFTWARE, kTagSoftware) == 0;
  if (choice.takeStart) {
    ok = sf_set_string(file, SF_STR_DATE, TagDate(*choice.takeStart).c_str()) == 0 && ok;
  }
  return ok;
}

bool Encode(int fd, const SpoolFile* spool, std::uint64_t frames, const PcmFormat& take,
            const FileFormat& format, const EncodingPlan& plan, const std::atomic<bool>* stop,
            const std::string& path, const EncodingChoice& choice) {
  SF_INFO info{};
  info.samplerate = plan.samplesPerSecond;
  info.channels = plan.channels;
  info.format = plan.Sndfile(format);
  CheckedOutput output(fd);
  SF_VIRTUAL_IO io = CheckedOutput::Functions();
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &output);
  if (file == nullptr) {
    NoteSndfileMessage(nullptr);
    return false;
  }
  TakeReader reader(spool, frames, take, stop);
  bool ok = Configure(file, format, choice) && Tag(file, path, choice);
  if (ok) {
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const bool pcm = subtype == SF_FORMAT_PCM_16 || subtype == SF_FORMAT_PCM_S8;
    ok = plan.samplesPerSecond == take.samplesPerSecond
             ? CopyFrames(file, reader, pcm)
             : ResampleFrames(file, reader, take, plan.samplesPerSecond);
  }
  if (sf_error(file) != SF_ERR_NO_ERROR) NoteSndfileMessage(file);
  // Closing writes what the encoder still holds (and MP3's header), so it can fail as well.
  ok = sf_close(file) == 0 && ok;
  return ok && !output.Failed();
}

}  // namespace

MediaResult SaveEncoded(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                        const std::string& path, const FileFormat& file, std::string* note,
                        const std::atomic<bool>* stop, const EncodingChoice& choice) {
  note->clear();
  const EncodingPlan plan = PlanEncoding(format, file);
  if (!CanWrite(file, plan)) {
    NoteLibraryMessage(
        "The libsndfile of this system cannot write " + std::string(file.name) + " files.", true);
    return MediaResult::kFormatUnavailable;
  }
  std::unique_ptr<ReplacementFile> target;
  if (const MediaResult r = ReplacementFile::Begin(path, &target); r != MediaResult::kOk) return r;
  const bool written =
      Encode(target->Descriptor(), spool, frames, format, file, plan, stop, path, choice);
  // Asked once more just before the file goes in place, as for WAV.
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return MediaResult::kSaveStopped;
  if (!written) return MediaResult::kSaveFailed;
  const MediaResult committed = target->Commit();
  if (committed == MediaResult::kOk) *note = ConversionNote(format, plan, file);
  return committed;
}

MediaResult SaveRecordingFile(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                              const std::string& path, std::string* note,
                              const std::atomic<bool>* stop, const EncodingChoice& choice) {
  const FileFormat& file = SaveFormatOf(path);
  if (IsWav(file)) {
    note->clear();
    return SaveWav(spool, frames, format, path, stop);
  }
  return SaveEncoded(spool, frames, format, path, file, note, stop, choice);
}

}  // namespace orvane::recorder
