#include "ReferenceLibraries.h"

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>

namespace lumis::testing {

GiflibImage GiflibDecode(const std::string& path) {
  GiflibImage out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
    const SavedImage& image = gif->SavedImages[0];
    const int width = image.ImageDesc.Width;
    const int height = image.ImageDesc.Height;
    out.Pixels = FlatPicture(static_cast<std::uint16_t>(height), 0, static_cast<std::uint16_t>(width));
    std::copy_n(image.RasterBits, static_cast<std::size_t>(width) * height, out.Pixels.Pixels.begin());
    if (gif->SColorMap != nullptr) {
      for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        out.Colours.insert(out.Colours.end(), {c.Red, c.Green, c.Blue});
      }
    }
    out.Version = EGifGetGifVersion(gif);
    out.Ok = true;
  }
  DGifCloseFile(gif, &error);
  return out;
}

bool GiflibEncode(const std::string& path, const Picture& picture, const std::vector<std::uint8_t>& colours8) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {colours8[3 * i], colours8[3 * i + 1], colours8[3 * i + 2]};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  EGifSetGifVersion(gif, false);
  bool ok = EGifPutScreenDesc(gif, picture.Width, picture.Rows, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, picture.Width, picture.Rows, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(picture.Width);
  for (std::size_t y = 0; ok && y < picture.Rows; ++y) {
    std::copy_n(picture.Row(y), picture.Width, line.begin());
    ok = EGifPutLine(gif, line.data(), picture.Width) == GIF_OK;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

namespace {

// A colour map of the table's entries (a power of two, as GIF has them).
ColorMapObject* MapOf(const std::vector<std::uint8_t>& colours) {
  if (colours.empty()) return nullptr;
  std::vector<GifColorType> entries(colours.size() / 3);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]};
  return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

// The rows in the order an interlaced image stores them: the four passes.
std::vector<std::size_t> StoredRowOrder(std::size_t rows, bool interlaced) {
  std::vector<std::size_t> order;
  if (!interlaced) {
    for (std::size_t y = 0; y < rows; ++y) order.push_back(y);
    return order;
  }
  const std::size_t start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (std::size_t y = start[pass]; y < rows; y += step[pass]) order.push_back(y);
  return order;
}

}  // namespace

bool GiflibWrite(const std::string& path, const GiflibFileSpec& spec) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr || spec.Images.empty()) return false;
  EGifSetGifVersion(gif, spec.Gif89);
  ColorMapObject* global = MapOf(spec.GlobalColours);
  const Picture& first = spec.Images[0].Pixels;
  bool ok = EGifPutScreenDesc(gif, first.Width, first.Rows, 8, 0, global) == GIF_OK;
  for (const GiflibImageSpec& image : spec.Images) {
    if (ok && image.LoopingApplication) {
      const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
      const GifByteType loop[] = {1, 0, 0};
      ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    if (ok && !image.Comment.empty()) ok = EGifPutComment(gif, image.Comment.c_str()) == GIF_OK;
    if (ok && image.GraphicControl) {
      const GifByteType control[] = {0x04, 10, 0, 0};  // no disposal, 0.1 s, no transparency
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) == GIF_OK;
    }
    ColorMapObject* local = MapOf(image.LocalColours);
    const Picture& p = image.Pixels;
    ok = ok && EGifPutImageDesc(gif, 0, 0, p.Width, p.Rows, image.Interlaced, local) == GIF_OK;
    std::vector<GifPixelType> line(p.Width);
    for (const std::size_t y : StoredRowOrder(p.Rows, image.Interlaced)) {
      if (!ok) break;
      std::copy_n(p.Row(y), p.Width, line.begin());
      ok = EGifPutLine(gif, line.data(), p.Width) == GIF_OK;
    }
    if (local != nullptr) GifFreeMapObject(local);
  }
  if (global != nullptr) GifFreeMapObject(global);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

LibtiffImage LibtiffDecode(const std::string& path) {
  LibtiffImage out;
  TIFFSetWarningHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return out;
  std::uint32_t width = 0;
  std::uint32_t length = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &out.BitsPerSample);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &out.Photometric);
  out.Strips = TIFFNumberOfStrips(tif);
  out.Pixels = FlatPicture(static_cast<std::uint16_t>(length), 0, static_cast<std::uint16_t>(width));
  std::vector<std::uint8_t> scanline(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  out.Ok = out.BitsPerSample == 4;
  for (std::uint32_t y = 0; out.Ok && y < length; ++y) {
    out.Ok = TIFFReadScanline(tif, scanline.data(), y, 0) == 1;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t b = scanline[x / 2];
      out.Pixels.Row(y)[x] = static_cast<std::uint8_t>(x % 2 == 0 ? b >> 4 : b & 0x0F);
    }
  }
  TIFFClose(tif);
  return out;
}

bool LibtiffEncode(const std::string& path, const Picture& picture, std::uint32_t rowsPerStrip) {
  TIFF* tif = TIFFOpen(path.c_str(), "wl");
  if (tif == nullptr) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(picture.Width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(picture.Rows));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 4);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
  std::vector<std::uint8_t> scanline((picture.Width + 1u) / 2);
  bool ok = true;
  for (std::uint32_t y = 0; ok && y < picture.Rows; ++y) {
    std::fill(scanline.begin(), scanline.end(), 0);
    for (std::uint32_t x = 0; x < picture.Width; ++x) {
      scanline[x / 2] = static_cast<std::uint8_t>(scanline[x / 2] | (picture.Row(y)[x] << (x % 2 == 0 ? 4 : 0)));
    }
    ok = TIFFWriteScanline(tif, scanline.data(), y, 0) == 1;
  }
  TIFFClose(tif);
  return ok;
}

}  // namespace lumis::testing
