// Where the user's configuration files go on this host.
#pragma once

#include <string>

namespace lumis::host {

// The configuration directory of the base-directory convention, without a
// trailing "/": XDG_CONFIG_HOME when it holds an absolute path (a relative
// one does not count), otherwise HOME's .config; empty when neither helps.
std::string ConfigHomeFrom(const char* xdgConfigHome, const char* home);

// The same from this process's environment; without HOME, the home
// directory of the user's account.
std::string UserConfigHome();

}  // namespace lumis::host
