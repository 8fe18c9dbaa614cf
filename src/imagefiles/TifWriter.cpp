#include "imagefiles/TifWriter.h"

#include "imagefiles/PackedRows.h"
#include "platform/base/ByteOrder.h"

namespace lumis {

namespace {

constexpr std::uint16_t TypeShort = 3;
constexpr std::uint16_t TypeLong = 4;

}  // namespace

void TifWriter::BuildTifHeader(std::uint16_t width, std::uint16_t length) {
  header_ = std::make_unique<std::array<std::uint8_t, TifHeaderSize>>();
  width_ = width;
  length_ = length;
  std::uint8_t* h = header_->data();
  h[0] = 'I';
  h[1] = 'I';
  PutLe16(h + 2, 42);
  PutLe32(h + 4, TifDirectoryOffset);
  std::uint16_t entries = 0;
  const auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
    std::uint8_t* e = h + TifDirectoryOffset + 2 + TifEntrySize * entries;
    PutLe16(e, tag);
    PutLe16(e + 2, type);
    PutLe32(e + 4, 1);
    PutLe32(e + 8, value);  // a SHORT sits in the low two bytes, the others stay 0
    ++entries;
    PutLe16(h + TifDirectoryOffset, entries);
  };
  entry(255, TypeShort, 1);       // SubfileType: full-resolution image
  entry(256, TypeShort, width);   // ImageWidth
  entry(257, TypeShort, length);  // ImageLength
  entry(258, TypeShort, 4);       // BitsPerSample
  entry(259, TypeShort, 1);       // Compression: none
  entry(262, TypeShort, 1);       // PhotometricInterpretation: 0 is black
  entry(273, TypeLong, TifHeaderSize);  // StripOffsets
  entry(278, TypeLong, length);   // RowsPerStrip: one strip
  entry(279, TypeLong, (static_cast<std::uint32_t>(width) + 1) / 2 * length);  // StripByteCounts
  entry(284, TypeShort, 1);       // PlanarConfiguration
  // The next-directory offset (0) and the padding are already zero.
}

CodecResult TifWriter::WriteTifHeader(ByteSink& sink) {
  CodecResult result = CodecResult::SizeUnsupported;
  if (width_ <= TifMaxWidth) {
    result = sink.Write(header_->data(), header_->size()) ? CodecResult::Ok : CodecResult::TransferFailed;
  }
  header_.reset();
  return result;
}

CodecResult TifWriter::WriteTifRows(ByteSink& sink, const RowSource& source) {
  return WritePackedRows(sink, source, length_, (static_cast<std::size_t>(width_) + 1) / 2);
}

}  // namespace lumis
