/*
 * Turns 16-bit little-endian samples, read as two-byte frames through frames_, into floats.
 */
#include "platform/edges/RawAudioReader.h"

#include <cstdint>

#include "platform/base/ByteOrder.h"

namespace lumis::edges {

RawAudioReader::RawAudioReader(std::string name, int rate) : frames_(std::move(name), 2, "the raw audio"), rate_(rate) {}

bool RawAudioReader::Open() {
  return frames_.Open(error_, "pipe the raw audio in (for example from rtl_fm)");
}

bool RawAudioReader::Rewind() {
  error_.clear();
  return frames_.Rewind();
}

std::ptrdiff_t RawAudioReader::Read(float* mono, std::size_t frames) {
  const std::ptrdiff_t n = frames_.Read(frames, error_);
  const std::uint8_t* bytes = frames_.Bytes();
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    // The cast restores the sign: bytes 00 80 give 0x8000, which is -32768 and so -1.0. A negative
    // n skips the loop and is returned as it is.
    const auto sample = static_cast<std::int16_t>(GetLe16(bytes + 2 * i));
    mono[i] = static_cast<float>(sample) / 32768.0f;
  }
  return n;
}

}  // namespace lumis::edges
