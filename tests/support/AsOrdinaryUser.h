// Runs part of a test without root's rights, for what root may do anyway
// (write a read-only file, create files in any directory): when the tests
// run as root, in a child process that has become the user `nobody`;
// otherwise right here. A failure inside is the test's failure.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace lumis::testing {

inline void AsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr) << "no user nobody to run as";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The tests' own folder (a build tree in a private directory, say) may
    // be closed to nobody: the part starts from the root instead.
    if (::chdir("/") != 0) ::_exit(2);
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the part run as nobody did not end normally";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the part run as nobody failed (2: could not become nobody)";
}

}  // namespace lumis::testing
