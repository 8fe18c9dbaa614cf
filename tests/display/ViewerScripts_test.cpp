// Random key scripts through the viewer and its screens, as a user trying
// everything would type them: every viewing ends once the window closes.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "display/support/ViewerScript.h"

namespace lumis {
namespace {

TEST(ViewerScripts, EveryRandomScriptEndsOnceTheWindowCloses) {
  std::mt19937 random(20270104);
  const auto& keys = testing::ViewerKeys();
  std::uniform_int_distribution<std::size_t> length(1, 24), key(0, keys.size() - 1);
  for (int run = 0; run < 100; ++run) {
    std::vector<std::string> script;
    for (std::size_t n = length(random); n > 0; --n) script.push_back(keys[key(random)]);
    std::string shown;
    for (const std::string& k : script) shown += k + " ";
    testing::ViewerScript viewing;
    EXPECT_NO_THROW(viewing.Run(script)) << shown;
  }
}

}  // namespace
}  // namespace lumis
