// lumis decode: batch reception of a recording into a picture file.
#pragma once

namespace lumis::cli {

int DecodeMain(int argc, char** argv);

}  // namespace lumis::cli
