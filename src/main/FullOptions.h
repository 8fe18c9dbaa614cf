// The full-resolution options of the batch receivers (decode, receive):
// --full, and the line's width by index of cooperation or in samples.
#pragma once

#include <cstdint>

#include "main/InputOptions.h"

namespace lumis::cli {

struct FullChoice {
  bool Full = false;
  unsigned Ioc = 0;    // 0: not given
  unsigned Width = 0;  // 0: not given
};

// Takes argv[i] when it is one of the options (moving i past its value).
OptionResult TakeFullOption(int argc, char** argv, int& i, FullChoice& choice, const char* command);

// The samples a line: 0 without --full, else the width given or the IOC's
// (576 unless told). False after a usage message when --ioc or --width
// came without --full, or both came.
bool FullWidthOf(const FullChoice& choice, const char* command, std::uint16_t& width);

extern const char* const FullOptionsHelp;

}  // namespace lumis::cli
