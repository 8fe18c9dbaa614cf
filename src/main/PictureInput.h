// A picture file read for a sub-command (convert, generate): the rows go
// to the command's own store, and whatever the reader could not deliver is
// said plainly, so that a damaged picture is never taken for a whole one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Palette.h"
#include "imagefiles/PictureFormat.h"
#include "imagefiles/RowIo.h"

namespace lumis::cli {

enum class InputOutcome : std::uint8_t {
  Whole,       // every row the header announced (or the store wanted) arrived
  Incomplete,  // rows were read, but the file is damaged or short of rows: Message says how
  Unreadable,  // nothing usable: Message says why
};

struct InputPicture {
  InputOutcome Outcome = InputOutcome::Unreadable;
  std::string Message;     // for Incomplete and Unreadable, naming the file
  std::uint16_t Width = 0;  // as the header gives them
  std::uint16_t Lines = 0;
  Palette Colours{};
  std::uint32_t Rows = 0;   // rows delivered to the store
};

// Reads `name` in `format` (PictureFormat), handing `keep` the rows the
// header announces, at most `mostRows` of them (the rest are not wanted,
// which is no missing row). A picture of width 0 is unreadable.
InputPicture ReadInputPicture(const std::string& name, PictureFormat format, std::uint32_t mostRows,
                              const std::function<void(const RowBuffer& row)>& keep);

}  // namespace lumis::cli
