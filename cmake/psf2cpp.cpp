// Build-time tool: turns PC screen fonts (PSF version 1, gzip-packed as
// console-data ships them) into a C++ byte table of 256 glyphs in code page 437 order.
//
//   psf2cpp OUT.cpp NAME BASE.psf.gz [PATCH.psf.gz CODE=U+XXXX ...]
//
// BASE gives every glyph by position. Each CODE=U+XXXX replaces the glyph
// at byte CODE with the glyph that PATCH's Unicode table lists for that
// code point (for a base font whose code page differs from 437 in a few
// places).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

struct Psf {
  int Height = 0;
  int Glyphs = 0;
  std::vector<unsigned char> Bytes;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "psf2cpp: %s\n", message.c_str());
  std::exit(1);
}

Psf Load(const char* path) {
  gzFile in = gzopen(path, "rb");
  if (in == nullptr) Fail(std::string("cannot read ") + path);
  Psf font;
  unsigned char chunk[4096];
  int got = 0;
  while ((got = gzread(in, chunk, sizeof chunk)) > 0) font.Bytes.insert(font.Bytes.end(), chunk, chunk + got);
  gzclose(in);
  if (font.Bytes.size() < 4 || font.Bytes[0] != 0x36 || font.Bytes[1] != 0x04)
    Fail(std::string(path) + " is not a PSF1 font");
  font.Glyphs = (font.Bytes[2] & 1) ? 512 : 256;
  font.Height = font.Bytes[3];
  if (font.Bytes.size() < 4 + static_cast<std::size_t>(font.Glyphs * font.Height))
    Fail(std::string(path) + " is truncated");
  return font;
}

// The glyph index that a font's Unicode table gives for a code point.
int GlyphOf(const Psf& font, unsigned codePoint) {
  if ((font.Bytes[2] & 6) == 0) Fail("the patch font has no Unicode table");
  std::size_t at = 4 + static_cast<std::size_t>(font.Glyphs * font.Height);
  int glyph = 0;
  while (at + 1 < font.Bytes.size() && glyph < font.Glyphs) {
    const unsigned u = font.Bytes[at] | font.Bytes[at + 1] << 8;
    at += 2;
    if (u == 0xFFFF) {
      ++glyph;
    } else if (u == codePoint) {
      return glyph;
    }
  }
  Fail("code point not in the patch font");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: psf2cpp OUT.cpp NAME BASE.psf.gz [PATCH.psf.gz CODE=U+XXXX ...]");
  const Psf base = Load(argv[3]);
  const std::size_t h = static_cast<std::size_t>(base.Height);
  std::vector<unsigned char> table(base.Bytes.begin() + 4, base.Bytes.begin() + 4 + 256 * h);
  if (argc > 4) {
    const Psf patch = Load(argv[4]);
    if (patch.Height != base.Height) Fail("the patch font has another height");
    for (int i = 5; i < argc; ++i) {
      unsigned code = 0, point = 0;
      if (std::sscanf(argv[i], "%x=U+%x", &code, &point) != 2 || code > 255)
        Fail(std::string("bad replacement ") + argv[i]);
      const std::size_t from = 4 + static_cast<std::size_t>(GlyphOf(patch, point)) * h;
      std::memcpy(&table[code * h], &patch.Bytes[from], h);
    }
  }
  std::ofstream out(argv[1]);
  out << "// Generated at build time from the console fonts; do not edit.\n"
      << "#include <array>\n#include <cstdint>\n\n"
      << "namespace lumis::vga {\n\n"
      << "extern const std::array<std::uint8_t, " << table.size() << "> " << argv[2] << ";\n"
      << "const std::array<std::uint8_t, " << table.size() << "> " << argv[2] << " = {";
  for (std::size_t i = 0; i < table.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(table[i]) << ',';
  }
  out << "\n};\n\n}  // namespace lumis::vga\n";
  return out ? 0 : 1;
}
