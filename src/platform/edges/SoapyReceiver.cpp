/*
 * Receives samples from a radio through a SoapySDR library loaded at run time. Open loads the
 * library, then makes the device, sets its rate, frequency and gain, and starts a stream, in that
 * order; Read then fetches blocks from the stream. The Device struct holds what has been acquired
 * so far and gives it back when destroyed, so a failure at any step of the setup needs only a
 * reset.
 */
#include "platform/edges/SoapyReceiver.h"

#include <cmath>

#include "platform/dynamic/SoapyLibrary.h"

namespace lumis::edges {

namespace {

// How long one read waits for the radio.
constexpr long WaitMicroseconds = 100000;

}  // namespace

struct SoapyReceiver::Device {
  const dynamic::SoapyLibrary& Soapy;
  SoapySDRDevice* Handle = nullptr;
  SoapySDRStream* Stream = nullptr;
  bool Active = false;
  // Undoes the setup in reverse, as a stream must be stopped before it is closed and closed before
  // its device goes. Each step is skipped if Open did not get that far.
  ~Device() {
    if (Active) Soapy.deactivateStream(Handle, Stream, 0, 0);
    if (Stream != nullptr) Soapy.closeStream(Handle, Stream);
    if (Handle != nullptr) Soapy.unmake(Handle);
  }
};

SoapyReceiver::SoapyReceiver(std::string arguments, long long rate, double centreHz)
    : arguments_(std::move(arguments)), rate_(rate), centreHz_(centreHz) {}

SoapyReceiver::~SoapyReceiver() = default;

bool SoapyReceiver::Open() {
  std::string error;
  soapy_ = dynamic::LoadSoapy(error);
  if (!soapy_) {
    error_ = "cannot open the radio '" + arguments_ + "': " + error;
    return false;
  }
  const dynamic::SoapyLibrary& soapy = *soapy_;
  device_ = std::make_unique<Device>(Device{soapy});
  const auto failed = [&](const std::string& what) {
    // Read before the reset below, whose calls into the library could replace the message.
    const char* why = soapy.lastError();
    error_ = "the radio '" + arguments_ + "' " + what + (why != nullptr && *why != '\0' ? std::string(": ") + why : "");
    device_.reset();
    return false;
  };
  device_->Handle = soapy.makeStrArgs(arguments_.c_str());
  if (device_->Handle == nullptr) return failed("cannot be opened (is it connected, and its SoapySDR module installed?)");
  // Success here does not prove the rate, so it is read back next with half a sample of tolerance:
  // for 2048000 asked, 2048000.3 passes and 2048001 is refused.
  if (soapy.setSampleRate(device_->Handle, SOAPY_SDR_RX, 0, static_cast<double>(rate_)) != 0)
    return failed("refuses " + std::to_string(rate_) + " samples a second");
  // A rate the radio rounded to one of its own would stretch every line.
  if (std::fabs(soapy.getSampleRate(device_->Handle, SOAPY_SDR_RX, 0) - static_cast<double>(rate_)) > 0.5)
    return failed("cannot give exactly " + std::to_string(rate_) + " samples a second");
  if (soapy.setFrequency(device_->Handle, SOAPY_SDR_RX, 0, centreHz_, nullptr) != 0)
    return failed("cannot be tuned to " + std::to_string(std::llround(centreHz_)) + " Hz");
  // Not every radio has an automatic gain: then its own setting stays.
  soapy.setGainMode(device_->Handle, SOAPY_SDR_RX, 0, true);
  device_->Stream = soapy.setupStream(device_->Handle, SOAPY_SDR_RX, SOAPY_SDR_CF32, nullptr, 0, nullptr);
  if (device_->Stream == nullptr) return failed("gives no stream of samples");
  if (soapy.activateStream(device_->Handle, device_->Stream, 0, 0, 0) != 0) return failed("does not start");
  device_->Active = true;
  return true;
}

std::ptrdiff_t SoapyReceiver::Read(std::complex<float>* iq, std::size_t pairs) {
  if (!device_) return Ended;
  // One buffer for the one channel; the stream was set up as CF32, which matches
  // std::complex<float> in memory.
  void* buffers[] = {iq};
  int flags = 0;
  long long time = 0;
  const int n = soapy_->readStream(device_->Handle, device_->Stream, buffers, pairs, &flags, &time, WaitMicroseconds);
  if (n >= 0) return n;
  // A timeout or an overflow does not end the stream, so the caller may simply read again; other
  // errors end the input.
  if (n == SOAPY_SDR_TIMEOUT || n == SOAPY_SDR_OVERFLOW) return NothingYet;
  error_ = "the radio '" + arguments_ + "' stopped (SoapySDR error " + std::to_string(n) + ")";
  return Ended;
}

}  // namespace lumis::edges
