// lumis generate: the test fax transmitter.
#pragma once

namespace lumis::cli {

int GenerateMain(int argc, char** argv);

}  // namespace lumis::cli
