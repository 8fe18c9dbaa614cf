#include "platform/edges/FrameReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumis::edges {

namespace {

// How long one read waits for a quiet pipe, so that the program stays able
// to look at other things (a request to stop) while nothing comes.
constexpr int WaitMs = 100;

}  // namespace

FrameReader::FrameReader(std::string name, std::size_t frameBytes, std::string what)
    : name_(std::move(name)), frameBytes_(frameBytes), what_(std::move(what)) {}

FrameReader::~FrameReader() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

std::string FrameReader::Describe() const {
  return name_ == StandardInputName ? std::string("standard input") : "'" + name_ + "'";
}

bool FrameReader::Open(std::string& error, const std::string& hint) {
  if (name_ == StandardInputName) {
    if (::isatty(STDIN_FILENO) == 1) {
      error = "standard input is a terminal: " + hint;
      return false;
    }
    fd_ = STDIN_FILENO;
  } else {
    fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      error = "cannot read " + what_ + " " + Describe() + ": " + std::strerror(errno);
      return false;
    }
    owned_ = true;
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    error = "cannot read " + what_ + " " + Describe() + ": it is a directory";
    return false;
  }
  regular_ = S_ISREG(info.st_mode);
  return true;
}

bool FrameReader::Rewind() {
  if (!regular_ || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
  kept_ = cut_ = 0;
  return true;
}

std::ptrdiff_t FrameReader::Read(std::size_t frames, std::string& error) {
  if (fd_ < 0 || frames == 0) return Ended;
  // The part of a frame behind those the last read gave goes first.
  if (cut_ > 0) std::memmove(bytes_.data(), bytes_.data() + cutAt_, cut_);
  kept_ = cut_;
  cut_ = 0;
  bytes_.resize(std::max(frames * frameBytes_, kept_ + frameBytes_));
  for (;;) {
    pollfd wait{fd_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, WaitMs);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return NothingYet;
    const ssize_t got = ::read(fd_, bytes_.data() + kept_, bytes_.size() - kept_);
    if (got == 0) return Ended;  // the bytes of a last, cut frame are dropped
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) return NothingYet;
      error = "cannot read " + what_ + " " + Describe() + ": " + std::strerror(errno);
      return Ended;
    }
    const std::size_t have = kept_ + static_cast<std::size_t>(got);
    const std::size_t n = have / frameBytes_;
    // Part of a frame alone waits for the rest.
    if (n == 0) {
      kept_ = have;
      continue;
    }
    cutAt_ = n * frameBytes_;
    cut_ = have - cutAt_;
    return static_cast<std::ptrdiff_t>(n);
  }
}

}  // namespace lumis::edges
