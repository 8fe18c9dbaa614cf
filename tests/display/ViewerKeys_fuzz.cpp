// Any keys through the viewer and its screens: the viewing ends once the
// keys are used up and the window closes. A screen that goes on reading
// input throws (a crash for the fuzzer); one that hangs without reading
// input is caught by the fuzzer's time limit per input (make fuzz runs
// each with -timeout).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/support/ViewerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& keys = lumis::testing::ViewerKeys();
  std::vector<std::string> script;
  for (std::size_t i = 0; i < size && i < 48; ++i) script.push_back(keys[data[i] % keys.size()]);
  lumis::testing::ViewerScript viewing;
  viewing.Run(script);
  return 0;
}
