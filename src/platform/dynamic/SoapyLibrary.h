// SoapySDR, the device layer of software-defined radios, opened at run time
// by a live IQ input only: no other command loads it, nor the radio
// drivers' modules behind it. Its own C header gives the types and each
// function's signature; the functions are looked up by name.
#pragma once

#include <SoapySDR/Device.h>
#include <SoapySDR/Errors.h>
#include <SoapySDR/Formats.h>

#include <memory>
#include <string>

namespace lumis::dynamic {

// The SoapySDR functions the program calls, each once here.
#define LUMIS_SOAPY_FUNCTIONS(X)                                                                                    \
  X(lastError) X(makeStrArgs) X(unmake) X(setSampleRate) X(getSampleRate) X(setFrequency) X(setGainMode)         \
  X(setupStream) X(closeStream) X(activateStream) X(deactivateStream) X(readStream)

struct SoapyLibrary {
#define LUMIS_SOAPY_POINTER(name) decltype(&::SoapySDRDevice_##name) name = nullptr;
  LUMIS_SOAPY_FUNCTIONS(LUMIS_SOAPY_POINTER)
#undef LUMIS_SOAPY_POINTER
};

// Loads SoapySDR and looks up its functions; nothing, with `error` set,
// when the library is missing or lacks one of them.
std::unique_ptr<const SoapyLibrary> LoadSoapy(std::string& error);

}  // namespace lumis::dynamic
