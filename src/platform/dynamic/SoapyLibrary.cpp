/*
 * Fills a table of SoapySDR device functions by name, or drops it when a lookup fails.
 */
#include "platform/dynamic/SoapyLibrary.h"

#include "platform/dynamic/SharedLibrary.h"

namespace lumis::dynamic {

std::unique_ptr<const SoapyLibrary> LoadSoapy(std::string& error) {
  SharedLibrary library;
  if (!library.Open("libSoapySDR.so.0.8", error)) return nullptr;
  auto soapy = std::make_unique<SoapyLibrary>();
  std::string missing;
#define LUMIS_SOAPY_BIND(name) library.Bind(soapy->name, "SoapySDRDevice_" #name, missing);
  LUMIS_SOAPY_FUNCTIONS(LUMIS_SOAPY_BIND)
#undef LUMIS_SOAPY_BIND
  if (!missing.empty()) {
    // Names appear here with their full prefix: a lost readStream is reported as
    // "SoapySDRDevice_readStream".
    error = "the SoapySDR library lacks " + missing;
    return nullptr;
  }
  return soapy;
}

}  // namespace lumis::dynamic
