#include "platform/edges/RawAudioReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumis::edges {

namespace {

// How long one read waits for a quiet pipe.
constexpr int WaitMs = 100;

}  // namespace

RawAudioReader::RawAudioReader(std::string name, int rate) : name_(std::move(name)), rate_(rate) {}

RawAudioReader::~RawAudioReader() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

std::string RawAudioReader::Describe() const {
  return name_ == StandardInputName ? std::string("standard input") : "'" + name_ + "'";
}

bool RawAudioReader::Open() {
  if (name_ == StandardInputName) {
    if (::isatty(STDIN_FILENO) == 1) {
      error_ = "standard input is a terminal: pipe the raw audio in (for example from rtl_fm)";
      return false;
    }
    fd_ = STDIN_FILENO;
  } else {
    fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = "cannot read the raw audio " + Describe() + ": " + std::strerror(errno);
      return false;
    }
    owned_ = true;
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    error_ = "cannot read the raw audio " + Describe() + ": it is a directory";
    return false;
  }
  regular_ = S_ISREG(info.st_mode);
  return true;
}

bool RawAudioReader::Rewind() {
  if (!regular_ || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
  odd_ = false;
  error_.clear();
  return true;
}

std::ptrdiff_t RawAudioReader::Read(float* mono, std::size_t frames) {
  if (fd_ < 0 || frames == 0) return Ended;
  bytes_.resize(frames * 2);
  for (;;) {
    pollfd wait{fd_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, WaitMs);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return NothingYet;
    const std::size_t kept = odd_ ? 1 : 0;
    const ssize_t got = ::read(fd_, bytes_.data() + kept, bytes_.size() - kept);
    if (got == 0) return Ended;  // a byte left over from the last sample is dropped
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) return NothingYet;
      error_ = "cannot read the raw audio " + Describe() + ": " + std::strerror(errno);
      return Ended;
    }
    const std::size_t have = kept + static_cast<std::size_t>(got);
    const std::size_t n = have / 2;
    for (std::size_t i = 0; i < n; ++i) {
      const auto sample = static_cast<std::int16_t>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
      mono[i] = static_cast<float>(sample) / 32768.0f;
    }
    odd_ = (have % 2) != 0;
    if (odd_) bytes_[0] = bytes_[have - 1];
    // Half a sample alone waits for its other half.
    if (n > 0) return static_cast<std::ptrdiff_t>(n);
  }
}

}  // namespace lumis::edges
