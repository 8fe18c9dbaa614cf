// The serial port's modem lines through the Linux tty ioctls: TIOCMGET and
// TIOCMSET for the outputs and DSR, TIOCGICOUNT for the driver's count of
// DSR changes, TIOCMIWAIT to sleep until DSR changes. A waiting thread is
// woken by a signal whose handler does nothing, so the ioctl returns EINTR.
#include <fcntl.h>
#include <linux/serial.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/edges/SerialLines.h"

namespace lumis::edges {

namespace {

constexpr int WakeSignal = SIGUSR2;
// The kernel's bit for the OUT1 output (its uapi termios header; glibc's
// headers leave it out).
constexpr int ModemOut1 = 0x2000;

void IgnoreWake(int) {}

class LinuxSerialLines final : public SerialLines {
 public:
  ~LinuxSerialLines() override { Close(); }

  bool Open(const std::string& device) override {
    Close();
    cancelled_.store(false);
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = "cannot open the serial port " + device + ": " + std::strerror(errno);
      return false;
    }
    struct sigaction wake {};
    wake.sa_handler = IgnoreWake;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0;  // no SA_RESTART: the wait must end with EINTR
    sigaction(WakeSignal, &wake, &previous_);
    installed_ = true;
    return true;
  }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (installed_) sigaction(WakeSignal, &previous_, nullptr);
    installed_ = false;
  }

  bool SetOutputs() override {
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) return Fail("read the modem lines");
    bits = (bits | TIOCM_RTS | ModemOut1) & ~TIOCM_DTR;
    if (::ioctl(fd_, TIOCMSET, &bits) != 0) return Fail("set the modem lines");
    return true;
  }

  bool DsrChanges(std::uint32_t& count) override {
    serial_icounter_struct counts {};
    if (::ioctl(fd_, TIOCGICOUNT, &counts) != 0) return Fail("count DSR changes");
    count = static_cast<std::uint32_t>(counts.dsr);
    return true;
  }

  bool WaitForDsrChange() override {
    waiter_.store(pthread_self());
    waiting_.store(true);
    const bool ok = !cancelled_.load() && ::ioctl(fd_, TIOCMIWAIT, TIOCM_DSR) == 0;
    waiting_.store(false);
    if (!ok && !cancelled_.load()) Fail("wait for DSR");
    return ok && !cancelled_.load();
  }

  void CancelWait() override {
    cancelled_.store(true);
    // Keep waking until the waiter has left its ioctl.
    while (waiting_.load()) {
      pthread_kill(waiter_.load(), WakeSignal);
      Sleep(0.001);
    }
  }

  bool DsrActive(bool& active) override {
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) return Fail("read DSR");
    active = (bits & TIOCM_DSR) != 0;
    return true;
  }

  double Now() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
  }

  void Sleep(double seconds) override {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }

 private:
  bool Fail(const char* what) {
    error_ = std::string("cannot ") + what + " of the serial port: " + std::strerror(errno);
    return false;
  }

  int fd_ = -1;
  struct sigaction previous_ {};
  bool installed_ = false;
  std::atomic<pthread_t> waiter_{};
  std::atomic<bool> waiting_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace

std::unique_ptr<SerialLines> MakeLinuxSerialLines() { return std::make_unique<LinuxSerialLines>(); }

}  // namespace lumis::edges
