// A live software-defined radio through SoapySDR: the device the arguments
// name ("driver=rtlsdr", "driver=airspyhf,serial=..."), tuned to the
// centre, its samples at the rate asked, with the device's own automatic
// gain. The library is opened only here, when such an input is opened.
#pragma once

#include <memory>
#include <string>

#include "platform/edges/IqReader.h"

namespace lumis::dynamic {
struct SoapyLibrary;
}

namespace lumis::edges {

class SoapyReceiver final : public IqInput {
 public:
  SoapyReceiver(std::string arguments, long long rate, double centreHz);
  ~SoapyReceiver() override;
  SoapyReceiver(const SoapyReceiver&) = delete;
  SoapyReceiver& operator=(const SoapyReceiver&) = delete;

  bool Open() override;
  long long Rate() const override { return rate_; }
  // Waits a moment at most for the radio; an overflow (samples the radio
  // dropped because they were not taken in time) is passed over.
  std::ptrdiff_t Read(std::complex<float>* iq, std::size_t pairs) override;

 private:
  struct Device;
  std::string arguments_;
  long long rate_;
  double centreHz_;
  std::unique_ptr<const dynamic::SoapyLibrary> soapy_;
  std::unique_ptr<Device> device_;
};

}  // namespace lumis::edges
