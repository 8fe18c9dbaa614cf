// The sample formats of IQ recordings and streams: interleaved in-phase and
// quadrature values, 8-bit unsigned (rtl_sdr), 16-bit signed little-endian
// or 32-bit float little-endian, each brought to -1..1.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lumis::edges {

enum class IqFormat : std::uint8_t { Cu8, Cs16, Cf32 };

// The bytes of one sample pair.
std::size_t IqPairBytes(IqFormat format);
// "cu8", "cs16", "cf32".
const char* IqFormatName(IqFormat format);
std::optional<IqFormat> IqFormatOfName(const std::string& name);
// The SigMF datatype ("cu8", "ci16_le", "cf32_le") and back.
const char* SigMfDatatype(IqFormat format);
std::optional<IqFormat> IqFormatOfSigMf(const std::string& datatype);

// n pairs from bytes into samples.
void DecodeIq(IqFormat format, const std::uint8_t* bytes, std::size_t n, std::complex<float>* iq);
// n samples into bytes, rounded and clipped to the format's range.
void EncodeIq(IqFormat format, const std::complex<float>* iq, std::size_t n, std::uint8_t* bytes);

}  // namespace lumis::edges
