// Where the web view listens: [ADDR:]PORT, 127.0.0.1:8073 unless told.
// Any address but the loopback's must be named by the user.
#pragma once

#include <string>

namespace lumis::web {

struct WebAddress {
  std::string Host = "127.0.0.1";
  int Port = 8073;  // 0: any free port (the server says which)
};

// "8073", "127.0.0.1:8073", "[::1]:8073", "0.0.0.0:8073", "localhost:8073";
// false with the reason.
bool ParseWebAddress(const std::string& text, WebAddress& address, std::string& error);
// 127.0.0.0/8, ::1 and localhost: only this computer can reach it.
bool IsLoopback(const std::string& host);
// The address to open in a browser.
std::string WebUrl(const std::string& host, int port);

}  // namespace lumis::web
