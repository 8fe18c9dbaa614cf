/*
 * Converts IQ sample pairs between their stored bytes and complex floats, and format values to and
 * from their names. The lookups go through one table, Formats, while DecodeIq and EncodeIq choose
 * the conversion of a single value by format and apply it to the in-phase and then the quadrature
 * half of each pair. Nothing here keeps state between calls.
 */
#include "platform/edges/IqFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/base/ByteOrder.h"

namespace lumis::edges {

namespace {

// Bytes counts a whole pair, so one value takes half of it.
struct FormatRow {
  IqFormat Format;
  const char* Name;
  const char* SigMf;
  std::size_t Bytes;
};

constexpr FormatRow Formats[] = {
    {IqFormat::Cu8, "cu8", "cu8", 2},
    {IqFormat::Cs16, "cs16", "ci16_le", 4},
    {IqFormat::Cf32, "cf32", "cf32_le", 8},
};

const FormatRow& RowOf(IqFormat format) {
  for (const FormatRow& row : Formats)
    if (row.Format == format) return row;
  // A value outside the enumeration is treated as cu8, so the lookups have a row to read in any
  // case.
  return Formats[0];
}

// rtl_sdr's bytes stand for (b - 127.5) / 127.5.
constexpr float Cu8Middle = 127.5f;

// Byte 0 gives -1 and 255 gives 1. No byte gives exactly 0: 127 and 128 lie about 0.004 to either
// side.
float Cu8(std::uint8_t b) { return (static_cast<float>(b) - Cu8Middle) / Cu8Middle; }
float Cs16(const std::uint8_t* b) { return static_cast<float>(static_cast<std::int16_t>(GetLe16(b))) / 32768.0f; }
float Cf32(const std::uint8_t* b) {
  const float v = std::bit_cast<float>(GetLe32(b));
  // A value that is no number (or out of all range) would poison every
  // filter after it: it counts as silence.
  return std::isfinite(v) ? v : 0.0f;
}

// Rounding comes before the clamp, and the clamp before the narrowing cast, which would otherwise
// wrap: 1.1 comes to 268 and is stored as 255, not 12.
void PutCu8(float v, std::uint8_t* b) {
  b[0] = static_cast<std::uint8_t>(std::clamp(std::lround(v * Cu8Middle + Cu8Middle), 0L, 255L));
}
// Full scale has no positive counterpart in 16 bits: 1.0 comes to 32768 and is stored as 32767.
void PutCs16(float v, std::uint8_t* b) {
  const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L)));
  PutLe16(b, s);
}
void PutCf32(float v, std::uint8_t* b) {
  PutLe32(b, std::bit_cast<std::uint32_t>(v));
}

}  // namespace

std::size_t IqPairBytes(IqFormat format) { return RowOf(format).Bytes; }
const char* IqFormatName(IqFormat format) { return RowOf(format).Name; }
const char* SigMfDatatype(IqFormat format) { return RowOf(format).SigMf; }

std::optional<IqFormat> IqFormatOfName(const std::string& name) {
  for (const FormatRow& row : Formats)
    if (name == row.Name) return row.Format;
  return std::nullopt;
}

std::optional<IqFormat> IqFormatOfSigMf(const std::string& datatype) {
  for (const FormatRow& row : Formats)
    if (datatype == row.SigMf) return row.Format;
  return std::nullopt;
}

void DecodeIq(IqFormat format, const std::uint8_t* bytes, std::size_t n, std::complex<float>* iq) {
  switch (format) {
    case IqFormat::Cu8:
      for (std::size_t i = 0; i < n; ++i) iq[i] = {Cu8(bytes[2 * i]), Cu8(bytes[2 * i + 1])};
      return;
    case IqFormat::Cs16:
      for (std::size_t i = 0; i < n; ++i) iq[i] = {Cs16(bytes + 4 * i), Cs16(bytes + 4 * i + 2)};
      return;
    case IqFormat::Cf32:
      for (std::size_t i = 0; i < n; ++i) iq[i] = {Cf32(bytes + 8 * i), Cf32(bytes + 8 * i + 4)};
      return;
  }
}

// `bytes` must have room for n times IqPairBytes. For cs16 a value takes 2 bytes, so pair 3 puts
// its real part at byte 12 and its imaginary part at 14.
void EncodeIq(IqFormat format, const std::complex<float>* iq, std::size_t n, std::uint8_t* bytes) {
  const std::size_t size = IqPairBytes(format) / 2;
  const auto put = format == IqFormat::Cu8 ? PutCu8 : format == IqFormat::Cs16 ? PutCs16 : PutCf32;
  for (std::size_t i = 0; i < n; ++i) {
    put(iq[i].real(), bytes + (2 * i) * size);
    put(iq[i].imag(), bytes + (2 * i + 1) * size);
  }
}

}  // namespace lumis::edges
