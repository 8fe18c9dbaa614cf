/*
 * Runs pairs of XDG_CONFIG_HOME and HOME values through ConfigHomeFrom, handing them over as
 * arguments so that the process environment stays out of it.
 */
#include <gtest/gtest.h>

#include "platform/host/ConfigHome.h"

namespace lumis::host {
namespace {

TEST(ConfigHome, XdgConfigHomeWhenAbsoluteOtherwiseHomeDotConfig) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/srv/conf", "/home/ann", "/srv/conf"},
      {"/srv/conf//", "/home/ann", "/srv/conf"},
      {nullptr, "/home/ann", "/home/ann/.config"},
      {"", "/home/ann", "/home/ann/.config"},
      {"conf", "/home/ann", "/home/ann/.config"},  // a relative value does not count
      {nullptr, "/home/ann/", "/home/ann/.config"},
      {nullptr, "/", "/.config"},
      {nullptr, nullptr, ""},
      {nullptr, "ann", ""},
      {"/srv/conf", nullptr, "/srv/conf"},
  };
  for (const Case& c : cases) {
    // Null means unset. The message replaces it with text because streaming a null char pointer is
    // undefined.
    EXPECT_EQ(ConfigHomeFrom(c.xdg, c.home), c.expected)
        << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace lumis::host
