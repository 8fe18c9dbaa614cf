// lumis receive: unattended reception without a window.
#pragma once

namespace lumis::cli {

int ReceiveMain(int argc, char** argv);

}  // namespace lumis::cli
