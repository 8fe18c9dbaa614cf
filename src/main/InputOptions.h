// The receiver input options: --input, --com1, --com2 and --list-audio.
#pragma once

#include <string>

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

// The options' lines for --help; those of --input from the input table.
std::string InputOptionsHelp();

// Opens the chosen input for the run; false after a message.
bool ConnectInput(ProgramState& state, const edges::InputChoice& input);

// The desktop's input: the one the command line gave (`given`), else the
// one chosen in the desktop last time (state.Choices), else the serial
// interface. A remembered input that cannot be opened any more gives way
// to the serial interface, with a message, so that the desktop still
// starts and it can be chosen again. False after a message.
bool ConnectDesktopInput(ProgramState& state, const edges::InputChoice& input, bool given);

}  // namespace lumis::cli
