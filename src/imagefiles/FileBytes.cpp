/*
 * Passes each transfer on to the file and reduces its DOS code to true or false for the codec,
 * keeping the code aside until ResultOf needs it.
 */
#include "imagefiles/FileBytes.h"

namespace lumis {

bool FileBytes::Took(std::uint16_t code) {
  // A success leaves an earlier code in place; a later failure replaces it.
  if (code != host::DosOk) failure_ = code;
  return code == host::DosOk;
}

bool FileBytes::Read(std::uint8_t* to, std::size_t count, std::size_t* got) { return Took(file_.Read(to, count, got)); }

bool FileBytes::Seek(std::uint32_t position) { return Took(file_.Seek(position)); }

bool FileBytes::Write(const std::uint8_t* from, std::size_t count) { return Took(file_.Write(from, count)); }

FileResult FileBytes::ResultOf(CodecResult result, std::uint32_t gifBadCodes) const {
  switch (result) {
    // Ok does not look at failure_, which may be set: the GIF decoder accepts a short last chunk
    // although that read reported failure.
    case CodecResult::Ok: return ResultOk;
    case CodecResult::TransferFailed: return failure_;
    case CodecResult::GifBadSignature: return ResultGifBadSignature;
    case CodecResult::GifBadCodeSize: return ResultGifBadCodeSize;
    case CodecResult::GifNoColourTable: return ResultGifNoColourTable;
    case CodecResult::GifBadCodes: return GifBadCodeResult(gifBadCodes);
    case CodecResult::TifNotTiff: return ResultTifNotTiff;
    case CodecResult::TifUnsupported: return ResultTifUnsupported;
    case CodecResult::SizeUnsupported: return ResultSizeUnsupported;
    case CodecResult::PngNotPng: return ResultPngNotPng;
    case CodecResult::PngDamaged: return ResultPngDamaged;
  }
  return ResultOk;
}

}  // namespace lumis
