/*
 * Reads and writes picture files with giflib, libpng and libtiff, so that the tests can compare
 * the program's codecs with independent ones. The decoders return a struct whose Ok turns true
 * only after the steps they check have succeeded; the encoders return false on a failure. Pixels
 * are unpacked to one value per sample on the way in and packed as the library wants them on the
 * way out. Library handles, colour maps and files are plain C resources here, released by hand at
 * the end of each function.
 */
#include "ReferenceLibraries.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>

#include <algorithm>

namespace lumis::testing {

GiflibImage GiflibDecode(const std::string& path) {
  GiflibImage out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return out;
  // DGifSlurp reads the whole file into memory and puts interlaced rows back in picture order.
  // Only the first image is used.
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
    const SavedImage& image = gif->SavedImages[0];
    const int width = image.ImageDesc.Width;
    const int height = image.ImageDesc.Height;
    out.Pixels = FlatPicture(static_cast<std::uint16_t>(height), 0, static_cast<std::uint16_t>(width));
    std::copy_n(image.RasterBits, static_cast<std::size_t>(width) * height, out.Pixels.Pixels.begin());
    // Without a global colour map Colours stays empty, and the image still counts as decoded.
    if (gif->SColorMap != nullptr) {
      for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        out.Colours.insert(out.Colours.end(), {c.Red, c.Green, c.Blue});
      }
    }
    out.Version = EGifGetGifVersion(gif);
    out.Ok = true;
  }
  // Closing frees the saved images and the colour map, so everything needed has to be copied out
  // before.
  DGifCloseFile(gif, &error);
  return out;
}

bool GiflibEncode(const std::string& path, const Picture& picture, const std::vector<std::uint8_t>& colours8) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  GifColorType colours[16];
  // The table always has 16 entries, so colours8 must hold at least 48 bytes, as red, green and
  // blue with 8 bits each.
  for (int i = 0; i < 16; ++i) colours[i] = {colours8[3 * i], colours8[3 * i + 1], colours8[3 * i + 2]};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  // The version has to be set first, because EGifPutScreenDesc writes the file's signature.
  EGifSetGifVersion(gif, false);
  bool ok = EGifPutScreenDesc(gif, picture.Width, picture.Rows, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, picture.Width, picture.Rows, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(picture.Width);
  for (std::size_t y = 0; ok && y < picture.Rows; ++y) {
    // EGifPutLine takes a pointer to writable pixels, so it gets a copy and the caller's picture
    // stays const.
    std::copy_n(picture.Row(y), picture.Width, line.begin());
    ok = EGifPutLine(gif, line.data(), picture.Width) == GIF_OK;
  }
  GifFreeMapObject(map);
  // The close stands on the left of the && so that it runs even after an earlier failure; the
  // other way round a failed write would leave the file open.
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

namespace {

// A colour map of the table's entries (a power of two, as GIF has them).
ColorMapObject* MapOf(const std::vector<std::uint8_t>& colours) {
  // Null tells giflib that there is no colour table at this level. Otherwise the caller owns the
  // map and must free it.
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
  // First row and step of each pass. Ten rows are stored as 0, 8, then 4, then 2, 6, then 1, 3, 5,
  // 7, 9.
  const std::size_t start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (std::size_t y = start[pass]; y < rows; y += step[pass]) order.push_back(y);
  return order;
}

}  // namespace

bool GiflibWrite(const std::string& path, const GiflibFileLayout& layout) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr || layout.Images.empty()) return false;
  EGifSetGifVersion(gif, layout.Gif89);
  ColorMapObject* global = MapOf(layout.GlobalColours);
  // The logical screen takes the size of the first image.
  const Picture& first = layout.Images[0].Pixels;
  bool ok = EGifPutScreenDesc(gif, first.Width, first.Rows, 8, 0, global) == GIF_OK;
  for (const GiflibImageLayout& image : layout.Images) {
    if (ok && image.LoopingApplication) {
      const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
      // Sub-block 1 with a 16-bit loop count, low byte first; the count 0 means to repeat without
      // end.
      const GifByteType loop[] = {1, 0, 0};
      ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    if (ok && !image.Comment.empty()) ok = EGifPutComment(gif, image.Comment.c_str()) == GIF_OK;
    // The graphic control block applies to the image that follows it, so it is written last of the
    // extensions, directly before the image descriptor.
    if (ok && image.GraphicControl) {
      const GifByteType control[] = {0x04, 10, 0, 0};  // no disposal, 0.1 s, no transparency
      ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) == GIF_OK;
    }
    ColorMapObject* local = MapOf(image.LocalColours);
    const Picture& p = image.Pixels;
    ok = ok && EGifPutImageDesc(gif, 0, 0, p.Width, p.Rows, image.Interlaced, local) == GIF_OK;
    std::vector<GifPixelType> line(p.Width);
    // When writing, giflib only marks the image as interlaced and stores lines as they come, so
    // the rows must be handed over in pass order.
    for (const std::size_t y : StoredRowOrder(p.Rows, image.Interlaced)) {
      // Leaves only the row loop, so the local colour map below is still freed.
      if (!ok) break;
      std::copy_n(p.Row(y), p.Width, line.begin());
      ok = EGifPutLine(gif, line.data(), p.Width) == GIF_OK;
    }
    if (local != nullptr) GifFreeMapObject(local);
  }
  if (global != nullptr) GifFreeMapObject(global);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

namespace {

int ChannelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Grey and palette pictures have a single sample per pixel.
    default: return 1;
  }
}

// Whole rows of samples as libpng keeps them: one byte per sample below 16
// bits (png_set_packing packs and unpacks them), two, high byte first, at 16.
std::vector<std::vector<png_byte>> RowBytes(std::uint32_t width, std::uint32_t height, int channels, int depth) {
  // Ten RGB pixels take 30 bytes at 8 bits and 60 at 16.
  return std::vector<std::vector<png_byte>>(height, std::vector<png_byte>(width * channels * (depth == 16 ? 2 : 1)));
}

}  // namespace

LibpngImage LibpngDecode(const std::string& path) {
  LibpngImage out;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return out;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp on purpose: a libpng error jumps back there, and vectors created after
  // it would be skipped without their destructors.
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> pointers;
  // On an error libpng comes back here with a nonzero value. The block is then passed over, Ok
  // stays false, and the cleanup below runs as it does after success.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    out.Width = png_get_image_width(png, info);
    out.Height = png_get_image_height(png, info);
    out.ColourType = png_get_color_type(png, info);
    out.BitDepth = png_get_bit_depth(png, info);
    out.Interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != 0) {
      for (int i = 0; i < count; ++i) out.Palette.insert(out.Palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
    }
    // Unpacking and interlace handling must be requested before png_read_update_info, which
    // settles the row layout that the buffers are sized for.
    if (out.BitDepth < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = ChannelsOf(out.ColourType);
    rows = RowBytes(out.Width, out.Height, channels, out.BitDepth);
    // The pointers lead into the rows' own storage, so rows must not be resized from here on.
    for (auto& r : rows) pointers.push_back(r.data());
    png_read_image(png, pointers.data());
    for (const auto& r : rows) {
      for (std::size_t i = 0; i < std::size_t{out.Width} * channels; ++i)
        out.Samples.push_back(out.BitDepth == 16 ? static_cast<std::uint16_t>(r[2 * i] << 8 | r[2 * i + 1]) : r[i]);
    }
    out.Ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return out;
}

bool LibpngEncode(const std::string& path, const LibpngImage& image) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = ChannelsOf(image.ColourType);
  std::vector<std::vector<png_byte>> rows = RowBytes(image.Width, image.Height, channels, image.BitDepth);
  std::vector<png_bytep> pointers;
  std::vector<png_color> colours;
  // An incomplete triple at the end is left out: 50 bytes give 16 colours.
  for (std::size_t i = 0; i + 2 < image.Palette.size(); i += 3)
    colours.push_back({image.Palette[i], image.Palette[i + 1], image.Palette[i + 2]});
  for (std::size_t y = 0; y < image.Height; ++y) {
    for (std::size_t i = 0; i < std::size_t{image.Width} * channels; ++i) {
      // Samples lie row by row with the channels side by side, so the image must hold Width *
      // Height * channels of them. The second RGB pixel of row 0 starts at index 3.
      const std::uint16_t v = image.Samples[y * image.Width * channels + i];
      if (image.BitDepth == 16) {
        rows[y][2 * i] = static_cast<png_byte>(v >> 8);
        rows[y][2 * i + 1] = static_cast<png_byte>(v);
      } else {
        rows[y][i] = static_cast<png_byte>(v);
      }
    }
    pointers.push_back(rows[y].data());
  }
  // It changes after setjmp and is read after a possible jump back; without volatile its value
  // would then be indeterminate.
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, image.Width, image.Height, image.BitDepth, image.ColourType,
                 image.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    // Asked for after the header is written and before the first row, so that libpng packs the
    // one-byte samples to the file's depth.
    if (image.BitDepth < 8) png_set_packing(png);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  // fclose comes first so that the file is closed in either case, and its own failure, such as a
  // last flush that did not fit, counts as well.
  return std::fclose(file) == 0 && ok;
}

LibtiffImage LibtiffDecode(const std::string& path) {
  LibtiffImage out;
  // Turns off libtiff's warnings for the whole process, not just for this file.
  TIFFSetWarningHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return out;
  std::uint32_t width = 0;
  std::uint32_t length = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &length);
  // A file without the tag gets the TIFF default of 1 bit, which then fails the check for 4 bits
  // below.
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &out.BitsPerSample);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &out.Photometric);
  out.Strips = TIFFNumberOfStrips(tif);
  out.Pixels = FlatPicture(static_cast<std::uint16_t>(length), 0, static_cast<std::uint16_t>(width));
  std::vector<std::uint8_t> scanline(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  // Only 4-bit samples are unpacked. For other depths Ok is false and Pixels stays at zero in the
  // size the file gives.
  out.Ok = out.BitsPerSample == 4;
  for (std::uint32_t y = 0; out.Ok && y < length; ++y) {
    out.Ok = TIFFReadScanline(tif, scanline.data(), y, 0) == 1;
    for (std::uint32_t x = 0; x < width; ++x) {
      // Two pixels share a byte, the left one in the high half: 0x3A gives 3 at an even column and
      // 10 at the next.
      const std::uint8_t b = scanline[x / 2];
      out.Pixels.Row(y)[x] = static_cast<std::uint8_t>(x % 2 == 0 ? b >> 4 : b & 0x0F);
    }
  }
  TIFFClose(tif);
  return out;
}

bool LibtiffEncode(const std::string& path, const Picture& picture, std::uint32_t rowsPerStrip) {
  // The l asks for little-endian order whatever the machine, because the program's reader refuses
  // files that begin with MM.
  TIFF* tif = TIFFOpen(path.c_str(), "wl");
  if (tif == nullptr) return false;
  // TIFFSetField takes variable arguments, which are not converted to the type libtiff reads; the
  // casts supply the 32 bits it expects for these tags.
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(picture.Width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(picture.Rows));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 4);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
  // Rounded up for odd widths: 333 pixels need 167 bytes.
  std::vector<std::uint8_t> scanline((picture.Width + 1u) / 2);
  bool ok = true;
  for (std::uint32_t y = 0; ok && y < picture.Rows; ++y) {
    // Pixels are ORed in below, so the bits of the previous row must be cleared first; this also
    // leaves the spare half byte of an odd width at 0.
    std::fill(scanline.begin(), scanline.end(), 0);
    for (std::uint32_t x = 0; x < picture.Width; ++x) {
      // Pixels must be 0 to 15: a larger value in an odd column would spill into its left
      // neighbour's half.
      scanline[x / 2] = static_cast<std::uint8_t>(scanline[x / 2] | (picture.Row(y)[x] << (x % 2 == 0 ? 4 : 0)));
    }
    ok = TIFFWriteScanline(tif, scanline.data(), y, 0) == 1;
  }
  // Closing writes out what is still buffered and the directory, so the file can be read only
  // after this.
  TIFFClose(tif);
  return ok;
}

}  // namespace lumis::testing
