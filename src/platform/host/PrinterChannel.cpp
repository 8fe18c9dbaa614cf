#include "platform/host/PrinterChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/DosFile.h"
#include "platform/host/PrinterSpooler.h"

namespace lumis::host {

namespace {

// A printer whose buffer is full takes the next byte once it has printed
// some; one that takes nothing for this long is off line or out of paper.
constexpr int PrinterWaitSeconds = 20;
// Bytes collected before they are written.
constexpr std::size_t FlushSize = 4096;

// A pipe whose reader went away answers a write with SIGPIPE, which would
// end the program: hold the signal back while writing and drop the one the
// write raised.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    if (!wasPending_) {
      const timespec none{};
      while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool wasPending_ = false;
};

// Writes every byte; 0, or the errno of the failure (ETIMEDOUT when a
// device or pipe took nothing for PrinterWaitSeconds).
int WriteAll(int fd, const std::uint8_t* data, std::size_t count) {
  const SigpipeHeld held;
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n > 0) {
      data += n;
      count -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{fd, POLLOUT, 0};
      const int ready = ::poll(&wait, 1, PrinterWaitSeconds * 1000);
      if (ready == 0) return ETIMEDOUT;
      if (ready < 0 && errno != EINTR) return errno;
    } else {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}

std::string Why(const std::string& name, int error) {
  if (error == ETIMEDOUT)
    return name + ": the printer took no data for " + std::to_string(PrinterWaitSeconds) + " seconds";
  return name + ": " + std::strerror(error);
}

}  // namespace

PrinterChannel::~PrinterChannel() { CloseSink(); }

void PrinterChannel::Open(const PrinterTarget& target, std::FILE* report) {
  CloseSink();
  target_ = target;
  chosen_ = true;
  report_ = report;
  problem_.clear();
  // The spooler takes one job at a time; there is nothing to open before.
  std::string notNow;
  if (target_.What != PrinterTarget::Kind::Spooler) OpenSink(notNow);
}

bool PrinterChannel::OpenSink(std::string& why) {
  if (target_.What == PrinterTarget::Kind::Spooler) return OpenSpoolerJob(why);
  if (target_.What == PrinterTarget::Kind::Path) return OpenPath(target_.Path, why);
  why = "no printer found (";
  for (const char* device : AutomaticPrinterDevices) {
    std::string notThis;
    if (OpenPath(device, notThis)) return true;
    why += (why.ends_with("(") ? "" : "; ") + notThis;
  }
  why += "); name one with --printer";
  return false;
}

bool PrinterChannel::OpenPath(const std::string& path, std::string& why) {
  // A device or a pipe is written raw, as is any name under /dev/ (which
  // is never created); anything else is a file the hard copies are
  // appended to. Opening never waits: a pipe without a reader, or a
  // printer that is off, is not ready.
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  const bool raw = exists ? !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) : path.starts_with("/dev/");
  const int flags = raw ? O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC : O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) {
    why = errno == ENXIO && exists && S_ISFIFO(info.st_mode) ? path + ": nothing is reading the pipe"
                                                              : Why(path, errno);
    return false;
  }
  sink_ = raw ? Sink::Raw : Sink::File;
  name_ = path;
  return true;
}

bool PrinterChannel::OpenSpoolerJob(std::string& why) {
  spooler_ = FindSpoolerCommand();
  if (spooler_.empty()) {
    why = "the print spooler's command lp was not found on PATH";
    return false;
  }
  fd_ = ::memfd_create("lumis-print-job", MFD_CLOEXEC);
  if (fd_ < 0) {
    why = Why("the print job", errno);
    return false;
  }
  sink_ = Sink::Spooler;
  name_ = spooler_;
  return true;
}

bool PrinterChannel::Probe() {
  problem_.clear();
  status_ = 0;
  pending_.clear();
  std::string why = chosen_ ? "" : "no printer was chosen";
  if (chosen_ && (fd_ >= 0 || OpenSink(why))) {
    // The line feed goes out at once: the printer is ready when it takes it.
    static constexpr std::uint8_t LineFeed = 0x0A;
    const int error = WriteAll(fd_, &LineFeed, 1);
    if (error == 0) return true;
    why = Why(name_, error) + " (the line feed that starts a hard copy was not taken)";
    CloseSink();
  }
  problem_ = why;
  Say("printer not ready", why);
  return false;
}

std::uint16_t PrinterChannel::Put(std::uint8_t byte) {
  if (status_ != 0) return status_;
  pending_.push_back(byte);
  if (pending_.size() >= FlushSize) Flush();
  return status_;
}

void PrinterChannel::Flush() {
  if (status_ != 0 || pending_.empty()) return;
  const int error = fd_ < 0 ? EBADF : WriteAll(fd_, pending_.data(), pending_.size());
  pending_.clear();
  if (error != 0) Fail(DosCodeFromErrno(error), Why(name_, error));
}

void PrinterChannel::Fail(std::uint16_t status, const std::string& why) {
  status_ = status != 0 ? status : DosShortWrite;
  problem_ = why;
  Say("printing stopped", why);
  // A device that failed may have gone (unplugged): the next hard copy
  // opens it again.
  CloseSink();
}

std::uint16_t PrinterChannel::EndJob() {
  Flush();
  if (sink_ == Sink::Spooler) {
    std::string why;
    if (!SubmitRawJob(spooler_, target_.Queue, fd_, why)) Fail(DosShortWrite, why);
  }
  // A file is opened again for the next hard copy, so that each one lands
  // under its name even when the file was moved or removed in between.
  if (sink_ != Sink::Raw) CloseSink();
  return status_;
}

void PrinterChannel::CancelJob() {
  pending_.clear();
  if (sink_ != Sink::Raw) CloseSink();
}

void PrinterChannel::CloseSink() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  sink_ = Sink::None;
}

void PrinterChannel::Say(const char* what, const std::string& why) const {
  if (report_ == nullptr) return;
  std::fprintf(report_, "lumis: %s: %s\n", what, why.c_str());
  std::fflush(report_);
}

}  // namespace lumis::host
