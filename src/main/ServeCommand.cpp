// lumis serve DIR: the gallery of a folder of pictures on the web, until
// told to stop; the pictures a receiver saves there meanwhile join it.
#include "main/ServeCommand.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "main/SubCommands.h"
#include "main/WebOption.h"
#include "platform/host/StopSignals.h"
#include "station/ScheduleFile.h"
#include "web/WebServer.h"

namespace lumis::cli {

namespace {

constexpr const char* Command = "serve";

constexpr const char* Usage =
    "Usage: lumis serve DIR [--http [ADDR:]PORT] [--schedule FILE]\n"
    "Serves the pictures of DIR (FIG, GIF, TIF, PNG, each with the record\n"
    "beside it) as a web page for any browser, a phone's included: the\n"
    "gallery, newest first, with thumbnails (kept in DIR/.lumis-thumbnails),\n"
    "and the JSON of /api/pictures, /api/status and /api/events. Read-only:\n"
    "nothing on the page changes a file. Ctrl-C or SIGTERM stops it.\n"
    "\n"
    "  --schedule FILE       show the next broadcasts of the schedule FILE (as\n"
    "                        lumis receive --schedule reads it) with a countdown\n";

constexpr const char* ExitStatus =
    "\n"
    "Exit status: 0 after a stop, 1 when DIR is no folder, the schedule\n"
    "cannot be used, the web view's HTTP library cannot be loaded or the\n"
    "address cannot be listened on, 2 for a wrong command line.\n";

}  // namespace

int ServeMain(int argc, char** argv) {
  std::optional<web::WebAddress> address;
  std::string folder, schedule;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      std::fputs(WebOptionHelp, stdout);
      std::fputs(ExitStatus, stdout);
      return 0;
    }
    if (const OptionResult r = TakeWebOption(argc, argv, i, address, Command); r != OptionResult::NotMine) {
      if (r == OptionResult::Failed) return ExitUsage;
      continue;
    }
    if (arg == "--schedule") {
      if (i + 1 >= argc) return UsageError(Command, "--schedule needs a file");
      schedule = argv[++i];
      continue;
    }
    if (arg.starts_with("-") || !folder.empty()) return UsageError(Command, "unknown option or argument '" + arg + "'");
    folder = arg;
  }
  if (folder.empty()) return UsageError(Command, "which folder? lumis serve DIR");
  if (std::error_code error; !std::filesystem::is_directory(folder, error)) {
    return Failure(Command, "'" + folder + "' is no folder");
  }

  const host::StopSignals stop;
  web::WebServer server(folder, nullptr);
  if (!schedule.empty()) {
    if (const station::Schedule read = station::ReadSchedule(schedule); !read.Errors.empty()) {
      return Failure(Command, schedule + ": " + read.Errors.front());
    }
    server.ShowSchedule(schedule, station::SlotTimes{});
  }
  if (!StartWebView(server, address.value_or(web::WebAddress{}), Command)) return ExitFailure;
  while (!stop.Requested()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  std::fprintf(stderr, "lumis serve: %s: stopped\n", stop.Name());
  return 0;
}

}  // namespace lumis::cli
