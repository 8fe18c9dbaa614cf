// The module's server: the HTTP library's, its requests and answers
// turned into the program's own (platform/http/HttpServer.h).
#include <httplib.h>

#include <memory>

#include "platform/http/HttpServer.h"
#include "platform/http/module/BoundedPool.h"

namespace lumis::http {

namespace {

// Copies everything out, so the Request stays valid apart from the library's object. A header or
// parameter sent twice stays as two pairs.
Request FromLibrary(const httplib::Request& req) {
  Request request;
  request.Method = req.method;
  request.Path = req.path;
  for (const auto& match : req.matches) request.Matches.push_back(match.str());
  request.Headers.assign(req.headers.begin(), req.headers.end());
  request.Params.assign(req.params.begin(), req.params.end());
  return request;
}

// Uses the response up: body and callbacks are moved out, so it is called once per Response. A
// provider wins over chunks, and chunks over a plain body.
void ToLibrary(Response& response, httplib::Response& res) {
  if (response.Status > 0) res.status = response.Status;
  for (auto& [name, value] : response.Headers) res.set_header(name, value);
  if (response.Provide) {
    res.set_content_provider(response.Length, response.ContentType,
                             [provide = std::move(response.Provide)](std::size_t offset, std::size_t length,
                                                                    httplib::DataSink& sink) {
                               return provide(offset, length, sink.write);
                             });
  } else if (response.Chunks) {
    res.set_chunked_content_provider(
        response.ContentType,
        [chunks = std::move(response.Chunks)](std::size_t offset, httplib::DataSink& sink) {
          return chunks(offset, sink.write);
        },
        std::move(response.Done));
  } else if (!response.ContentType.empty()) {
    // Reached only with a content type set; a Body without one is ignored, and what res already
    // holds stays.
    res.set_content(std::move(response.Body), response.ContentType);
  }
}

class HttplibServer final : public Server {
 public:
  explicit HttplibServer(const ServerLimits& limits) {
    // The library owns the pool it gets from here. The factory runs when listening starts, after
    // the constructor's reference may be gone, so the limits are captured by value.
    server_.new_task_queue = [limits] { return new BoundedPool(limits.Threads, limits.Queued); };
    server_.set_read_timeout(limits.Read);
    server_.set_write_timeout(limits.Write);
    server_.set_keep_alive_timeout(limits.KeepAlive.count());
    server_.set_keep_alive_max_count(limits.KeepAliveRequests);
    server_.set_payload_max_length(limits.MostBody);
  }

  void Get(const std::string& pattern, Handler handler) override {
    // Runs on the pool's threads, so one handler may be called for several requests at once and
    // must guard what it shares.
    server_.Get(pattern, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
      Response response;
      handler(FromLibrary(req), response);
      ToLibrary(response, res);
    });
  }

  void SetDefaultHeaders(const Fields& headers) override {
    server_.set_default_headers(httplib::Headers(headers.begin(), headers.end()));
  }

  void SetFilter(Filter filter) override {
    server_.set_pre_routing_handler([filter = std::move(filter)](const httplib::Request& req, httplib::Response& res) {
      Response response;
      // On false, whatever the filter put into its response is dropped and routing goes on.
      if (!filter(FromLibrary(req), response)) return httplib::Server::HandlerResponse::Unhandled;
      ToLibrary(response, res);
      return httplib::Server::HandlerResponse::Handled;
    });
  }

  void SetErrorHandler(Handler handler) override {
    server_.set_error_handler([handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
      Response response;
      // The handler starts from the status and body the answer already has; to replace the body it
      // must set a content type too.
      response.Status = res.status;
      response.Body = res.body;
      handler(FromLibrary(req), response);
      ToLibrary(response, res);
    });
  }

  int Bind(const std::string& host, int port) override {
    if (port == 0) return server_.bind_to_any_port(host);
    // The library reports only success here, so the requested port is returned as the bound one.
    return server_.bind_to_port(host, port) ? port : -1;
  }

  // Needs a successful Bind first.
  void Listen() override { server_.listen_after_bind(); }
  bool Running() const override { return server_.is_running(); }
  void Stop() override { server_.stop(); }

 private:
  httplib::Server server_;
};

}  // namespace

}  // namespace lumis::http

// C linkage and default visibility let the entry be looked up by its plain name.
extern "C" __attribute__((visibility("default"))) lumis::http::Server* lumis_http_new_server(
    const lumis::http::ServerLimits& limits) {
  return new lumis::http::HttplibServer(limits);
}
