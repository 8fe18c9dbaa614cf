#include "platform/host/Terminal.h"

#include <unistd.h>

namespace lumis::host {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace lumis::host
