#include "imagefiles/PackedRows.h"

namespace lumis {

CodecResult WritePackedRows(ByteSink& sink, const RowSource& source, std::uint32_t lines, std::size_t rowBytes) {
  RowBuffer pixels{};  // columns the source leaves alone stay 0 (a spare nibble included)
  RowBuffer packed{};
  for (std::uint32_t row = 0; row < lines; ++row) {
    source(pixels);
    for (std::size_t k = 0; k < rowBytes; ++k) {
      packed[k] = static_cast<std::uint8_t>((pixels[2 * k] << 4) | pixels[2 * k + 1]);
    }
    if (!sink.Write(packed.data(), rowBytes)) return CodecResult::TransferFailed;
  }
  return CodecResult::Ok;
}

}  // namespace lumis
