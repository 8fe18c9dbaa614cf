// The request's lookups (the program's side: the module only fills the
// fields).
#include "platform/http/HttpServer.h"

#include <algorithm>
#include <cctype>

namespace lumis::http {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

const std::string* Find(const Fields& fields, std::string_view name, bool anyCase) {
  for (const auto& [key, value] : fields) {
    if (anyCase ? SameName(key, name) : key == name) return &value;
  }
  return nullptr;
}

}  // namespace

bool Request::HasHeader(std::string_view name) const { return Find(Headers, name, true) != nullptr; }

std::string Request::Header(std::string_view name) const {
  const std::string* value = Find(Headers, name, true);
  return value ? *value : std::string();
}

bool Request::HasParam(std::string_view name) const { return Find(Params, name, false) != nullptr; }

std::string Request::Param(std::string_view name) const {
  const std::string* value = Find(Params, name, false);
  return value ? *value : std::string();
}

}  // namespace lumis::http
