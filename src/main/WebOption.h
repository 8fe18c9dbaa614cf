// The web view's option of receive and serve: --http [ADDR:]PORT, and the
// server started as the option asks, its address said on standard error.
#pragma once

#include <optional>
#include <string>

#include "main/InputOptions.h"
#include "web/WebAddress.h"
#include "web/WebServer.h"

namespace lumis::cli {

// Takes argv[i] when it is --http (moving i past its value).
OptionResult TakeWebOption(int argc, char** argv, int& i, std::optional<web::WebAddress>& address,
                           const char* command);

// Starts serving the folder at the address and says where; a non-loopback
// address (only ever one the user named) is said to be open to the
// network. False after the message.
bool StartWebView(web::WebServer& server, const web::WebAddress& address, const char* command);

extern const char* const WebOptionHelp;

}  // namespace lumis::cli
