// lumis convert: pictures from one file format to another.
#pragma once

namespace lumis::cli {

int ConvertMain(int argc, char** argv);

}  // namespace lumis::cli
