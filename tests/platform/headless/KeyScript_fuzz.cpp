// Key scripts come from the command line and from files: any text either
// parses or is refused with a message, and a parsed script runs to its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/HeadlessFrontend.h"
#include "platform/headless/KeyScript.h"
#include "platform/machine/Machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto steps = lumis::frontend::ParseKeyScript(text, &error);
  if (!steps) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  lumis::frontend::HeadlessFrontend front;
  front.AddSteps(*steps);
  lumis::frontend::Machine machine(front);
  // Idle counts can be huge; a bounded number of reads is enough.
  for (int i = 0; i < 4096 && machine.WaitForKey(); ++i) machine.Keys.TakeChar();
  return 0;
}
