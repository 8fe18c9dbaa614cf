// The HTTP server's module, built into the program as bytes and opened
// from memory when a command serves: nothing is installed beside the
// program, and the packed program carries it like the rest of itself.
#pragma once

#include <memory>
#include <string>

#include "platform/http/HttpServer.h"

namespace lumis::http {

// A new server from the module (opened at the first call); nothing, with
// `error` set, when the module or the HTTP library cannot be loaded.
std::unique_ptr<Server> NewServer(const ServerLimits& limits, std::string& error);

}  // namespace lumis::http
