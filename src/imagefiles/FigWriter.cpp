#include "imagefiles/FigFile.h"
#include "imagefiles/PackedRows.h"

namespace lumis {

FileResult FigWriter::WriteFigHeader(host::DosFile& file, const FigHeader& header) {
  if (header.Width > FigMaxWidth) return ResultWidthUnsupported;
  const auto bytes = EncodeFigHeader(header);
  width_ = header.Width;
  lines_ = header.Lines;
  return file.Write(bytes.data(), bytes.size());
}

FileResult FigWriter::WriteFigRows(host::DosFile& file, const RowSource& source) {
  return WritePackedRows(file, source, lines_, FigRowBytes(width_));
}

}  // namespace lumis
