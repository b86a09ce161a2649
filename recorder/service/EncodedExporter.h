#pragma once
// Writes a recording in a compressed format (FLAC, Ogg Vorbis, Opus, MP3; see SaveFormat)
// through libsndfile's encoders and a ReplacementFile, so that a save that fails leaves whatever
// was at the path untouched and no stray file behind, as a WAV save does. The quality and FLAC's
// level are those of the EncodingChoice; every file carries the title, date and software tags.
// A take at a rate or resolution the encoder refuses is converted on the way (libsamplerate for
// the rate).
#include <atomic>
#include <cstdint>
#include <string>

#include "service/EncodingChoice.h"
#include "service/MediaResult.h"
#include "service/PcmFormat.h"
#include "service/SaveFormat.h"
#include "service/SpoolFile.h"

namespace orvane::recorder {

// Saves the first `frames` frames of the spool (null: an empty recording) at `path` in `file`.
// kOk (with *note the ConversionNote, empty when nothing was converted), kFormatUnavailable when
// the libsndfile in use cannot write the format, or as ReplacementFile::Begin, or kSaveFailed.
// kSaveStopped when *stop (if given) became true before the file was in place, which then is
// not.
MediaResult SaveEncoded(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                        const std::string& path, const FileFormat& file, std::string* note,
                        const std::atomic<bool>* stop = nullptr, const EncodingChoice& choice = {});

// Saves in the format the name of `path` asks for (SaveFormatOf): WAV through SaveWav, the
// others through SaveEncoded. *note as SaveEncoded's (always empty for WAV). A WAV file stays the
// plain RIFF file it always was: no tags, so its samples begin right after the 44-byte header.
MediaResult SaveRecordingFile(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                              const std::string& path, std::string* note,
                              const std::atomic<bool>* stop = nullptr,
                              const EncodingChoice& choice = {});

}  // namespace orvane::recorder
