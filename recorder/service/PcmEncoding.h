#pragma once
// Conversions between float sound (-1..1 per channel) and the bytes of a PCM format.
#include <cstddef>
#include <cstdint>

#include "service/PcmFormat.h"

namespace orvane::recorder {

// Writes `frames` frames of `format` to `out` (frames x BlockAlign bytes). Mono takes the mean of
// left and right; values beyond -1..1 are clipped.
void EncodePcm(const float* left, const float* right, std::size_t frames, const PcmFormat& format,
               std::uint8_t* out);

// Fills `bytes` bytes with the silence of the format (128 for 8-bit, 0 for 16-bit).
void FillSilence(std::uint8_t* out, std::size_t bytes, const PcmFormat& format);

}  // namespace orvane::recorder
