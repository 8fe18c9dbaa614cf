#include "platform/png/PngStream.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

#include "platform/png/Bands.h"
#include "platform/png/GreyInBands.h"

namespace lumis::png {

namespace {

constexpr int Passes = PNG_INTERLACE_ADAM7_PASSES;

// libpng reports an error by a long jump back to the function that set it
// up; in the functions that do, everything with a destructor lives outside
// them (in the reader's State or the caller), and no callback jumps over
// anything but plain frames.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings are dropped here; without a handler libpng would print them.
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

// Everything a read needs from one call to the next. It owns the libpng handles, and since it
// lives on the heap, its address stays valid as libpng's io pointer.
struct Reader::State {
  explicit State(ByteReader read) : Read(std::move(read)) {}
  ~State() {
    if (Png != nullptr) png_destroy_read_struct(&Png, Info != nullptr ? &Info : nullptr, nullptr);
  }

  static void OnRead(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<State*>(png_get_io_ptr(png));
    if (!s->Read(data, length)) {
      s->ReadFailed = true;
      png_error(png, "the file ended early");
    }
  }

  // Both kinds of failure arrive by the same jump; only the flag set in OnRead tells a reader that
  // ran out from data libpng refused.
  Outcome Failure() const { return ReadFailed ? Outcome::TransferFailed : Outcome::Damaged; }
  Outcome Header(lumis::png::Info& info);
  Outcome Rows(const Reduce& reduce, const RowOut& out);
  std::uint8_t PixelByte(std::size_t i, const Reduce& reduce) const;
  bool RowComplete(std::uint32_t y) const;

  ByteReader Read;
  bool ReadFailed = false;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::uint32_t Width = 0, Height = 0;
  bool Indexed = false, Interlaced = false;
  int Channels = 1;
  std::vector<std::uint8_t> Row;     // one row as libpng delivers it
  std::vector<std::uint8_t> Out;     // the same, a byte per pixel
  std::vector<std::uint8_t> Image;   // an interlaced picture's bytes, as far as its rows are reached
  // Rows stored so far in each pass. As a member it keeps its value across a long jump, which a
  // changed local variable need not, so ReadRows can still use it after an error.
  std::uint32_t PassRowsDone[Passes] = {};
  std::uint32_t RowsDone = 0;
  int Pass = 0;
};

Outcome Reader::State::Header(lumis::png::Info& info) {
  Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
  if (Png != nullptr) Info = png_create_info_struct(Png);
  if (Info == nullptr) return Outcome::Damaged;
  if (setjmp(png_jmpbuf(Png)) != 0) return Failure();
  png_set_read_fn(Png, this, OnRead);
  // ReadInfo has already taken the 8 signature bytes, so libpng must not expect them again.
  png_set_sig_bytes(Png, 8);
  png_read_info(Png, Info);
  const int depth = png_get_bit_depth(Png, Info);
  const int type = png_get_color_type(Png, Info);
  Indexed = type == PNG_COLOR_TYPE_PALETTE;
  Interlaced = png_get_interlace_type(Png, Info) != PNG_INTERLACE_NONE;
  // 8 bits a sample, a byte a pixel for palette and grey pictures, three
  // for colour ones; transparency is left out.
  if (depth == 16) png_set_scale_16(Png);
  if (depth < 8) {
    if (Indexed) png_set_packing(Png);
    else png_set_expand_gray_1_2_4_to_8(Png);
  }
  if ((type & PNG_COLOR_MASK_ALPHA) != 0) png_set_strip_alpha(Png);
  // From here on libpng describes the converted rows, so the channel count and row size below must
  // be asked for after this call.
  png_read_update_info(Png, Info);
  Width = png_get_image_width(Png, Info);
  Height = png_get_image_height(Png, Info);
  Channels = png_get_channels(Png, Info);
  Row.assign(png_get_rowbytes(Png, Info), 0);
  Out.assign(Width, 0);
  info.Width = Width;
  info.Height = Height;
  info.Interlaced = Interlaced;
  info.Palette.clear();
  png_colorp colours = nullptr;
  int count = 0;
  if (Indexed && png_get_PLTE(Png, Info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i) info.Palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  }
  return Outcome::Ok;
}

// Palette indices bypass `reduce`. A grey sample is passed three times; a colour pixel i starts at
// byte 3 * i.
std::uint8_t Reader::State::PixelByte(std::size_t i, const Reduce& reduce) const {
  if (Indexed) return Row[i];
  if (Channels < 3) return reduce(Row[i], Row[i], Row[i]);
  return reduce(Row[3 * i], Row[3 * i + 1], Row[3 * i + 2]);
}

// A row of an interlaced picture is complete once every pass with pixels
// in it has reached it.
bool Reader::State::RowComplete(std::uint32_t y) const {
  for (int pass = 0; pass < Passes; ++pass) {
    // A pass without columns must be left out, or narrow pictures would never have a complete row:
    // at width 4 the second pass, which starts at column 4, is empty.
    if (PNG_PASS_COLS(Width, pass) == 0 || !PNG_ROW_IN_INTERLACE_PASS(y, pass)) continue;
    // Converts y to its row number within the pass. In the last pass, which holds the odd rows, y
    // = 5 gives (5 - 1) >> 1 = 2, so three rows must be done.
    if (((y - PNG_PASS_START_ROW(pass)) >> PNG_PASS_ROW_SHIFT(pass)) >= PassRowsDone[pass]) return false;
  }
  return true;
}

Outcome Reader::State::Rows(const Reduce& reduce, const RowOut& out) {
  // The jump target has to be set again, because the one from Header belongs to a function that
  // has returned.
  if (setjmp(png_jmpbuf(Png)) != 0) return Failure();
  if (!Interlaced) {
    for (RowsDone = 0; RowsDone < Height; ++RowsDone) {
      png_read_row(Png, Row.data(), nullptr);
      for (std::uint32_t x = 0; x < Width; ++x) Out[x] = PixelByte(x, reduce);
      // A caller that wants no more rows ends the read early, and that still counts as Ok.
      if (!out(Out.data())) break;
    }
    return Outcome::Ok;
  }
  // Each pass is a picture of its own, whose pixels go to their places.
  for (Pass = 0; Pass < Passes; ++Pass) {
    const std::uint32_t columns = PNG_PASS_COLS(Width, Pass);
    const std::uint32_t rows = PNG_PASS_ROWS(Height, Pass);
    if (columns == 0 || rows == 0) continue;  // libpng skips an empty pass
    for (std::uint32_t r = 0; r < rows; ++r) {
      png_read_row(Png, Row.data(), nullptr);
      const std::size_t y = PNG_ROW_FROM_PASS_ROW(r, Pass);
      // Grows only as rows arrive, so a header claiming a huge height does not by itself reserve
      // the memory.
      if (Image.size() < (y + 1) * Width) Image.resize((y + 1) * Width);
      for (std::uint32_t i = 0; i < columns; ++i)
        Image[y * Width + PNG_COL_FROM_PASS_COL(i, Pass)] = PixelByte(i, reduce);
      // Counted only after the whole row is in place, so a row cut off by an error is not taken as
      // done.
      PassRowsDone[Pass] = r + 1;
    }
  }
  return Outcome::Ok;
}

Reader::Reader(ByteReader read) : state_(std::make_unique<State>(std::move(read))) {}

Reader::~Reader() = default;

Outcome Reader::ReadInfo(Info& info) {
  std::uint8_t signature[8];
  if (!state_->Read(signature, sizeof signature)) return Outcome::TransferFailed;
  if (png_sig_cmp(signature, 0, sizeof signature) != 0) return Outcome::NotPng;
  return state_->Header(info);
}

Outcome Reader::ReadRows(const Reduce& reduce, const RowOut& out) {
  State& s = *state_;
  // The handles are made in ReadInfo, so calling this first gives Damaged.
  if (s.Png == nullptr || s.Info == nullptr) return Outcome::Damaged;
  const Outcome outcome = s.Rows(reduce, out);
  if (s.Interlaced) {
    // Runs after a failure too: the unbroken run of complete rows from the top is delivered, and
    // the outcome still reports the error.
    for (std::uint32_t y = 0; y < s.Height && s.RowComplete(y); ++y) {
      if (!out(s.Image.data() + static_cast<std::size_t>(y) * s.Width)) break;
    }
  }
  return outcome;
}

namespace {

struct WriteState {
  const ByteWriter& Write;
  bool WriteFailed = false;
};

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
  if (!s->Write(data, length)) {
    s->WriteFailed = true;
    png_error(png, "the write failed");
  }
}

// Does nothing, but has to be given: with a null flush function libpng would use its default,
// which treats the io pointer as a C file.
void OnFlush(png_structp) {}

// The filter and deflate settings of pictures of a few bits, measured on
// charts (long white runs, thin lines) and satellite-like pictures (grain
// over smooth clouds) against optipng's best: each row as the difference
// to the row above, which both kinds repeat, compressed at level 9 with the
// filtered strategy; within 2 % of optipng -o2 on charts and smaller than
// it on satellite pictures (whose only filters are none and adaptive).
void ChooseCompression(png_structp png) {
  png_set_compression_strategy(png, Z_FILTERED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 9);
}

// Large 8-bit grey pictures, written at the end of a decode, measured on
// full-resolution pictures clean and at 10 dB against optipng -o2: each row
// under the filter of the least entropy, level 6 with the filtered strategy,
// within 1.1 % of optipng on all of them. Level 5 is 4 % larger on clean
// pictures, 7 to 9 hardly smaller and slower; memLevel 9 and the default
// strategy are larger. The bands run on up to 8 threads, so a picture of
// 1809 x 1170 takes about a third of the wall time libpng takes at level 4.
constexpr BandChoice LargeGrey{RowFilter::Adaptive, {6, 8, Z_FILTERED}, 0};
constexpr std::size_t MostThreads = 8;

Outcome WriteRows(WriteState& state, std::uint32_t width, std::uint32_t height, const std::vector<Colour>& palette,
                  const std::function<void(std::uint8_t* row)>& rows, const Packing& packing, std::uint8_t* row,
                  png_color* colours) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return Outcome::Damaged;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return state.WriteFailed ? Outcome::TransferFailed : Outcome::Damaged;
  }
  png_set_write_fn(png, &state, OnWrite, OnFlush);
  png_set_IHDR(png, info, width, height, packing.Bits, palette.empty() ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  ChooseCompression(png);
  if (!palette.empty()) {
    for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].Red, palette[i].Green, palette[i].Blue};
    png_set_PLTE(png, info, colours, static_cast<int>(palette.size()));
  }
  png_write_info(png, info);
  // A byte a pixel in, packed to the bits of the file.
  if (packing.Bits < 8) png_set_packing(png);
  for (std::uint32_t y = 0; y < height; ++y) {
    rows(row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return Outcome::Ok;
}

}  // namespace

Outcome Write(const ByteWriter& write, std::uint32_t width, std::uint32_t height, const std::vector<Colour>& palette,
              const std::function<void(std::uint8_t* row)>& rows, const Packing& packing) {
  const bool bits = packing.Bits == 1 || packing.Bits == 2 || packing.Bits == 4 || packing.Bits == 8;
  if (width == 0 || height == 0 || !bits || palette.size() > (1u << packing.Bits)) return Outcome::Damaged;
  if (packing.Bits == 8 && packing.Quick && palette.empty()) {
    BandChoice choice = LargeGrey;
    choice.Threads = UsableThreads(MostThreads);
    return WriteGreyInBands(write, width, height, rows, choice);
  }
  WriteState state{write};
  std::vector<std::uint8_t> row(width);
  std::vector<png_color> colours(256);
  return WriteRows(state, width, height, palette, rows, packing, row.data(), colours.data());
}

}  // namespace lumis::png
