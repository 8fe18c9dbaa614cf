// Which display adapter the run pretends to have: a VGA, an EGA with its
// installed memory, or none. Chosen per run (--adapter).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumis::vga {

enum class AdapterType : std::uint8_t { None, Ega, Vga };

struct AdapterModel {
  AdapterType Type = AdapterType::Vga;
  // Installed display memory in KB (64, 128, 192 or 256).
  std::uint16_t MemoryKb = 256;
  friend bool operator==(const AdapterModel&, const AdapterModel&) = default;
};

// The names the --adapter option takes.
inline constexpr std::string_view AdapterNames = "vga|ega|ega64|ega128|ega192|none";

// "vga", "ega" (256 KB), "ega64", "ega128", "ega192" or "none"; nothing for
// any other name.
std::optional<AdapterModel> AdapterModelFromName(std::string_view name);

}  // namespace lumis::vga
