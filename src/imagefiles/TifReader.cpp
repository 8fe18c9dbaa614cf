#include "imagefiles/TifReader.h"

#include <algorithm>
#include <array>

#include "platform/base/ByteOrder.h"

namespace lumis {

namespace {

constexpr std::uint16_t TypeShort = 3;
constexpr std::uint16_t TagStripOffsets = 273;
constexpr std::uint16_t TagStripByteCounts = 279;

// Bytes per value of each TIFF type (1..12); 0 for types this reader does
// not know, whose entries are skipped.
std::uint32_t TypeSize(std::uint16_t type) {
  static constexpr std::array<std::uint8_t, 13> Sizes = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  return type < Sizes.size() ? Sizes[type] : 0;
}

enum class Fill { Value, Position };

// Where each known tag goes: exactly one of the two members is set.
struct TagField {
  std::uint16_t Tag;
  Fill How;
  std::uint16_t TifInfo::*Short;
  std::uint32_t TifInfo::*Long;
};

constexpr TagField S(std::uint16_t tag, std::uint16_t TifInfo::*field) { return {tag, Fill::Value, field, nullptr}; }
constexpr TagField L(std::uint16_t tag, std::uint32_t TifInfo::*field) { return {tag, Fill::Value, nullptr, field}; }
constexpr TagField P(std::uint16_t tag, std::uint32_t TifInfo::*field) { return {tag, Fill::Position, nullptr, field}; }

constexpr TagField TagFields[] = {
    S(255, &TifInfo::SubfileType),
    S(256, &TifInfo::ImageWidth),
    S(257, &TifInfo::ImageLength),
    L(278, &TifInfo::RowsPerStrip),
    P(TagStripOffsets, &TifInfo::StripOffsets),
    S(32768, &TifInfo::Tag32768),
    P(TagStripByteCounts, &TifInfo::StripByteCounts),
    S(277, &TifInfo::SamplesPerPixel),
    S(258, &TifInfo::BitsPerSample),
    S(284, &TifInfo::PlanarConfiguration),
    S(259, &TifInfo::Compression),
    L(292, &TifInfo::Group3Options),
    L(293, &TifInfo::Group4Options),
    S(266, &TifInfo::FillOrder),
    S(263, &TifInfo::Thresholding),
    S(264, &TifInfo::CellWidth),
    S(265, &TifInfo::CellLength),
    S(280, &TifInfo::MinSampleValue),
    S(281, &TifInfo::MaxSampleValue),
    S(262, &TifInfo::PhotometricInterpretation),
    S(290, &TifInfo::GreyResponseUnit),
    S(291, &TifInfo::GreyResponseCurve),
    P(282, &TifInfo::XResolution),
    P(283, &TifInfo::YResolution),
    L(294, &TifInfo::Tag294),
    L(295, &TifInfo::Tag295),
    S(296, &TifInfo::ResolutionUnit),
    S(274, &TifInfo::Orientation),
    P(269, &TifInfo::DocumentName),
    P(285, &TifInfo::PageName),
    P(286, &TifInfo::XPosition),
    P(287, &TifInfo::YPosition),
    L(297, &TifInfo::PageNumber),
    P(270, &TifInfo::ImageDescription),
    P(271, &TifInfo::Make),
    P(272, &TifInfo::Model),
    P(288, &TifInfo::FreeOffsets),
    P(289, &TifInfo::FreeByteCounts),
};

// The value field read with the size of the entry's type, as far as the
// 4-byte value field goes.
std::uint32_t EntryValue(const std::uint8_t* value, std::uint32_t typeSize) {
  switch (typeSize) {
    case 1: return value[0];
    case 2: return GetLe16(value);
    default: return GetLe32(value);
  }
}

void FillField(TifInfo& info, const std::uint8_t* entry, std::uint32_t valuePosition) {
  const std::uint16_t tag = GetLe16(entry);
  const std::uint16_t type = GetLe16(entry + 2);
  const std::uint32_t count = GetLe32(entry + 4);
  const std::uint8_t* value = entry + 8;
  const std::uint32_t typeSize = TypeSize(type);
  if (typeSize == 0) return;
  const auto field = std::find_if(std::begin(TagFields), std::end(TagFields),
                                  [tag](const TagField& f) { return f.Tag == tag; });
  if (field == std::end(TagFields)) return;

  std::uint32_t number = EntryValue(value, typeSize);
  if (field->How == Fill::Position) {
    // Data of more than 4 bytes lies elsewhere; otherwise in the entry itself.
    const bool outside = static_cast<std::uint64_t>(typeSize) * count > 4;
    number = outside ? GetLe32(value) : valuePosition;
  }
  if (field->Short) {
    if ((tag == 256 || tag == 257) && number > 0xFFFF) info.Oversized = true;
    info.*(field->Short) = static_cast<std::uint16_t>(number);  // a 2-byte field keeps the low 16 bits
  } else {
    info.*(field->Long) = number;
  }
  if (tag == TagStripOffsets) {
    info.StripOffsetsType = type;
    info.StripOffsetsCount = count;
  } else if (tag == TagStripByteCounts) {
    info.StripByteCountsType = type;
    info.StripByteCountsCount = count;
  }
}

void ApplyDefaults(TifInfo& info) {
  if (info.RowsPerStrip == 0) info.RowsPerStrip = info.ImageLength;  // the whole image in one strip
  if (info.SamplesPerPixel == 0) info.SamplesPerPixel = 1;
  if (info.BitsPerSample == 0) info.BitsPerSample = 1;
  if (info.PlanarConfiguration == 0) info.PlanarConfiguration = 1;  // the TIFF standard's default: contiguous
  if (info.Compression == 0) info.Compression = 1;
  if (info.FillOrder == 0) info.FillOrder = 1;
  if (info.Thresholding == 0) info.Thresholding = 1;
  if (info.MaxSampleValue == 0) {
    info.MaxSampleValue = info.BitsPerSample >= 16
                              ? 0xFFFF
                              : static_cast<std::uint16_t>((1u << info.BitsPerSample) - 1);
  }
  if (info.ResolutionUnit == 0) info.ResolutionUnit = 1;
  if (info.Orientation == 0) info.Orientation = 1;
}

bool Accepted(const TifInfo& info) {
  return info.SamplesPerPixel == 1 && info.BitsPerSample == 4 && info.PlanarConfiguration == 1 &&
         info.Compression == 1 && info.FillOrder == 1 && info.MinSampleValue == 0 &&
         info.MaxSampleValue == 15 && info.PhotometricInterpretation == 1 && info.Orientation == 1;
}

// Entry `index` of a strip table at `position`: 16-bit for a SHORT table,
// 32-bit otherwise. False when it cannot be read.
bool ReadTableEntry(ByteSource& source, std::uint32_t position, std::uint16_t type,
                    std::uint32_t index, std::uint32_t& number) {
  const std::uint32_t size = type == TypeShort ? 2 : 4;
  const std::uint64_t at = position + static_cast<std::uint64_t>(size) * index;
  if (at > 0xFFFFFFFFu) return false;
  std::uint8_t bytes[4] = {};
  if (!source.Seek(static_cast<std::uint32_t>(at)) || !source.Read(bytes, size)) return false;
  number = size == 2 ? GetLe16(bytes) : GetLe32(bytes);
  return true;
}

}  // namespace

CodecResult ReadTifDirectory(ByteSource& source, TifInfo& info) {
  std::uint8_t head[8];
  if (!source.Seek(0) || !source.Read(head, sizeof head)) return CodecResult::TransferFailed;
  if (head[0] == 'M' && head[1] == 'M') return CodecResult::TifUnsupported;
  if (head[0] != 'I' || head[1] != 'I') return CodecResult::TifNotTiff;
  const std::uint32_t directory = GetLe32(head + 4);

  std::uint8_t countBytes[2];
  if (!source.Seek(directory) || !source.Read(countBytes, sizeof countBytes)) return CodecResult::TransferFailed;
  const std::uint16_t entries = GetLe16(countBytes);
  std::uint32_t valuePosition = directory + 10;  // 32-bit file positions wrap like the offsets they come from
  info = TifInfo{};
  for (std::uint32_t n = 0; n < entries; ++n) {
    std::uint8_t entry[12];
    if (!source.Read(entry, sizeof entry)) return CodecResult::TransferFailed;
    FillField(info, entry, valuePosition);
    valuePosition += 12;
  }

  ApplyDefaults(info);
  if (info.RowsPerStrip != 0) {
    const std::uint64_t strips = (static_cast<std::uint64_t>(info.ImageLength) + info.RowsPerStrip - 1) / info.RowsPerStrip;
    info.StripsPerImage = static_cast<std::uint16_t>(strips);  // at most ImageLength, so it fits
  }
  if (!Accepted(info)) return CodecResult::TifUnsupported;
  if (info.ImageWidth == 0 || info.ImageLength == 0) return CodecResult::TifNotTiff;
  if (info.ImageWidth > RowBufferSize || info.Oversized) return CodecResult::SizeUnsupported;
  return CodecResult::Ok;
}

CodecResult ReadTifRows(ByteSource& source, const TifInfo& info, const RowSink& sink) {
  if (info.ImageWidth > RowBufferSize || info.Oversized) return CodecResult::SizeUnsupported;
  // Without both strip tables no strip can be found: not a picture, rather
  // than an empty one reported as loaded.
  if (info.StripsPerImage > 0 && (info.StripOffsetsCount == 0 || info.StripByteCountsCount == 0))
    return CodecResult::TifNotTiff;
  const std::uint32_t strips =
      std::min({static_cast<std::uint32_t>(info.StripsPerImage), info.StripOffsetsCount, info.StripByteCountsCount});
  const std::uint16_t width = info.ImageWidth;
  std::array<std::uint8_t, 1024> data;
  RowBuffer pixels{};  // right of the width every row stays colour 0
  for (std::uint32_t s = 0; s < strips; ++s) {
    std::uint32_t offset = 0;
    std::uint32_t remaining = 0;
    if (!ReadTableEntry(source, info.StripOffsets, info.StripOffsetsType, s, offset) ||
        !ReadTableEntry(source, info.StripByteCounts, info.StripByteCountsType, s, remaining) ||
        !source.Seek(offset)) {
      return CodecResult::TifNotTiff;
    }
    std::size_t used = 0;
    std::size_t held = 0;
    while (remaining > 0) {
      std::uint16_t x = 0;
      for (; x < width && remaining > 0; x += 2) {
        if (used == held) {
          held = std::min<std::uint32_t>(data.size(), remaining);
          used = 0;
          if (!source.Read(data.data(), held)) return CodecResult::TransferFailed;
        }
        const std::uint8_t b = data[used++];
        pixels[x] = static_cast<std::uint8_t>(b >> 4);
        pixels[x + 1] = static_cast<std::uint8_t>(b & 0x0F);
        --remaining;
      }
      // A strip that ends inside the row leaves the rest of it colour 0;
      // an odd width unpacked one nibble beyond the row.
      std::fill(pixels.begin() + std::min<std::size_t>(x, width), pixels.begin() + width + (width % 2), 0);
      if (!sink(pixels)) return CodecResult::Ok;
    }
  }
  return CodecResult::Ok;
}

}  // namespace lumis
