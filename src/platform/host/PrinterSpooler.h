// Handing a hard copy to the system's print spooler as one raw job:
// `lp -o raw [-d QUEUE]`, started directly (never through a shell), the
// job on its standard input.
#pragma once

#include <string>

namespace lumis::host {

// The spooler command's path, found as the shell would find it on PATH;
// empty when there is none.
std::string FindSpoolerCommand();

// Runs the spooler command at `command` with the job read from the start
// of the file `jobFd`, and waits for it. False, with the reason, when it
// could not be started or did not succeed.
bool SubmitRawJob(const std::string& command, const std::string& queue, int jobFd, std::string& why);

}  // namespace lumis::host
