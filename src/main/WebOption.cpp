#include "main/WebOption.h"

#include <cstdio>

#include "main/OptionValue.h"
#include "main/SubCommands.h"

namespace lumis::cli {

const char* const WebOptionHelp =
    "  --http [ADDR:]PORT    serve the web view (gallery, live picture, JSON API)\n"
    "                        there [127.0.0.1:8073]; only this computer reaches\n"
    "                        the loopback address: name another (0.0.0.0, the\n"
    "                        computer's own) to open the view to the network\n";

OptionResult TakeWebOption(int argc, char** argv, int& i, std::optional<web::WebAddress>& address,
                           const char* command) {
  bool missing = false;
  const char* value = OptionValue("--http", argc, argv, i, missing);
  if (value == nullptr && !missing) return OptionResult::NotMine;
  if (missing) {
    UsageError(command, "--http needs [ADDR:]PORT (127.0.0.1:8073, say)");
    return OptionResult::Failed;
  }
  web::WebAddress parsed;
  std::string error;
  if (!web::ParseWebAddress(value, parsed, error)) {
    UsageError(command, "--http: " + error);
    return OptionResult::Failed;
  }
  address = parsed;
  return OptionResult::Taken;
}

bool StartWebView(web::WebServer& server, const web::WebAddress& address, const char* command) {
  std::string error;
  if (!server.Start(address, error)) {
    Failure(command, error);
    return false;
  }
  const std::string url = web::WebUrl(address.Host, server.Port());
  if (web::IsLoopback(address.Host)) {
    std::fprintf(stderr, "lumis %s: web view at %s\n", command, url.c_str());
  } else {
    std::fprintf(stderr,
                 "lumis %s: web view at %s, open to the network: anyone who reaches this computer can see "
                 "the pictures\n",
                 command, url.c_str());
  }
  std::fflush(stderr);
  return true;
}

}  // namespace lumis::cli
