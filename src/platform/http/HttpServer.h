// An HTTP server as the web view uses one: GET routes by pattern, a filter
// before routing, an error page, answers whole or from a provider, on
// threads of its own. The server itself lives in a module of its own that
// only the commands that serve open (HttpModule.h), so that the HTTP
// library and the TLS and compression libraries behind it are loaded by
// them alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumis::http {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string Method;
  std::string Path;
  std::vector<std::string> Matches;  // the route's pattern: the whole path, then its groups
  Fields Headers;
  Fields Params;  // of the query

  // Header names in any case; the first value, or "".
  bool HasHeader(std::string_view name) const;
  std::string Header(std::string_view name) const;
  bool HasParam(std::string_view name) const;
  std::string Param(std::string_view name) const;
};

// Sends bytes to the client; false when it is gone.
using Write = std::function<bool(const char* data, std::size_t size)>;
// The bytes from `offset`, at most `length`; false ends the answer.
using Provider = std::function<bool(std::size_t offset, std::size_t length, const Write& write)>;
// Chunks of an answer of unknown length; false ends it.
using ChunkProvider = std::function<bool(std::size_t offset, const Write& write)>;

struct Response {
  int Status = 0;  // 0: 200 once a route answered
  Fields Headers;
  std::string Body;
  std::string ContentType;  // empty: no content set
  std::size_t Length = 0;   // of the provider's content
  Provider Provide;
  ChunkProvider Chunks;
  std::function<void(bool complete)> Done;  // after the provider's last call

  void SetHeader(std::string name, std::string value) { Headers.emplace_back(std::move(name), std::move(value)); }
  void SetContent(std::string body, std::string type) {
    Body = std::move(body);
    ContentType = std::move(type);
  }
  void SetProvider(std::size_t length, std::string type, Provider provide) {
    Length = length;
    ContentType = std::move(type);
    Provide = std::move(provide);
  }
  void SetChunks(std::string type, ChunkProvider chunks, std::function<void(bool)> done) {
    ContentType = std::move(type);
    Chunks = std::move(chunks);
    Done = std::move(done);
  }
};

// What the server allows each client.
struct ServerLimits {
  std::size_t Threads = 8;       // connections served at once
  std::size_t Queued = 16;       // accepted connections waiting for a thread; past that the kernel's backlog
  std::size_t MostBody = 1024;   // request body bytes
  std::chrono::seconds Read{5};  // to send a request, and between its parts
  // For a client to take what is sent to it; a stop waits as long for a
  // client that stopped reading.
  std::chrono::seconds Write{5};
  std::chrono::seconds KeepAlive{5};
  std::size_t KeepAliveRequests = 100;
};

class Server {
 public:
  using Handler = std::function<void(const Request&, Response&)>;
  // Answers a request before its route; true when it did.
  using Filter = std::function<bool(const Request&, Response&)>;

  virtual ~Server() = default;

  // `pattern`: a regular expression the whole path matches, its groups
  // the request's Matches. HEAD is answered by the same route.
  virtual void Get(const std::string& pattern, Handler handler) = 0;
  virtual void SetDefaultHeaders(const Fields& headers) = 0;
  virtual void SetFilter(Filter filter) = 0;
  // Called for every answer of status 400 or more, with its status and body.
  virtual void SetErrorHandler(Handler handler) = 0;

  // Binds the address (port 0: any free port); the port, or -1.
  virtual int Bind(const std::string& host, int port) = 0;
  // Serves on the calling thread until Stop.
  virtual void Listen() = 0;
  virtual bool Running() const = 0;
  virtual void Stop() = 0;
};

}  // namespace lumis::http

// The module's one entry: a new server, owned by the caller.
extern "C" lumis::http::Server* lumis_http_new_server(const lumis::http::ServerLimits& limits);
