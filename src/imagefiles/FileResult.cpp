/*
 * Gives each picture-file result a fixed English text. The texts are string literals, so the
 * caller never frees them and they stay valid for the whole run.
 */
#include "imagefiles/FileResult.h"

#include "platform/host/DosFile.h"

namespace lumis {

const char* FileResultText(FileResult result) {
  using namespace lumis::host;
  // GifBadCodeResult yields only multiples of 256 for bad data: 1 bad code gives 65,280 and 255
  // give 256. Testing the remainder catches them all without a case for each count. The other
  // codes above 255 slip past, as 257 leaves 1 and 1026 leaves 2.
  if (result >= 256 && result % 256 == 0) return "the GIF data held bad codes";
  switch (result) {
    case ResultOk: return "success";
    case DosFileNotFound: return "file not found";
    case DosPathNotFound: return "path not found";
    case DosTooManyOpenFiles: return "too many open files";
    case DosAccessDenied: return "access denied";
    case DosInvalidHandle: return "invalid file handle";
    case DosInsufficientMemory: return "not enough memory";
    case DosInvalidDrive: return "no such device";
    case DosWriteProtected: return "write protected";
    case DosAlreadyExists: return "file exists";
    case ResultShortRead: return "the file ended early";
    // ENOSPC and EFBIG alike: the code cannot tell them apart.
    case ResultShortWrite: return "no room: the disk is full or a file-size limit was reached";
    case DosFileNotOpen: return "file not open";
    case ResultGifBadSignature: return "not a GIF file (neither GIF87a nor GIF89a)";
    case ResultGifBadCodeSize: return "GIF code size outside 2..9";
    case ResultGifNoColourTable: return "GIF without a colour table";
    case ResultTifNotTiff: return "not a readable TIFF file";
    case ResultTifUnsupported: return "TIFF file not 4-bit uncompressed greyscale in Intel byte order";
    case ResultSizeUnsupported: return "picture size not supported";
    case ResultPngNotPng: return "not a PNG file";
    case ResultPngDamaged: return "a damaged PNG file";
    case ResultNoSuchFormat: return "no such picture format";
    case ResultTooSmall: return "picture too small to save (10 rows or fewer)";
    // Codes without a case of their own, such as further DOS codes, still get a text, so the
    // result is never null.
    default: return "file I/O problem";
  }
}

}  // namespace lumis
