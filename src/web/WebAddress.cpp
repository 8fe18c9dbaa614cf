/*
 * Splits the text at its last colon, checks address and port, and writes both to the caller's
 * WebAddress only once everything holds, so a failed parse leaves the old values. Host is kept
 * without brackets, and WebUrl puts them back around an IPv6 address: "[::1]:8073" is stored as
 * "::1" and 8073.
 */
#include "web/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace lumis::web {

bool ParseWebAddress(const std::string& text, WebAddress& address, std::string& error) {
  std::string host = address.Host, port = text;
  if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) {
      error = "no address before the ':' in '" + text + "'";
      return false;
    }
    const bool plain = std::all_of(host.begin(), host.end(), [](unsigned char c) {
      return std::isalnum(c) || c == '.' || c == ':' || c == '-';
    });
    if (!plain) {
      error = "bad address '" + host + "'";
      return false;
    }
  }
  // The length and digit tests come before stoi, which throws on empty or overlong text; 99999
  // still converts and then fails the range test.
  const bool digits = !port.empty() && port.size() <= 5 &&
                      std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
  if (!digits || std::stoi(port) > 65535) {
    error = "bad port '" + port + "': a number 0..65535";
    return false;
  }
  address.Host = host;
  address.Port = std::stoi(port);
  return true;
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

std::string WebUrl(const std::string& host, int port) {
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

}  // namespace lumis::web
