/*
 * Writes the header, then the rows, whose count and length are those kept from the header call.
 */
#include "imagefiles/FigFile.h"
#include "imagefiles/PackedRows.h"

namespace lumis {

CodecResult FigWriter::WriteFigHeader(ByteSink& sink, const FigHeader& header) {
  if (header.Width > FigMaxWidth) return CodecResult::SizeUnsupported;
  const auto bytes = EncodeFigHeader(header);
  width_ = header.Width;
  lines_ = header.Lines;
  return sink.Write(bytes.data(), bytes.size()) ? CodecResult::Ok : CodecResult::TransferFailed;
}

CodecResult FigWriter::WriteFigRows(ByteSink& sink, const RowSource& source) {
  // Width 640 gives 640 / 2 + 1 = 321 bytes per row.
  return WritePackedRows(sink, source, lines_, FigRowBytes(width_));
}

}  // namespace lumis
