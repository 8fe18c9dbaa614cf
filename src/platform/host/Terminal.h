// Standard output and standard error: what they are connected to, and
// writes to them that go out at once.
#pragma once

#include <string_view>

namespace lumis::host {

bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

// The whole text in as few writes as the system allows, without a buffer
// in between (what is written before a program is started in the writer's
// place is not lost).
void WriteToStandardOutput(std::string_view text);
void WriteToStandardError(std::string_view text);

}  // namespace lumis::host
