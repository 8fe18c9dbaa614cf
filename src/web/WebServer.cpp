/*
 * Serves the gallery page, the pictures and a live event stream from one HTTP server whose
 * handlers all work on the shared Impl. Start builds the server once, binds it and runs it on the
 * listener thread; a request passes the filter in Configure before it reaches its route. The
 * handlers read the schedule and the audio pointer without a lock, so both must be set before
 * Start. Stop raises the stopping flag, wakes the waiting streams and joins the listener.
 */
#include "web/WebServer.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "imagefiles/PictureFormat.h"
#include "platform/http/HttpModule.h"
#include "web/GalleryPage.h"
#include "web/LiveEvents.h"
#include "web/PictureRecords.h"
#include "web/ScheduleView.h"
#include "web/Thumbnails.h"
#include "web/WebAssets.h"
#include "web/WebTime.h"

namespace lumis::web {

namespace {

const char* ContentType(PictureFormat format) {
  switch (format) {
    case FormatPng:
    case FormatGreyPng: return "image/png";
    case FormatGif: return "image/gif";
    case FormatTif: return "image/tiff";
    default: return "application/octet-stream";
  }
}

std::string Hex(std::uint64_t v) {
  // Sixteen hex digits and the ending null are the most a 64-bit value needs.
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(v));
  return text;
}

// The caching headers; true (and 304 set) when the client has it already.
bool NotModified(const http::Request& req, http::Response& res, const std::string& etag,
                 const std::string& lastModified, const char* cacheControl) {
  // The headers are set before the comparison, so that a 304 carries them too.
  res.SetHeader("ETag", etag);
  if (!lastModified.empty()) res.SetHeader("Last-Modified", lastModified);
  res.SetHeader("Cache-Control", cacheControl);
  // The ETag decides alone when the client sends one; the date counts only without it. Both are
  // compared as whole text, so anything but an exact match gets the full answer.
  const bool same = req.HasHeader("If-None-Match")
                        ? req.Header("If-None-Match") == etag
                        : !lastModified.empty() && req.Header("If-Modified-Since") == lastModified;
  if (same) res.Status = 304;
  return same;
}

std::uint64_t TextHash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The cast keeps bytes above 127 from being sign-extended, so the hash is the same whether char
  // is signed or not; the multiplication wraps at 64 bits.
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace

struct WebServer::Impl {
  Impl(const std::filesystem::path& folder, LivePicture* live, const WebLimits& limits)
      : folder(folder), live(live), limits(limits), thumbnails(this->folder) {}

  // The server's headers, filter, error page and routes.
  void Configure();
  void Routes();
  void Asset(const char* path, const char* type, std::string_view text);
  void Picture(const http::Request& req, http::Response& res);
  void Thumbnail(const http::Request& req, http::Response& res);
  void Events(const http::Request& req, http::Response& res);
  std::optional<LiveView> Status() const;
  // The input's level, when it has one.
  void TakeLevel(LiveView& view) const;
  // The broadcasts to come (none without a schedule).
  nlohmann::json Coming();
  // Waits a little for news (the reception's, or the stop).
  std::uint64_t Pause(std::uint64_t since);

  // Must stay declared before thumbnails, which is constructed from this member.
  PictureFolder folder;
  std::optional<ScheduleView> schedule;
  const edges::AudioInput* audio = nullptr;
  LivePicture* live;
  WebLimits limits;
  Thumbnails thumbnails;
  std::unique_ptr<http::Server> server;
  std::thread listener;
  int port = 0;
  // Streams read it without the mutex, but Stop sets it under stopMutex so that a waiter in Pause
  // cannot miss the change.
  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> streams{0};
  std::mutex stopMutex;
  std::condition_variable stopped;
};

std::optional<LiveView> WebServer::Impl::Status() const {
  if (!live) return std::nullopt;
  // A fresh cursor and a limit of no rows: only the state is wanted, and no stream's own cursor
  // moves.
  LiveCursor cursor;
  LiveView view = live->Read(cursor, 0);
  TakeLevel(view);
  return view;
}

void WebServer::Impl::TakeLevel(LiveView& view) const {
  if (!audio) return;
  if (const auto level = audio->Level()) view.LevelDb = level->RmsDbfs;
}

nlohmann::json WebServer::Impl::Coming() {
  if (!schedule) return nlohmann::json::array();
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  constexpr std::size_t Shown = 6;
  return schedule->Coming(now.time_since_epoch().count(), Shown);
}

// Paces the event streams: one pass at least about every half second, sooner on news. Without a
// reception only the stop can end the wait early, and `since` comes back unchanged.
std::uint64_t WebServer::Impl::Pause(std::uint64_t since) {
  constexpr std::chrono::milliseconds Beat{500};
  if (live) return live->WaitNewer(since, Beat);
  std::unique_lock lock(stopMutex);
  stopped.wait_for(lock, Beat, [&] { return stopping.load(); });
  return since;
}

void WebServer::Impl::Asset(const char* path, const char* type, std::string_view text) {
  // Hashed once, at registration. The handler copies the view, not the text, so the text must
  // outlive the server, as the built-in assets do.
  const std::string etag = "\"" + Hex(TextHash(text)) + "\"";
  server->Get(path, [=](const http::Request& req, http::Response& res) {
    if (NotModified(req, res, etag, "", "max-age=300")) return;
    res.SetContent(std::string(text), type);
  });
}

void WebServer::Impl::Picture(const http::Request& req, http::Response& res) {
  // The request only supplies a name to look up; the path that is opened comes from the folder's
  // own answer.
  const auto picture = folder.Picture(req.Matches[1]);
  const auto file = picture ? folder.File(picture->Name) : std::nullopt;
  if (!file) {
    res.Status = 404;
    return;
  }
  // Time and size in hex, with a "p" when a PNG was asked for, so that the two forms never share a
  // tag: 255 ns and 16 bytes give "ff-10" or "ff-10p".
  const std::string etag = "\"" + Hex(static_cast<std::uint64_t>(picture->ModifiedNs)) + "-" + Hex(picture->Bytes) +
                           (req.HasParam("png") ? "p" : "") + "\"";
  if (NotModified(req, res, etag, HttpDate(picture->Modified), "max-age=3600")) return;
  if (req.HasParam("download")) {
    res.SetHeader("Content-Disposition", "attachment; filename*=UTF-8''" + PercentEncoded(picture->Name));
  }
  // A browser shows no TIF or FIG: those it asks for as a grey PNG.
  const bool browsers = picture->Format == FormatPng || picture->Format == FormatGreyPng || picture->Format == FormatGif;
  if (req.HasParam("png") && !browsers) {
    const auto grey = ReadGreyPicture(*file, picture->Format);
    if (!grey) {
      res.Status = 404;
      return;
    }
    res.SetContent(GreyPng(*grey), "image/png");
    return;
  }
  // The provider runs after this method has returned, so its lambda shares ownership of the open
  // file.
  auto in = std::make_shared<std::ifstream>(*file, std::ios::binary);
  res.SetProvider(
      static_cast<std::size_t>(picture->Bytes), ContentType(picture->Format),
      [in](std::size_t offset, std::size_t length, const http::Write& write) {
        char buffer[64 * 1024];
        in->seekg(static_cast<std::streamoff>(offset));
        // At most 64 KiB goes out per call: of 100000 bytes asked for, the first call sends 65536
        // and the next starts at that offset. A file that cannot be opened, or has become shorter
        // than announced, yields no bytes, and false ends the transfer.
        const std::size_t want = std::min(length, sizeof buffer);
        in->read(buffer, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in->gcount());
        return got > 0 && write(buffer, got);
      });
}

void WebServer::Impl::Thumbnail(const http::Request& req, http::Response& res) {
  const auto picture = folder.Picture(req.Matches[1]);
  if (!picture) {
    res.Status = 404;
    return;
  }
  // The "t" sets it apart from the picture's own tag. It is tested before the thumbnail is
  // fetched, so a client with a current copy costs no image work.
  const std::string etag = "\"t" + Hex(static_cast<std::uint64_t>(picture->ModifiedNs)) + "\"";
  if (NotModified(req, res, etag, HttpDate(picture->Modified), "max-age=3600")) return;
  const auto bytes = thumbnails.Of(*picture);
  if (!bytes) {
    res.Status = 404;
    return;
  }
  res.SetContent(*bytes, "image/png");
}

void WebServer::Impl::Events(const http::Request&, http::Response& res) {
  // Each stream holds a thread while it lasts: a few at most, so that the
  // pages and pictures always have threads left.
  if (streams.fetch_add(1) >= limits.Streams) {
    // fetch_add gave the count before this request: with a limit of 4, the fifth sees 4 and
    // returns its place. Adding before testing keeps two requests from both taking the last one.
    streams.fetch_sub(1);
    res.Status = 503;
    res.SetHeader("Retry-After", "10");
    res.SetContent("Too many live views are open.\n", "text/plain");
    return;
  }
  res.SetHeader("Cache-Control", "no-cache");
  // Asks a buffering reverse proxy to pass each event on at once.
  res.SetHeader("X-Accel-Buffering", "no");
  // What one client has been sent so far, kept between the calls of its chunk callback. Each
  // connection has its own, so it needs no lock.
  struct Stream {
    LiveCursor cursor;
    std::uint64_t version = 0;
    bool started = false;
    std::map<std::string, std::string> known;  // the pictures shown: address, entry
    // Last folder scan, last thing sent of any kind, last read of the live picture, and last live
    // status.
    std::chrono::steady_clock::time_point looked, spoke, sent, told;
  };
  auto stream = std::make_shared<Stream>();
  // The first callback makes one pass per call: it sends what is new, waits in Pause and returns
  // true to be called again; false ends the stream. The last callback gives the stream's place
  // back, whatever its flag says.
  res.SetChunks(
      "text/event-stream",
      [this, stream](std::size_t, const http::Write& write) {
        Stream& s = *stream;
        const auto send = [&](const std::string& text) { return write(text.data(), text.size()); };
        if (stopping) return false;
        const auto now = std::chrono::steady_clock::now();
        if (!s.started) {
          s.started = true;
          // Pictures already in the folder are noted, not sent; they go out only if their entry
          // changes later.
          for (const auto& entry : PictureEntries(folder)) s.known[EntryText(entry, "url")] = entry.dump();
          s.looked = s.spoke = now;
          // The retry line tells the browser to reconnect three seconds after a lost connection.
          if (!send("retry: 3000\n\n") || !send(EventText("status", StatusJson(Status(), Coming())))) return false;
        }
        if (live) {
          // The rows in pieces, so that no one event is large, and at most
          // so many events a second, however fast a recording is decoded:
          // a stream never takes much of the computer from the reception.
          constexpr std::size_t RowsAtOnce = 64;
          constexpr auto Between = std::chrono::milliseconds(50);
          // If the last read was 20 ms ago this sleeps 30 ms more, which holds a stream to about
          // 20 reads, or 1280 rows, a second.
          if (now - s.sent < Between) std::this_thread::sleep_for(Between - (now - s.sent));
          s.sent = std::chrono::steady_clock::now();
          LiveView view = live->Read(s.cursor, RowsAtOnce);
          // News, or every two seconds the level and the countdown's base.
          if (view.Version != s.version || now - s.told >= std::chrono::seconds(2)) {
            s.version = view.Version;
            s.told = now;
            TakeLevel(view);
            if (!send(EventText("status", StatusJson(view, Coming())))) return false;
            s.spoke = now;
          }
          if (!view.Changed.empty() || view.Restarted) {
            if (!send(EventText("rows", RowsJson(view)))) return false;
            s.spoke = now;
            // A full piece means rows may be left, so the pause and the folder scan are skipped:
            // 130 rows go out as 64, 64 and 2, and only the last pass goes on below.
            if (view.Changed.size() == RowsAtOnce) return true;  // more to come at once
          }
        }
        if (now - s.looked >= limits.FolderPoll) {
          s.looked = now;
          for (const auto& entry : PictureEntries(folder)) {
            // A new address gets an empty string here, which no entry's text equals, so new and
            // changed pictures take the same path. Removed pictures stay in the map and cause no
            // event.
            std::string& known = s.known[EntryText(entry, "url")];
            std::string text = entry.dump();
            if (known == text) continue;
            known = std::move(text);
            if (!send(EventText("picture", entry))) return false;
            s.spoke = now;
          }
        }
        // A comment now and then shows a vanished client and keeps proxies open.
        if (now - s.spoke >= std::chrono::seconds(15)) {
          if (!send(": still here\n\n")) return false;
          s.spoke = now;
        }
        // Waits from the version last sent, not the newest one, so that news arriving during this
        // pass still counts as newer.
        Pause(s.version);
        return !stopping;
      },
      [this](bool) { streams.fetch_sub(1); });
}

void WebServer::Impl::Routes() {
  Asset("/lumis.css", "text/css; charset=utf-8", PageStyle);
  Asset("/lumis.js", "text/javascript; charset=utf-8", PageScript);
  Asset("/lumis.svg", "image/svg+xml", PageIcon);
  server->Get("/", [this](const http::Request& req, http::Response& res) {
    GalleryFilter filter{req.Param("station"), req.Param("chart")};
    res.SetHeader("Cache-Control", "no-cache");
    res.SetContent(GalleryPage(PictureEntries(folder), filter, Status(), Coming()), "text/html; charset=utf-8");
  });
  // A picture's name, or a day folder's and the picture's.
  server->Get("/pictures/((?:[0-9]{4}-[0-9]{2}-[0-9]{2}/)?[^/]+)", [this](const http::Request& req, http::Response& res) { Picture(req, res); });
  // The inner group does not capture, so Matches[1] holds the day folder and the name together, as
  // in 2027-01-04/a.png.
  server->Get("/thumbnails/((?:[0-9]{4}-[0-9]{2}-[0-9]{2}/)?[^/]+)",
             [this](const http::Request& req, http::Response& res) { Thumbnail(req, res); });
  server->Get("/api/pictures", [this](const http::Request&, http::Response& res) {
    res.SetHeader("Cache-Control", "no-cache");
    res.SetContent(PictureEntries(folder).dump(), "application/json");
  });
  server->Get("/api/status", [this](const http::Request&, http::Response& res) {
    res.SetHeader("Cache-Control", "no-cache");
    res.SetContent(StatusJson(Status(), Coming()).dump(), "application/json");
  });
  server->Get("/api/events", [this](const http::Request& req, http::Response& res) { Events(req, res); });
}

WebServer::WebServer(const std::filesystem::path& folder, LivePicture* live, const WebLimits& limits)
    : impl_(std::make_unique<Impl>(folder, live, limits)) {}

WebServer::~WebServer() { Stop(); }

void WebServer::Impl::Configure() {
  http::Server& s = *server;
  // Nothing here may be framed by another site, sniffed as another type,
  // or load anything from elsewhere.
  s.SetDefaultHeaders({{"X-Content-Type-Options", "nosniff"},
                       {"Referrer-Policy", "no-referrer"},
                       {"Content-Security-Policy",
                        "default-src 'none'; img-src 'self' blob: data:; style-src 'self'; script-src 'self'; "
                        "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'"}});
  // Read-only: no method but GET and HEAD is answered.
  s.SetFilter([this](const http::Request& req, http::Response& res) {
    // Returning true means the answer is complete here; false lets the request go on to its route.
    if (req.Method != "GET" && req.Method != "HEAD") {
      res.Status = 405;
      res.SetHeader("Allow", "GET, HEAD");
      return true;
    }
    // (The library would leave a GET's body unread.)
    const std::string length = req.Header("Content-Length");
    // A chunked body announces no size, so it is refused outright. Nine digits at most keep
    // strtoul within 32 bits.
    if (req.HasHeader("Transfer-Encoding") || length.size() > 9 ||
        (!length.empty() && std::strtoul(length.c_str(), nullptr, 10) > limits.MostBody)) {
      res.Status = 413;
      // The refused body is still unread; on a kept connection its bytes would be taken for the
      // next request.
      res.SetHeader("Connection", "close");
      return true;
    }
    return false;
  });
  s.SetErrorHandler([](const http::Request&, http::Response& res) {
    // Fills in a text only where a handler set no more than the status; the 503 of Events keeps
    // its own.
    if (res.Body.empty()) {
      const char* what = res.Status == 404 ? "Not found" : res.Status == 405 ? "Only GET and HEAD are answered"
                             : res.Status == 413 ? "Too large" : "Refused";
      res.SetContent(std::to_string(res.Status) + " " + what + "\n", "text/plain; charset=utf-8");
    }
  });
  Routes();
}

bool WebServer::Start(const WebAddress& address, std::string& error) {
  Impl& m = *impl_;
  // The server survives a failed Bind, so another Start with a different port does not register
  // the routes twice.
  if (!m.server) {
    m.server = http::NewServer(m.limits, error);
    if (!m.server) return false;
    m.Configure();
  }
  // Binding happens on the caller's thread, so that a port in use is reported here; for port 0 the
  // result is the port chosen.
  m.port = m.server->Bind(address.Host, address.Port);
  if (m.port <= 0) {
    error = "cannot listen on " + WebUrl(address.Host, address.Port) + " (in use, or not an address of this computer)";
    return false;
  }
  m.listener = std::thread([&m] { m.server->Listen(); });
  // Until it runs, a stop would not reach it.
  while (!m.server->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

// Only the address is kept: the input must outlive the serving.
void WebServer::ShowLevel(const edges::AudioInput& audio) { impl_->audio = &audio; }

void WebServer::ShowSchedule(const std::string& path, station::SlotTimes times) {
  impl_->schedule.emplace(path, times);
}

int WebServer::Port() const { return impl_->port; }

void WebServer::Stop() {
  Impl& m = *impl_;
  // Makes a second Stop harmless, as when the destructor follows an explicit one, and covers a
  // server that never started.
  if (!m.listener.joinable()) return;
  {
    const std::lock_guard lock(m.stopMutex);
    m.stopping = true;
  }
  m.stopped.notify_all();
  // With a reception the streams wait on the live picture, not on `stopped`. Both wake-ups come
  // after the flag is set, so that a woken stream sees it and ends, freeing its thread before the
  // join.
  if (m.live) m.live->Wake();
  m.server->Stop();
  m.listener.join();
}

}  // namespace lumis::web
