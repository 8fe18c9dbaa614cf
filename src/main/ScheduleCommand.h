#pragma once

namespace lumis::cli {

// lumis schedule FILE: the next broadcasts of a schedule, with how long
// until each.
int ScheduleMain(int argc, char** argv);

}  // namespace lumis::cli
