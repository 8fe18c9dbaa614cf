// Reading the value of a command-line option given as "--name VALUE" or
// "--name=VALUE".
#pragma once

namespace lumis::cli {

// The value when argv[i] is the option (moving i past a separate value);
// null when it is another argument, or when the value is missing (then
// *missing is set).
const char* OptionValue(const char* name, int argc, char** argv, int& i, bool& missing);

}  // namespace lumis::cli
