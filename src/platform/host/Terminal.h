// What standard output and standard error are connected to.
#pragma once

namespace lumis::host {

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

}  // namespace lumis::host
