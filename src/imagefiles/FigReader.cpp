#include "imagefiles/FigFile.h"

namespace lumis {

CodecResult FigReader::ReadFigHeader(ByteSource& source, FigHeader& header) {
  std::array<std::uint8_t, FigHeaderSize> bytes{};
  if (!source.Read(bytes.data(), bytes.size())) return CodecResult::TransferFailed;
  header = DecodeFigHeader(bytes);
  if (header.Width > FigMaxWidth) return CodecResult::SizeUnsupported;
  width_ = header.Width;
  lines_ = header.Lines;
  return CodecResult::Ok;
}

CodecResult FigReader::ReadFigRows(ByteSource& source, const RowSink& sink) {
  RowBuffer packed{};
  RowBuffer pixels{};  // right of the width every row stays colour 0
  const std::size_t count = FigRowBytes(width_);
  for (std::uint32_t row = 0; row < lines_; ++row) {
    if (!source.Read(packed.data(), count)) return CodecResult::TransferFailed;
    for (std::size_t x = 0; x < width_; x += 2) {
      pixels[x] = static_cast<std::uint8_t>(packed[x / 2] >> 4);
      pixels[x + 1] = static_cast<std::uint8_t>(packed[x / 2] & 0x0F);
    }
    // An odd width unpacks one pixel too many: the nibble beyond the row.
    if (width_ % 2 != 0) pixels[width_] = 0;
    if (!sink(pixels)) break;
  }
  return CodecResult::Ok;
}

}  // namespace lumis
