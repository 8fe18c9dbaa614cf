// Scripted input for the headless frontend. A script is a list of items
// separated by spaces or commas:
//   a key name of input/KeyNames.h   Enter  Alt-X  Shift-F1  KP7  Up
//   text in double quotes, typed     "hello world"
//   Idle:N                           N input pumps without a key
//   Click:X:Y                        a left click on text cell (X, Y)
//   Close                            the window closes
//   Shot:NAME                        the screen as shown now, as NAME.png
//                                    (letters, digits, - and _), taken by
//                                    whoever the frontend gives it to
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Keyboard.h"

namespace lumis::frontend {

struct ScriptStep {
  enum class Kind : std::uint8_t { Key, Idle, Close, Click, Shot };
  Kind What = Kind::Key;
  input::HostKey Key;
  std::uint32_t Count = 0;  // Idle
  int X = 0, Y = 0;         // Click
  std::string Name = {};    // Shot
};

// The steps of a script; nothing, with a message in *error, for an item
// that is none of the above.
std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view script, std::string* error = nullptr);

}  // namespace lumis::frontend
