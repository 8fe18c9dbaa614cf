// The receiver input options: --input, --com1, --com2 and --list-audio.
#pragma once

#include "platform/edges/InputChoice.h"

namespace lumis {
struct ProgramState;
}

namespace lumis::cli {

enum class OptionResult { NotMine, Taken, Done, Failed };

// Looks at argv[i] (and takes its value, moving i on); Done after
// --list-audio has listed the devices, Failed after a message naming
// `program` ("lumis", or "lumis COMMAND").
OptionResult TakeInputOption(int argc, char** argv, int& i, edges::InputChoice& input, const char* program = "lumis");

// The options' lines for --help.
extern const char* const InputOptionsHelp;

// Opens the chosen input for the run; false after a message.
bool ConnectInput(ProgramState& state, const edges::InputChoice& input);

}  // namespace lumis::cli
