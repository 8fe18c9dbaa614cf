/*
 * Models the registers and the four memory planes of an EGA or VGA card. SetVideoMode loads the
 * register values of a mode; Out and In then reach single registers through pairs of index and
 * data ports, and memory access obeys what the registers hold at that moment. The latches tie
 * reads to writes: ReadMemory fills them, and WriteMemory takes from them the bits it is to keep.
 * The methods at the end join register bits into the numbers a display needs.
 */
#include "platform/vga/Adapter.h"

#include <algorithm>

namespace lumis::vga {

namespace {

// CRT controller values of the modes, registers 00h..18h.
constexpr std::array<std::uint8_t, 25> VgaGraphicsCrtc = {
    0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF};
constexpr std::array<std::uint8_t, 25> EgaGraphicsCrtc = {
    0x5B, 0x4F, 0x53, 0x37, 0x52, 0x00, 0x6C, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x5E, 0x2B, 0x5D, 0x28, 0x0F, 0x5F, 0x0A, 0xE3, 0xFF};
constexpr std::array<std::uint8_t, 25> Ega200LineCrtc = {
    0x70, 0x4F, 0x59, 0x2D, 0x5E, 0x06, 0x04, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xE0, 0x23, 0xC7, 0x28, 0x00, 0xDF, 0xEF, 0xE3, 0xFF};
constexpr std::array<std::uint8_t, 25> TextCrtc = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};

constexpr std::array<std::uint8_t, 16> DefaultPaletteRegisters = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

constexpr std::uint8_t RotateRight(std::uint8_t v, unsigned n) {
  // Only the low three bits count, so the data rotate register can be passed whole, with its
  // function bits. Turning 0x81 by 1 gives 0xC0.
  n &= 7;
  return n == 0 ? v : static_cast<std::uint8_t>(v >> n | v << (8 - n));
}

}  // namespace

Adapter::Adapter(AdapterModel model)
    : model_(model), memory_(std::make_unique<std::array<std::array<std::uint8_t, PlaneSize>, 4>>()),
      planes_(*memory_) {
  for (auto& p : planes_) p.fill(0);
  SetVideoMode(TextVideoMode);
}

// Puts the CRT controller, graphics, sequencer, attribute and DAC registers into a known state for
// the mode. The latches, the DAC's indexes and phases and the other index registers keep what they
// held.
void Adapter::SetVideoMode(std::uint8_t mode) {
  mode_ = mode;
  switch (mode) {
    case Vga640x480Mode: crtc_ = VgaGraphicsCrtc; break;
    case Ega640x350Mode:
    case EgaMonoMode: crtc_ = EgaGraphicsCrtc; break;
    case Ega640x200Mode: crtc_ = Ega200LineCrtc; break;
    // An unknown mode is recorded as the text mode, so that mode_ agrees with the registers
    // loaded.
    default: mode_ = TextVideoMode; crtc_ = TextCrtc; break;
  }
  gc_ = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
  seq_ = {0x03, 0x01, 0x0F, 0x00, 0x06};
  attr_.fill(0);
  std::copy(DefaultPaletteRegisters.begin(), DefaultPaletteRegisters.end(), attr_.begin());
  attr_[AttrModeControl] = InGraphicsMode() ? 0x01 : 0x0C;
  attr_[AttrPlaneEnable] = 0x0F;
  attrIndex_ = AttrPaletteSource;
  // The next write to the attribute port is taken as an index, even if a program had stopped
  // halfway through a pair.
  attrDataNext_ = false;
  for (unsigned i = 0; i < dac_.size(); ++i) {
    // Each colour has two bits in the index, a strong one worth 42 and a weak one worth 21, so
    // both together give 63, the most that six bits hold. Index 20 has bits 2 and 4 set: red 42,
    // green 21, blue 0, which is brown. Entries from 64 on are left at their default.
    const auto level = [i](int primary, int secondary) {
      return static_cast<std::uint8_t>(((i >> primary) & 1) * 42 + ((i >> secondary) & 1) * 21);
    };
    dac_[i] = i < 64 ? DacEntry{level(2, 5), level(1, 4), level(0, 3)} : DacEntry{};
  }
  // Only graphics modes wipe the planes; a change to text leaves their contents as they were.
  if (InGraphicsMode()) {
    for (auto& p : planes_) p.fill(0);
  }
}

void Adapter::SetPaletteRegister(std::uint8_t reg, std::uint8_t value) {
  if (reg < 16) attr_[reg] = value & 0x3F;
}

std::uint8_t Adapter::EgaMemoryCode() const {
  // Counts banks of 64 KB from zero: 64 gives 0, 128 gives 1 and 256 gives 3. Sizes outside 64 to
  // 256 are held to the nearest end.
  return static_cast<std::uint8_t>(std::clamp(model_.MemoryKb / 64, 1, 4) - 1);
}

void Adapter::Out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case AttributePort:
      // One port serves for both index and data, and attrDataNext_ tells which is due. It flips on
      // each write, even one to a register that does not exist, or later pairs would be read the
      // wrong way round. Reading the input status port sets it back to index.
      if (!attrDataNext_) {
        // The low five bits choose the register; the sixth is the palette source bit and is kept
        // so that it can be read back.
        attrIndex_ = value & 0x3F;
      } else if ((attrIndex_ & 0x1F) < attr_.size()) {
        attr_[attrIndex_ & 0x1F] = value;
      }
      attrDataNext_ = !attrDataNext_;
      break;
    case SequencerIndexPort: seqIndex_ = value; break;
    case SequencerDataPort:
      if (seqIndex_ < seq_.size()) seq_[seqIndex_] = value;
      break;
    case DacReadIndexPort:
      dacRead_ = value;
      dacReadPhase_ = 0;
      break;
    case DacWriteIndexPort:
      dacWrite_ = value;
      // A colour left unfinished is given up here: the next byte is red again.
      dacWritePhase_ = 0;
      break;
    case DacDataPort:
      if (model_.Type != AdapterType::Vga) break;
      (dacWritePhase_ == 0 ? dacPending_.Red : dacWritePhase_ == 1 ? dacPending_.Green : dacPending_.Blue) =
          value & 0x3F;
      // The three bytes come as red, green and blue, and the entry changes only with the last, so
      // a half-written colour is never seen.
      if (++dacWritePhase_ == 3) {
        dac_[dacWrite_] = dacPending_;
        ++dacWrite_;  // wraps after register 255, as the DAC's index does
        dacWritePhase_ = 0;
      }
      break;
    case GraphicsIndexPort: gcIndex_ = value; break;
    case GraphicsDataPort:
      if (gcIndex_ < gc_.size()) gc_[gcIndex_] = value;
      break;
    case CrtIndexPort: crtIndex_ = value; break;
    case CrtDataPort:
      if (crtIndex_ < crtc_.size()) crtc_[crtIndex_] = value;
      break;
    default: break;
  }
}

std::uint8_t Adapter::ReadCrtc(std::uint8_t index) const {
  if (index >= crtc_.size()) return 0xFF;
  // The EGA's CRT controller answers only for the start address and cursor
  // location; its other registers are write-only.
  if (model_.Type != AdapterType::Vga && (index < 0x0C || index > 0x0F)) return 0xFF;
  return crtc_[index];
}

std::uint8_t Adapter::In(std::uint16_t port) {
  switch (port) {
    case AttributeReadPort:
      if (model_.Type != AdapterType::Vga) return 0xFF;
      return (attrIndex_ & 0x1F) < attr_.size() ? attr_[attrIndex_ & 0x1F] : 0xFF;
    case AttributePort: return attrIndex_;
    case SequencerIndexPort: return seqIndex_;
    case SequencerDataPort: return seqIndex_ < seq_.size() ? seq_[seqIndex_] : 0xFF;
    case DacDataPort: {
      if (model_.Type != AdapterType::Vga) return 0xFF;
      // Reading has an index and a phase of its own, so it can be mixed with writing without
      // disturbing either.
      const DacEntry& e = dac_[dacRead_];
      const std::uint8_t v = dacReadPhase_ == 0 ? e.Red : dacReadPhase_ == 1 ? e.Green : e.Blue;
      if (++dacReadPhase_ == 3) {
        ++dacRead_;  // wraps after register 255
        dacReadPhase_ = 0;
      }
      return v;
    }
    case GraphicsIndexPort: return gcIndex_;
    case GraphicsDataPort: return gcIndex_ < gc_.size() ? gc_[gcIndex_] : 0xFF;
    case CrtIndexPort: return crtIndex_;
    case CrtDataPort: return ReadCrtc(crtIndex_);
    case InputStatusPort:
      // Reading the status resets the attribute port to expect an index. The
      // retrace bit alternates from read to read, so a loop that polls for a
      // retrace and then for its end always finishes.
      attrDataNext_ = false;
      retrace_ = !retrace_;
      return retrace_ ? 0x09 : 0x00;
    default: return 0xFF;
  }
}

std::uint8_t Adapter::ReadMemory(std::uint16_t offset) {
  // All four latches are filled whatever the read mode, as a program may read only to load them
  // for the write that follows.
  for (int k = 0; k < 4; ++k) latches_[static_cast<std::size_t>(k)] = planes_[static_cast<std::size_t>(k)][offset];
  if ((gc_[GcMode] & 0x08) == 0) return latches_[gc_[GcReadMap] & 3];
  // Read mode 1: a bit is set where every plane that counts matches the
  // colour to compare.
  std::uint8_t match = 0xFF;
  // With a compare value of 5 and all planes counting, a bit is set where planes 0 and 2 hold 1
  // and planes 1 and 3 hold 0. If no plane counts, the result is 0xFF.
  for (int k = 0; k < 4; ++k) {
    if ((gc_[GcColourDontCare] >> k & 1) == 0) continue;
    const std::uint8_t want = (gc_[GcColourCompare] >> k & 1) ? 0xFF : 0x00;
    match &= static_cast<std::uint8_t>(~(latches_[static_cast<std::size_t>(k)] ^ want));
  }
  return match;
}

// Builds a byte for each plane that the map mask lets through: the write mode chooses the data,
// the function joins it with the latch, and the bit mask decides which bits replace the latch's.
// The bits kept come from the latches, not from memory, so a program must read the offset first if
// it wants the old ones there.
void Adapter::WriteMemory(std::uint16_t offset, std::uint8_t value) {
  const unsigned writeMode = gc_[GcMode] & 3;
  const unsigned function = gc_[GcDataRotate] >> 3 & 3;
  const std::uint8_t rotated = RotateRight(value, gc_[GcDataRotate]);
  std::uint8_t mask = gc_[GcBitMask];
  if (writeMode == 3) mask &= rotated;  // VGA: the rotated data masks further
  for (int k = 0; k < 4; ++k) {
    if ((seq_[SeqMapMask] >> k & 1) == 0) continue;
    const std::uint8_t latch = latches_[static_cast<std::size_t>(k)];
    std::uint8_t data = 0;
    switch (writeMode) {
      case 0:
        // A plane enabled for set/reset ignores the processor's byte and is filled with its own
        // set/reset bit.
        data = (gc_[GcEnableSetReset] >> k & 1) ? ((gc_[GcSetReset] >> k & 1) ? 0xFF : 0x00) : rotated;
        break;
      // Copies the latch as it is, past the function and the mask; the continue goes on to the
      // next plane. One read and one write thus move eight pixels.
      case 1: planes_[static_cast<std::size_t>(k)][offset] = latch; continue;
      // Here the low four bits of the value are a colour, one bit for each plane, spread over all
      // eight pixels.
      case 2: data = (value >> k & 1) ? 0xFF : 0x00; break;
      default: data = (gc_[GcSetReset] >> k & 1) ? 0xFF : 0x00; break;
    }
    switch (function) {
      case 1: data &= latch; break;
      case 2: data |= latch; break;
      case 3: data ^= latch; break;
      default: break;
    }
    // With data 0xFF, mask 0x80 and latch 0x01 the plane gets 0x81: the first pixel is new and the
    // other seven come from the latch.
    planes_[static_cast<std::size_t>(k)][offset] =
        static_cast<std::uint8_t>((data & mask) | (latch & ~mask));
  }
}

std::uint16_t Adapter::StartAddress() const {
  return static_cast<std::uint16_t>(crtc_[CrtStartHigh] << 8 | crtc_[CrtStartLow]);
}

std::uint16_t Adapter::LineCompare() const {
  // Bit 8 lies in the overflow register and, on the VGA only, bit 9 in the maximum scan line
  // register. A low byte of 0x90 with bit 8 set gives 400.
  std::uint16_t n = static_cast<std::uint16_t>(crtc_[CrtLineCompare] | (crtc_[CrtOverflow] >> 4 & 1) << 8);
  if (model_.Type == AdapterType::Vga) n = static_cast<std::uint16_t>(n | (crtc_[CrtMaxScanLine] >> 6 & 1) << 9);
  return n;
}

std::uint8_t Adapter::PelPanning() const { return attr_[AttrPelPanning] & 7; }

std::uint16_t Adapter::VisibleLines() const {
  std::uint16_t end = static_cast<std::uint16_t>(crtc_[CrtDisplayEnd] | (crtc_[CrtOverflow] >> 1 & 1) << 8);
  if (model_.Type == AdapterType::Vga) end = static_cast<std::uint16_t>(end | (crtc_[CrtOverflow] >> 6 & 1) << 9);
  // The registers hold the number of the last line shown, counted from 0, so 0x18F means 400
  // lines.
  return static_cast<std::uint16_t>(end + 1);
}

// The offset register counts in words: 40 stands for 80 bytes, or 640 pixels at eight to a byte.
std::uint16_t Adapter::BytesPerRow() const { return static_cast<std::uint16_t>(crtc_[CrtOffset] * 2); }

}  // namespace lumis::vga
