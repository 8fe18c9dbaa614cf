#include "platform/http/HttpModule.h"

#include "platform/dynamic/SharedLibrary.h"
#include "platform/http/HttpModuleBytes.h"

namespace lumis::http {

std::unique_ptr<Server> NewServer(const ServerLimits& limits, std::string& error) {
  dynamic::SharedLibrary module;
  if (!module.OpenInMemory("liblumis-http.so", HttpModuleBytes(), error)) {
    error = "the web view cannot be started: " + error;
    return nullptr;
  }
  decltype(&::lumis_http_new_server) create = nullptr;
  std::string missing;
  if (!module.Bind(create, "lumis_http_new_server", missing)) {
    error = "the web view cannot be started: its module lacks " + missing;
    return nullptr;
  }
  return std::unique_ptr<Server>(create(limits));
}

}  // namespace lumis::http
