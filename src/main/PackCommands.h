// lumis pack and lumis unpack: packing an executable behind a loader and
// getting it back out.
#pragma once

namespace lumis::cli {

int PackMain(int argc, char** argv);
int UnpackMain(int argc, char** argv);

}  // namespace lumis::cli
