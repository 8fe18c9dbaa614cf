/*
 * Turns an adapter name into its model by exact, case-sensitive comparison, so capitals, stray
 * spaces or an empty name give nullopt, while "none" is a valid answer with 0 KB.
 */
#include "platform/vga/AdapterModel.h"

namespace lumis::vga {

std::optional<AdapterModel> AdapterModelFromName(std::string_view name) {
  if (name == "vga") return AdapterModel{AdapterType::Vga, 256};
  if (name == "ega") return AdapterModel{AdapterType::Ega, 256};
  if (name == "ega64") return AdapterModel{AdapterType::Ega, 64};
  if (name == "ega128") return AdapterModel{AdapterType::Ega, 128};
  if (name == "ega192") return AdapterModel{AdapterType::Ega, 192};
  if (name == "none") return AdapterModel{AdapterType::None, 0};
  return std::nullopt;
}

}  // namespace lumis::vga
