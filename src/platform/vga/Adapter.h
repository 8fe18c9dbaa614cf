// The EGA/VGA display adapter: four planes of display memory, the
// sequencer, graphics, attribute and CRT controllers behind their I/O
// ports, the VGA colour DAC and the BIOS video services the program uses.
// What the monitor shows of them is the scan-out's (ScanOut.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/vga/AdapterModel.h"

namespace lumis::vga {

inline constexpr std::uint32_t PlaneSize = 0x10000;  // addresses wrap at 64 KB

// BIOS video modes.
inline constexpr std::uint8_t TextVideoMode = 0x03;
inline constexpr std::uint8_t Ega640x200Mode = 0x0E;
inline constexpr std::uint8_t EgaMonoMode = 0x0F;
inline constexpr std::uint8_t Ega640x350Mode = 0x10;
inline constexpr std::uint8_t Vga640x480Mode = 0x12;

// I/O ports.
inline constexpr std::uint16_t AttributePort = 0x3C0;
inline constexpr std::uint16_t AttributeReadPort = 0x3C1;
inline constexpr std::uint16_t SequencerIndexPort = 0x3C4;
inline constexpr std::uint16_t SequencerDataPort = 0x3C5;
inline constexpr std::uint16_t DacReadIndexPort = 0x3C7;
inline constexpr std::uint16_t DacWriteIndexPort = 0x3C8;
inline constexpr std::uint16_t DacDataPort = 0x3C9;
inline constexpr std::uint16_t GraphicsIndexPort = 0x3CE;
inline constexpr std::uint16_t GraphicsDataPort = 0x3CF;
inline constexpr std::uint16_t CrtIndexPort = 0x3D4;
inline constexpr std::uint16_t CrtDataPort = 0x3D5;
inline constexpr std::uint16_t InputStatusPort = 0x3DA;
// The CRT controller's data port and the input status port, from its index
// port (which the BIOS data area holds).
inline constexpr std::uint16_t CrtDataFromIndex = CrtDataPort - CrtIndexPort;
inline constexpr std::uint16_t StatusFromCrtIndex = InputStatusPort - CrtIndexPort;

// Sequencer registers.
inline constexpr std::uint8_t SeqMapMask = 0x02;

// Graphics controller registers.
inline constexpr std::uint8_t GcSetReset = 0x00, GcEnableSetReset = 0x01, GcColourCompare = 0x02,
                              GcDataRotate = 0x03, GcReadMap = 0x04, GcMode = 0x05, GcMisc = 0x06,
                              GcColourDontCare = 0x07, GcBitMask = 0x08;
// CRT controller registers.
inline constexpr std::uint8_t CrtOverflow = 0x07, CrtPresetRowScan = 0x08, CrtMaxScanLine = 0x09,
                              CrtStartHigh = 0x0C, CrtStartLow = 0x0D, CrtDisplayEnd = 0x12,
                              CrtOffset = 0x13, CrtLineCompare = 0x18;
// Attribute controller registers.
inline constexpr std::uint8_t AttrModeControl = 0x10, AttrPlaneEnable = 0x12, AttrPelPanning = 0x13,
                              AttrColourSelect = 0x14;
// Attribute index bit that connects the palette to the screen.
inline constexpr std::uint8_t AttrPaletteSource = 0x20;

struct DacEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0;  // 6 bits each
  friend bool operator==(const DacEntry&, const DacEntry&) = default;
};

class Adapter {
 public:
  explicit Adapter(AdapterModel model = {});
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;

  const AdapterModel& Model() const { return model_; }

  // --- BIOS video service (interrupt 10h) ---
  // AH = 00h: set a video mode and the registers that belong to it; a
  // graphics mode clears display memory.
  void SetVideoMode(std::uint8_t mode);
  // AH = 0Fh: the current mode.
  std::uint8_t VideoMode() const { return mode_; }
  bool InGraphicsMode() const { return mode_ != TextVideoMode; }
  // AX = 1000h: palette register reg := value.
  void SetPaletteRegister(std::uint8_t reg, std::uint8_t value);
  // AH = 12h, BL = 10h: installed memory, 0 = 64 KB .. 3 = 256 KB.
  std::uint8_t EgaMemoryCode() const;
  // The CRT controller's index port, as the BIOS data area holds it.
  std::uint16_t CrtPort() const { return CrtIndexPort; }

  // --- I/O ports ---
  void Out(std::uint16_t port, std::uint8_t value);
  std::uint8_t In(std::uint16_t port);

  // --- Display memory as the processor sees it at A000h ---
  // A read loads the four latches and answers by the read mode.
  std::uint8_t ReadMemory(std::uint16_t offset);
  // A write goes through the write mode, logical function, bit mask and
  // map mask.
  void WriteMemory(std::uint16_t offset, std::uint8_t value);

  // The planes themselves, for the drawing library's own access and for
  // scan-out.
  std::uint8_t* Plane(int k) { return planes_[static_cast<std::size_t>(k)].data(); }
  const std::uint8_t* Plane(int k) const { return planes_[static_cast<std::size_t>(k)].data(); }

  // --- Register state ---
  std::uint8_t Crtc(std::uint8_t index) const { return crtc_[index % crtc_.size()]; }
  std::uint8_t GraphicsRegister(std::uint8_t index) const { return gc_[index % gc_.size()]; }
  std::uint8_t AttributeRegister(std::uint8_t index) const { return attr_[index % attr_.size()]; }
  const DacEntry& Dac(std::uint8_t index) const { return dac_[index]; }

  std::uint16_t StartAddress() const;
  std::uint16_t LineCompare() const;
  std::uint8_t PelPanning() const;
  std::uint16_t VisibleLines() const;
  std::uint16_t BytesPerRow() const;
  // The palette-source bit of the attribute index: without it the screen
  // shows black.
  bool PaletteConnected() const { return (attrIndex_ & AttrPaletteSource) != 0; }

 private:
  std::uint8_t ReadCrtc(std::uint8_t index) const;

  AdapterModel model_;
  std::uint8_t mode_ = TextVideoMode;
  std::unique_ptr<std::array<std::array<std::uint8_t, PlaneSize>, 4>> memory_;
  std::array<std::array<std::uint8_t, PlaneSize>, 4>& planes_;
  std::array<std::uint8_t, 4> latches_{};
  std::array<std::uint8_t, 25> crtc_{};
  std::array<std::uint8_t, 9> gc_{};
  std::array<std::uint8_t, 5> seq_{};
  std::array<std::uint8_t, 21> attr_{};
  std::array<DacEntry, 256> dac_{};
  std::uint8_t crtIndex_ = 0, gcIndex_ = 0, seqIndex_ = 0;
  std::uint8_t attrIndex_ = 0;        // with the palette-source bit
  bool attrDataNext_ = false;         // the attribute port's index/data toggle
  std::uint8_t dacWrite_ = 0, dacRead_ = 0, dacWritePhase_ = 0, dacReadPhase_ = 0;
  DacEntry dacPending_{};
  bool retrace_ = false;
};

}  // namespace lumis::vga
