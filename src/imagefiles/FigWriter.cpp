#include "imagefiles/FigFile.h"

namespace lumis {

FileResult FigWriter::WriteFigHeader(host::DosFile& file, const FigHeader& header) {
  if (header.Width > FigMaxWidth) return ResultWidthUnsupported;
  const auto bytes = EncodeFigHeader(header);
  width_ = header.Width;
  lines_ = header.Lines;
  return file.Write(bytes.data(), bytes.size());
}

FileResult FigWriter::WriteFigRows(host::DosFile& file, const RowSource& source) {
  RowBuffer pixels{};  // columns the source leaves alone stay 0 (the spare nibble included)
  RowBuffer packed{};
  const std::size_t count = FigRowBytes(width_);
  for (std::uint32_t row = 0; row < lines_; ++row) {
    source(pixels);
    for (std::size_t k = 0; k < count; ++k) {
      packed[k] = static_cast<std::uint8_t>((pixels[2 * k] << 4) | pixels[2 * k + 1]);
    }
    if (const FileResult result = file.Write(packed.data(), count); result != ResultOk) return result;
  }
  return ResultOk;
}

}  // namespace lumis
