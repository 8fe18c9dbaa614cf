// The web view: a read-only HTTP server over the folder of pictures and,
// while a reception runs, its picture in progress. Everything it serves
// is inside the program or in that folder; it answers GET and HEAD only.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/edges/AudioInput.h"
#include "platform/http/HttpServer.h"
#include "station/Slots.h"
#include "web/LivePicture.h"
#include "web/WebAddress.h"

namespace lumis::web {

// What one client can take of the server: the HTTP server's limits (its
// threads, the request's size and times), and the web view's own.
struct WebLimits : http::ServerLimits {
  std::size_t Streams = 4;             // live event streams at once (each holds a thread)
  std::chrono::seconds FolderPoll{1};  // how often event streams look for new pictures
};

class WebServer {
 public:
  // `live`: the reception's picture in progress, or null when a folder is
  // only served.
  WebServer(const std::filesystem::path& folder, LivePicture* live, const WebLimits& limits = {});
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // The broadcasts to come from the schedule file a station uses, on the
  // page and in the status (before Start).
  void ShowSchedule(const std::string& path, station::SlotTimes times);

  // The input's level in the status (an input whose level the user sets,
  // the sound card), read as the status is asked for (before Start).
  void ShowLevel(const edges::AudioInput& audio);

  // Listens and serves on threads of its own; false with the reason.
  bool Start(const WebAddress& address, std::string& error);
  // The port it listens on (the one chosen when asked for any).
  int Port() const;
  // Stops listening, ends the event streams and waits for its threads.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumis::web
