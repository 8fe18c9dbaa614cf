/*
 * Converts the GIF header record to and from the file's bytes field by field at fixed offsets, so
 * the struct's padding never reaches the file. The colour table is in neither part: it lies
 * between them and is transferred separately. The two palette functions rescale that table in
 * place, so a second call would scale it again.
 */
#include "imagefiles/GifHeader.h"

#include <algorithm>

#include "platform/base/ByteOrder.h"

namespace lumis {

std::array<std::uint8_t, GifScreenPartSize> EncodeGifScreenPart(const GifHeader& header) {
  std::array<std::uint8_t, GifScreenPartSize> b{};
  std::copy(header.Signature.begin(), header.Signature.end(), b.begin());
  PutLe16(&b[6], header.ScreenWidth);
  PutLe16(&b[8], header.ScreenHeight);
  b[10] = header.Packed;
  b[11] = header.Background;
  b[12] = header.Aspect;
  return b;
}

// Needs 13 readable bytes. The signature is copied unchecked, and the colour table and Colours
// stay as they were.
void DecodeGifScreenPart(const std::uint8_t* bytes, GifHeader& header) {
  std::copy_n(bytes, header.Signature.size(), header.Signature.begin());
  header.ScreenWidth = GetLe16(bytes + 6);
  header.ScreenHeight = GetLe16(bytes + 8);
  header.Packed = bytes[10];
  header.Background = bytes[11];
  header.Aspect = bytes[12];
}

std::array<std::uint8_t, GifImagePartSize> EncodeGifImagePart(const GifHeader& header) {
  std::array<std::uint8_t, GifImagePartSize> b{};
  b[0] = header.Separator;
  PutLe16(&b[1], header.ImageLeft);
  PutLe16(&b[3], header.ImageTop);
  PutLe16(&b[5], header.ImageWidth);
  PutLe16(&b[7], header.ImageHeight);
  b[9] = header.ImagePacked;
  b[10] = header.MinCodeSize;
  return b;
}

void DecodeGifImagePart(const std::uint8_t* bytes, GifHeader& header) {
  header.Separator = bytes[0];
  header.ImageLeft = GetLe16(bytes + 1);
  header.ImageTop = GetLe16(bytes + 3);
  header.ImageWidth = GetLe16(bytes + 5);
  header.ImageHeight = GetLe16(bytes + 7);
  header.ImagePacked = bytes[9];
  header.MinCodeSize = bytes[10];
}

void WidenGifPalette(GifHeader& header) {
  for (std::uint8_t& v : header.ColourTable) {
    // For example 32 gives 128 + 2 = 130, and 63 gives 252 + 3 = 255.
    const unsigned four = v * 4u;
    v = static_cast<std::uint8_t>(four + four / 64);  // levels above 63 wrap, as 8-bit bytes do
  }
}

// Undoes the widening exactly for levels 0..63, as the part added there is at most 3: 130 becomes
// 32 again.
void NarrowGifPalette(GifHeader& header) {
  for (std::uint8_t& v : header.ColourTable) v = static_cast<std::uint8_t>(v >> 2);
}

}  // namespace lumis
