/*
 * Records mono floats from a PulseAudio source on a thread of its own. Open connects and starts
 * the thread, Read passes block after block to the callback, and Close stops it. The two atomics
 * are the signals between the threads: stop_ asks the reader to end, alive_ tells whether it still
 * delivers.
 */
#include "platform/edges/PulseCapture.h"

#include <vector>

namespace lumis::edges {

namespace {

// A block of about 20 ms: the receiver's lines are half a second or longer.
constexpr int BlocksPerSecond = 50;

}  // namespace

bool PulseCapture::Open(const std::string& source, int rate, Callback callback, void* user, std::string& error) {
  Close();
  pa_sample_spec samples{};
  samples.format = PA_SAMPLE_FLOAT32NE;
  samples.rate = static_cast<std::uint32_t>(rate);
  samples.channels = 1;
  // At 48000 a block is 960 frames, or 3840 bytes.
  blockFrames_ = rate / BlocksPerSecond;
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(blockFrames_ * sizeof(float));
  int code = 0;
  stream_ = pulse_.simple_new(nullptr, "lumis", PA_STREAM_RECORD, source.empty() ? nullptr : source.c_str(),
                              "weather fax", &samples, nullptr, &attributes, &code);
  if (stream_ == nullptr) {
    error = pulse_.strerror(code);
    return false;
  }
  stop_.store(false);
  alive_.store(true);
  reader_ = std::thread([this, callback, user] { Read(callback, user); });
  return true;
}

void PulseCapture::Read(Callback callback, void* user) {
  std::vector<float> block(static_cast<std::size_t>(blockFrames_));
  const auto bytes = static_cast<int>(block.size() * sizeof(float));
  while (!stop_.load()) {
    int code = 0;
    if (pulse_.simple_read(stream_, block.data(), block.size() * sizeof(float), &code) < 0) {
      alive_.store(false);  // the server stopped, or the source went away
      return;
    }
    // Asked again because Close may have begun during the blocking read; that block is dropped.
    if (!stop_.load()) callback(user, reinterpret_cast<std::uint8_t*>(block.data()), bytes);
  }
}

// The join must come before simple_free, as the reader may still be using the stream. Calling this
// from the callback would make the thread join itself.
void PulseCapture::Close() {
  stop_.store(true);
  if (reader_.joinable()) reader_.join();
  if (stream_ != nullptr) pulse_.simple_free(stream_);
  stream_ = nullptr;
  alive_.store(false);
}

}  // namespace lumis::edges
