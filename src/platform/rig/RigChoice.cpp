#include <charconv>

#include "platform/rig/Rig.h"

namespace lumis::rig {

bool ParseRigChoice(std::string_view text, RigChoice& choice, std::string& error) {
  const std::size_t colon = text.find(':');
  const std::string_view model = text.substr(0, colon);
  int number = 0;
  const auto [end, failed] = std::from_chars(model.data(), model.data() + model.size(), number);
  // The end check refuses trailing characters: from_chars alone would read "2x" as 2.
  if (model.empty() || failed != std::errc() || end != model.data() + model.size() || number < 1) {
    error = "bad rig '" + std::string(text) + "': MODEL[:PORT], e.g. 2:127.0.0.1:4532";
    return false;
  }
  choice.Model = number;
  choice.Port = colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1));
  // An empty port is accepted only when there is no colon: "2" passes, "2:" does not.
  if (colon != std::string_view::npos && choice.Port.empty()) {
    error = "bad rig '" + std::string(text) + "': the port after the colon is missing";
    return false;
  }
  return true;
}

}  // namespace lumis::rig
