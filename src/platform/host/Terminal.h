// What standard output is connected to.
#pragma once

namespace lumis::host {

bool StandardOutputIsTerminal();

}  // namespace lumis::host
