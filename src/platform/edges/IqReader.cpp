/*
 * Reads IQ pairs from a file or standard input through a FrameReader and decodes as many as
 * arrived.
 */
#include "platform/edges/IqReader.h"

namespace lumis::edges {

IqFileReader::IqFileReader(std::string name, IqFormat format, long long rate)
    : frames_(std::move(name), IqPairBytes(format), "the IQ samples"), format_(format), rate_(rate) {}

bool IqFileReader::Open() { return frames_.Open(error_, "pipe the IQ samples in (for example from rtl_sdr)"); }

bool IqFileReader::Rewind() {
  error_.clear();
  return frames_.Rewind();
}

std::ptrdiff_t IqFileReader::Read(std::complex<float>* iq, std::size_t pairs) {
  const std::ptrdiff_t n = frames_.Read(pairs, error_);
  if (n > 0) DecodeIq(format_, frames_.Bytes(), static_cast<std::size_t>(n), iq);
  // Counts of zero or below pass through undecoded, so FrameReader must use the same codes as
  // IqInput.
  return n;
}

}  // namespace lumis::edges
