// Registration of the display driver the program carries, and the check
// that the adapter can hold the 640 x 800 surface.
#include <vector>

#include "display/GraphicsLayer.h"

namespace lumis {

namespace {

// The carried driver: four modes, of which the program opens 1 and 2.
const std::vector<std::uint8_t>& CarriedDriverImage() {
  static const std::vector<std::uint8_t> image = vga::BuildDriverImage({
      {"640 x 200 EGA", vga::Ega640x200Mode, 639, 199},
      {"640 x 800 EGA", vga::Ega640x350Mode, 639, 799},
      {"640 x 800 VGA", vga::Vga640x480Mode, 639, 799},
      {"640 X 800 EGA MONO", vga::EgaMonoMode, 639, 799},
  });
  return image;
}

}  // namespace

std::string RegistrationFailureText(std::int16_t status) {
  return "Error registering driver : " + vga::GraphicsErrorText(status);
}

std::int16_t GraphicsLayer::RegisterDisplayDriver() {
  const std::int16_t status = Library().RegisterDriver(CarriedDriverImage());
  if (status < 0) return status;
  Display().ImageLines = 0;
  Display().AdapterKind = 0;
  Display().DriverMode = 0;
  return status;
}

std::int16_t GraphicsLayer::DetectAdapter() {
  std::int16_t kind = 0, mode = 0;
  Library().Detect(kind, mode);
  DisplayState& d = Display();
  d.AdapterKind = static_cast<std::uint16_t>(kind);
  d.DriverMode = static_cast<std::uint16_t>(mode);
  if (d.AdapterKind != AdapterEga && d.AdapterKind != AdapterVga) return AdapterNotUsable;
  if (d.AdapterKind == AdapterEga) {
    // The surface fills 64,000 bytes of each plane: only a full 256 KB EGA.
    if (machine_.Vga.EgaMemoryCode() != 3) return AdapterNotUsable;
    d.DriverMode = 1;
  } else {
    d.DriverMode = 2;
  }
  return AdapterUsable;
}

}  // namespace lumis
