// lumis serve: the web view of a folder of received pictures.
#pragma once

namespace lumis::cli {

int ServeMain(int argc, char** argv);

}  // namespace lumis::cli
