/*
 * Accepts a PCM format only if sample size, channel count and rate all fit, both rate limits
 * included.
 */
#include "service/PcmFormat.h"

namespace orvane::recorder {

bool IsSupportedPcm(const PcmFormat& format) {
  return (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         (format.channels == 1 || format.channels == 2) &&
         format.samplesPerSecond >= kMinSampleRate && format.samplesPerSecond <= kMaxSampleRate;
}

}  // namespace orvane::recorder
