/*
 * Runs a real WebServer on the loopback interface and talks to it over HTTP, to check what it
 * serves, what it refuses and how it behaves under load. The fixture fills a folder and starts a
 * server for each test; tests that need a LivePicture, a schedule, a sound level or other limits
 * drop that server and start their own. What is to be shown is handed over before Start. Reception
 * is played by calling Stage and Rows on the LivePicture from the test's thread, while clients
 * read the status or the event stream from the server's side.
 */
#include "web/WebServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "support/TempDir.h"
#include "support/WebFixtures.h"
#include "imagefiles/PictureFile.h"
#include "platform/host/DosFile.h"
#include "web/WebTime.h"

namespace lumis::web {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A folder with one picture and its record, a secret outside it and ways
// that lead there; the server on a free loopback port.
class WebServerTest : public ::testing::Test {
 protected:
  // The files reached by the link, in sub and under the hidden name all hold the word secret, so a
  // test can search an answer for it. The picture's time is fixed because the caching headers are
  // compared with it.
  void SetUp() override {
    const fs::path d = dir.Dir(), o = outside.Dir();
    testing::WriteGreyPngFixture(d / "04011422.PNG", 640, 200,
                                 [](std::uint32_t x, std::uint32_t) { return std::uint8_t(x / 3); });
    testing::SetWritten(d / "04011422.PNG", 1798207586);  // Fri, 25 Dec 2026 14:06:26 GMT
    testing::WriteText(d / "04011422.json", R"({"file": "04011422.PNG", "station": "Hamburg", "quality": 80})");
    testing::WriteText(o / "secret.png", "secret");
    fs::create_symlink(o / "secret.png", d / "link.png");
    fs::create_directory(d / "sub");
    testing::WriteText(d / "sub" / "deep.png", "secret");
    testing::WriteText(d / ".hidden.png", "secret");
    Start(nullptr);
  }
  // Port 0 lets the system choose a free port, which Client then asks the server for, so test runs
  // side by side do not collide. Tests that call this themselves reset the server first: the
  // assignment would otherwise build the new server while the old one is still running.
  void Start(LivePicture* live, const WebLimits& limits = {}) {
    server = std::make_unique<WebServer>(dir.Dir(), live, limits);
    std::string error;
    ASSERT_TRUE(server->Start({"127.0.0.1", 0}, error)) << error;
  }
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", server->Port());
    client.set_url_encode(false);  // the paths go as written
    // In seconds. An answer that never comes ends as a failed request instead of hanging the test.
    client.set_read_timeout(20, 0);
    return client;
  }

  // Members are destroyed from last to first, so the server stops before the LivePicture and the
  // folders it uses are gone.
  TempDir dir, outside;
  LivePicture live;  // outlives the server that reads it
  std::unique_ptr<WebServer> server;
};

TEST_F(WebServerTest, ServesOnlyPicturesOfTheFolderByName) {
  httplib::Client client = Client();
  // The paths climb with dots and slashes, written plainly or percent-encoded; %252e is encoded
  // twice and must be decoded once, to a name with a literal %2e. Others go through a link, a
  // subfolder that is not a day, a hidden name or a record, or skip the /pictures/ prefix. Some,
  // like sub%2f..%2f04011422.PNG, lead back to a picture that is served under its plain name.
  const char* refused[] = {
      "/pictures/../../../../etc/passwd",
      "/pictures/..%2f..%2f..%2f..%2fetc%2fpasswd",
      "/pictures/%2e%2e%2f%2e%2e%2fetc%2fpasswd",
      "/pictures/%2E%2E",
      "/pictures/%252e%252e%252fetc%252fpasswd",
      "/pictures//etc/passwd",
      "/pictures/%2fetc%2fpasswd",
      "/pictures/link.png",
      "/pictures/sub%2fdeep.png",
      "/pictures/sub/deep.png",
      "/pictures/.hidden.png",
      "/pictures/%2ehidden.png",
      "/pictures/04011422.json",
      "/pictures/sub",
      "/pictures/",
      "/thumbnails/link.png",
      "/thumbnails/..%2f04011422.PNG",
      "/sub/deep.png",
      "/04011422.PNG",
      "/etc/passwd",
      "/.lumis-thumbnails/04011422.PNG.png",
      "/pictures/2027-01-04/..%2f..%2f..%2fetc%2fpasswd",
      "/pictures/2027-01-04%2f..%2f04011422.PNG",
      "/pictures/2027-01-04/../04011422.PNG",
      "/pictures/sub%2f..%2f04011422.PNG",
  };
  for (const char* path : refused) {
    const auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    // The same 404 for all of them: the answer does not tell a forbidden file from one that does
    // not exist.
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
  }
  // The plain name has to work, or a server that refuses everything would pass.
  const auto res = client.Get("/pictures/04011422.PNG");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // A station's folder of the day.
  fs::create_directory(fs::path(dir.Dir()) / "2027-01-04");
  // The day folder is made while the server runs, so folders are found at the time of the request.
  fs::copy_file(fs::path(dir.Dir()) / "04011422.PNG", fs::path(dir.Dir()) / "2027-01-04" / "day.png");
  EXPECT_EQ(client.Get("/pictures/2027-01-04/day.png")->status, 200);
  EXPECT_EQ(client.Get("/thumbnails/2027-01-04/day.png")->status, 200);
  // The thumbnail store repeats the day folder, which keeps equal names from different days apart.
  EXPECT_TRUE(fs::is_regular_file(fs::path(dir.Dir()) / ".lumis-thumbnails" / "2027-01-04" / "day.png.png"));
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
  // A PNG starts with the byte 0x89 and then the letters PNG, so the comparison begins at position
  // 1.
  EXPECT_EQ(res->body.substr(1, 3), "PNG");
  EXPECT_EQ(res->body.size(), fs::file_size(fs::path(dir.Dir()) / "04011422.PNG"));
}

TEST_F(WebServerTest, TifAndFigComeAsPngWhenAskedFor) {
  // A TIF of the program's own, 640 x 16, by the picture files' writer.
  const fs::path tif = fs::path(dir.Dir()) / "chart.tif";
  {
    // The block ends the life of out before the first request, so the server does not meet a file
    // that is still being written.
    host::DosFile out;
    ASSERT_EQ(out.Create(tif.string()), 0);
    PictureLayout layout;
    layout.Width = 640;
    layout.Lines = 16;
    // Each of the 16 rows is filled with level 15.
    ASSERT_EQ(WritePicture(FormatTif, out, layout, GreyRampPalette(), [] {}, [](RowBuffer& row) { row.fill(15); }),
              ResultOk);
  }
  httplib::Client client = Client();
  const auto raw = client.Get("/pictures/chart.tif");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->get_header_value("Content-Type"), "image/tiff");
  const auto png = client.Get("/pictures/chart.tif?png=1");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(png->body.substr(1, 3), "PNG");
  // One path gives two different bodies, so each needs its own tag. With a shared one, a browser
  // holding the TIF could be told that its copy is good for the PNG.
  EXPECT_NE(png->get_header_value("ETag"), raw->get_header_value("ETag"));
  // (A PNG is served as it is.)
  EXPECT_EQ(client.Get("/pictures/04011422.PNG?png=1")->body.size(), fs::file_size(fs::path(dir.Dir()) / "04011422.PNG"));
}

TEST_F(WebServerTest, ChangesNothing) {
  httplib::Client client = Client();
  // The results are taken by reference, since httplib's Result cannot be copied. The same refusal
  // is expected for a picture and for the API.
  for (const auto& res : {client.Post("/pictures/04011422.PNG"), client.Put("/pictures/04011422.PNG"),
                          client.Delete("/pictures/04011422.PNG"), client.Post("/api/pictures")}) {
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 405);
    EXPECT_EQ(res->get_header_value("Allow"), "GET, HEAD");
  }
  // The DELETE above was refused in deed as well as in its status.
  EXPECT_TRUE(fs::is_regular_file(fs::path(dir.Dir()) / "04011422.PNG"));
}

// The status line of the answer to a request sent as it is written.
std::string RawRequest(int port, const std::string& request) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    for (std::size_t sent = 0; sent < request.size();) {
      // send may take just part of the data, so the loop goes on from there. MSG_NOSIGNAL turns a
      // connection closed by the server into an error return; otherwise SIGPIPE would end the
      // whole test program.
      const ssize_t n = ::send(sock, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      // The server may refuse and close before it has taken everything. That ends the sending but
      // not the function: the answer is still read below.
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    char buffer[512];
    // One read is made, and what follows the first line end is cut off, as the status line is all
    // that is wanted.
    const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
    if (n > 0) answer.assign(buffer, static_cast<std::size_t>(n));
  }
  ::close(sock);
  return answer.substr(0, answer.find("\r\n"));
}

// Body, header and path are each made too long in turn, and each has its own status. Where 12
// characters are compared, they are "HTTP/1.1 " and the three digits, so the wording after the
// code is left open.
TEST_F(WebServerTest, RequestsAreBoundedInSize) {
  const std::string body(100000, 'x');
  EXPECT_EQ(RawRequest(server->Port(), "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 100000\r\n\r\n" + body),
            "HTTP/1.1 413 Payload Too Large");
  const std::string longHeader = "GET / HTTP/1.1\r\nHost: a\r\nX-Long: " + std::string(20000, 'y') + "\r\n\r\n";
  EXPECT_EQ(RawRequest(server->Port(), longHeader).substr(0, 12), "HTTP/1.1 400");
  EXPECT_EQ(RawRequest(server->Port(), "GET /" + std::string(10000, 'z') + " HTTP/1.1\r\nHost: a\r\n\r\n").substr(0, 12),
            "HTTP/1.1 414");
}

TEST_F(WebServerTest, PicturesCarryCachingHeaders) {
  httplib::Client client = Client();
  const auto first = client.Get("/pictures/04011422.PNG");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get_header_value("Last-Modified"), "Fri, 25 Dec 2026 14:06:26 GMT");
  const std::string etag = first->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());
  // The tag from the first answer is sent back. A match gives 304 without a body, which saves
  // sending the picture again.
  const auto again = client.Get("/pictures/04011422.PNG", {{"If-None-Match", etag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  // The date equals Last-Modified exactly, and equal counts as not modified. HTTP dates have whole
  // seconds, so this is what a browser sends back.
  const auto since = client.Get("/pictures/04011422.PNG", {{"If-Modified-Since", "Fri, 25 Dec 2026 14:06:26 GMT"}});
  ASSERT_TRUE(since);
  EXPECT_EQ(since->status, 304);
  const auto download = client.Get("/pictures/04011422.PNG?download=1");
  ASSERT_TRUE(download);
  // The filename* form carries its character set and percent-encoding, so names beyond ASCII can
  // be given in it too.
  EXPECT_EQ(download->get_header_value("Content-Disposition"), "attachment; filename*=UTF-8''04011422.PNG");

  const auto thumbnail = client.Get("/thumbnails/04011422.PNG");
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->status, 200);
  EXPECT_EQ(thumbnail->get_header_value("Content-Type"), "image/png");
  // Thumbnails are tagged and revalidated like the pictures.
  const std::string tag = thumbnail->get_header_value("ETag");
  const auto cached = client.Get("/thumbnails/04011422.PNG", {{"If-None-Match", tag}});
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->status, 304);
  EXPECT_TRUE(fs::is_regular_file(fs::path(dir.Dir()) / ".lumis-thumbnails" / "04011422.PNG.png"));
}

TEST_F(WebServerTest, ApiListsTheRecordsAndTheStatus) {
  httplib::Client client = Client();
  const auto res = client.Get("/api/pictures");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  // The list is compared as a whole, so the link, the hidden file and the one in sub must all be
  // missing from it.
  EXPECT_EQ(nlohmann::json::parse(res->body), nlohmann::json::parse(R"([{"file": "04011422.PNG",
      "station": "Hamburg", "quality": 80, "url": "/pictures/04011422.PNG",
      "thumbnail_url": "/thumbnails/04011422.PNG"}])"));
  const auto status = client.Get("/api/status");
  ASSERT_TRUE(status);
  const nlohmann::json s = nlohmann::json::parse(status->body);
  // The server was started with no LivePicture: the state is serving, nothing is being received
  // and there are no rows.
  EXPECT_EQ(s["state"], "serving");
  EXPECT_EQ(s["receiving"], false);
  EXPECT_EQ(s["rows"], 0);
}

TEST_F(WebServerTest, TheScheduleIsOnThePageAndInTheStatus) {
  // The fixture's server is already running, and the schedule is given before Start, so another
  // one is needed.
  server.reset();
  // Every minute of the day a broadcast: one is always next.
  std::string schedule;
  for (int m = 0; m < 24 * 60; m += 1) {
    char line[64];
    // Minute 605, for example, gives "1005  8682.0  120/576  NMF  Chart 605". The longest line has
    // 39 characters and fits the buffer.
    std::snprintf(line, sizeof line, "%02d%02d  8682.0  120/576  NMF  Chart %d\n", m / 60, m % 60, m);
    schedule += line;
  }
  testing::WriteText(fs::path(outside.Dir()) / "nmf.txt", schedule);
  server = std::make_unique<WebServer>(dir.Dir(), nullptr);
  server->ShowSchedule(fs::path(outside.Dir()) / "nmf.txt", station::SlotTimes{0, 1});
  std::string error;
  ASSERT_TRUE(server->Start({"127.0.0.1", 0}, error)) << error;
  const auto status = Client().Get("/api/status");
  ASSERT_TRUE(status);
  const nlohmann::json s = nlohmann::json::parse(status->body);
  ASSERT_EQ(s["schedule"].size(), 6u);
  // next is the first entry of the schedule given again, not something worked out separately.
  EXPECT_EQ(s["next"], s["schedule"][0]);
  EXPECT_EQ(s["next"]["station"], "NMF");
  // The server goes by the real clock here. With a broadcast in every minute the next is at most
  // 60 s away, whenever the test runs.
  EXPECT_LE(s["next"]["in_seconds"].get<int>(), 60);
  const auto page = Client().Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("Next broadcasts"), std::string::npos);
  // The chart's number depends on the time of day, so the text is compared up to it.
  EXPECT_NE(page->body.find("<b>NMF</b> Chart "), std::string::npos);
}

// The links and thumbnails stand in the HTML itself, so the page shows its pictures without the
// script. The script and the style sheet come from this server too.
TEST_F(WebServerTest, TheGalleryIsPlainHtmlWithEveryPicture) {
  httplib::Client client = Client();
  const auto res = client.Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(res->body.find("href=\"/pictures/04011422.PNG\""), std::string::npos);
  EXPECT_NE(res->body.find("src=\"/thumbnails/04011422.PNG\""), std::string::npos);
  EXPECT_NE(res->body.find("Hamburg"), std::string::npos);
  // Nothing is fetched from elsewhere.
  EXPECT_EQ(res->body.find("http://"), std::string::npos);
  EXPECT_EQ(res->body.find("https://"), std::string::npos);
  EXPECT_EQ(client.Get("/lumis.js")->status, 200);
  EXPECT_EQ(client.Get("/lumis.css")->status, 200);
}

TEST_F(WebServerTest, RecordTextIsEscapedInThePage) {
  // The record is replaced after the server started, and the page must show the new text, so
  // records are read when they are asked for.
  testing::WriteText(fs::path(dir.Dir()) / "04011422.json", R"({"station": "<script>alert(1)</script>", "chart": "a\"b"})");
  const auto res = Client().Get("/");
  ASSERT_TRUE(res);
  // The search includes "alert", so a script element of the page's own does not count as a
  // failure.
  EXPECT_EQ(res->body.find("<script>alert"), std::string::npos);
  EXPECT_NE(res->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // A quote matters as much as a bracket: inside an attribute it would end the value.
  EXPECT_NE(res->body.find("a&quot;b"), std::string::npos);
}

// A client that takes nothing of the event stream: its receive buffer is
// small and its reader never returns until released.
struct StalledClient {
  // Returns only once the first piece of the stream has arrived, so the stream is known to be open
  // and its place taken when the test goes on. The server has to grant the stream, or this waits.
  explicit StalledClient(int port) : client("127.0.0.1", port) {
    // The option is set through httplib's hook, before the connection is made, so the small buffer
    // holds from the start.
    client.set_socket_options([](int sock) {
      int small = 4096;
      ::setsockopt(sock, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    });
    client.set_read_timeout(60, 0);
    thread = std::thread([this] {
      // The receiver blocks in its first call and then returns false, which ends the request. It
      // is therefore called once, as it must be: setting the promise a second time would throw.
      client.Get("/api/events", [this](const char*, std::size_t) {
        connected.set_value();
        release.get_future().wait();
        return false;
      });
    });
    connected.get_future().wait();
  }
  // The release has to come before the join, because the thread is waiting for it inside the
  // receiver.
  ~StalledClient() {
    release.set_value();
    thread.join();
  }
  httplib::Client client;
  std::promise<void> connected, release;
  std::thread thread;
};

// Rows and Stage run on the test's own thread. If either waited for the stalled client, the loop
// would not end, since that client is released only when the test is over.
TEST_F(WebServerTest, AStalledClientNeverHoldsUpTheReception) {
  server.reset();
  Start(&live);
  StalledClient stalled(server->Port());
  // Picture after picture of full rows, far more than the stalled
  // client's socket holds, published as a reception would.
  class Rows final : public ReceivedRows {
   public:
    std::uint32_t Count() const override { return count; }
    // Gives each row a single level from 0 to 15: row 1 is all 7, row 3 is 21 % 16 = 5.
    void Read(std::uint32_t row, Row& levels) const override { levels.fill(static_cast<std::uint8_t>(row * 7 % 16)); }
    const Palette& Colours() const override { return palette; }
    std::uint32_t count = 0;
    Palette palette = GreyRampPalette();
  } rows;
  for (int picture = 0; picture < 20; ++picture) {
    live.Stage(ReceptionStage::Waiting);
    // The count grows by one with each call, as it would while rows come in, and the last call
    // reports 790.
    for (rows.count = 1; rows.count <= 790; ++rows.count) live.Rows(rows);
    live.Stage(ReceptionStage::Stopped);
  }
  // The server still answers others meanwhile.
  const auto status = Client().Get("/api/status");
  ASSERT_TRUE(status);
  const nlohmann::json s = nlohmann::json::parse(status->body);
  EXPECT_EQ(s["state"], "stopped");
  EXPECT_EQ(s["rows"], 790);
  // True even after the stop, where the server without a LivePicture reported false.
  EXPECT_EQ(s["receiving"], true);
}

TEST_F(WebServerTest, TheStatusTellsTheSoundCardsLevel) {
  // An input of which only Level tells anything; the rest is there because the interface asks for
  // it.
  class Card final : public edges::AudioInput {
   public:
    bool AudioArrives() override { return true; }
    void Tune(const edges::SquarerTuning&) override {}
    void Discriminate(const std::optional<edges::DiscriminatorTuning>&) override {}
    void Clean(edges::AudioCleaner*) override {}
    edges::ToneEnergies PlainTones() const override { return {}; }
    std::optional<edges::AudioLevel> Level() const override {
      edges::AudioLevel level;
      level.RmsDbfs = -23.5;
      return level;
    }
  } card;
  server.reset();
  server = std::make_unique<WebServer>(dir.Dir(), &live);
  server->ShowLevel(card);
  std::string error;
  ASSERT_TRUE(server->Start({"127.0.0.1", 0}, error)) << error;
  const auto status = Client().Get("/api/status");
  ASSERT_TRUE(status);
  // Exact comparison works because -23.5 has an exact binary form and survives the way through
  // JSON text.
  EXPECT_EQ(nlohmann::json::parse(status->body)["level_db"], -23.5);
  server.reset();  // before the card goes
}

TEST_F(WebServerTest, LiveStreamsAreBounded) {
  server.reset();
  WebLimits limits;
  limits.Streams = 2;
  Start(&live, limits);
  // Both constructors return with their stream open, so the limit of two is reached before the
  // third client asks. That one is refused at once with 503 and not left waiting.
  StalledClient a(server->Port()), b(server->Port());
  const auto third = Client().Get("/api/events");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->status, 503);
  // The pages still have threads.
  const auto page = Client().Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
}

TEST_F(WebServerTest, TheStreamTellsOfRowsAndNewPictures) {
  server.reset();
  WebLimits limits;
  // With no pause between looks at the folder, the new picture is noticed without delay.
  limits.FolderPoll = std::chrono::seconds(0);
  Start(&live, limits);
  class OneRow final : public ReceivedRows {
   public:
    std::uint32_t Count() const override { return 1; }
    void Read(std::uint32_t, Row& levels) const override {
      for (std::size_t x = 0; x < levels.size(); ++x) levels[x] = static_cast<std::uint8_t>(x % 16);
    }
    const Palette& Colours() const override { return palette; }
    Palette palette = GreyRampPalette();
  } row;
  // The stage and the row are published before any client is there. The stream has to tell a
  // newcomer what already happened, or the rows event awaited below would not come.
  live.Stage(ReceptionStage::Waiting);
  live.Rows(row);
  std::string seen;
  bool added = false;
  httplib::Client client = Client();
  client.Get("/api/events", [&](const char* data, std::size_t size) {
    // The text is collected, because an event may be split between two calls and the searches need
    // it whole.
    seen.append(data, size);
    // The picture is written from inside the receiver, once the stream is running and has sent its
    // rows, so it is new to this stream. The flag keeps later calls from writing it again.
    if (!added && seen.find("event: rows") != std::string::npos) {
      added = true;
      testing::WriteGreyPngFixture(fs::path(dir.Dir()) / "new.png", 8, 8,
                                   [](std::uint32_t, std::uint32_t) { return std::uint8_t{0}; });
    }
    // Returning false ends the request as soon as the picture has been announced.
    return seen.find("event: picture") == std::string::npos;
  });
  EXPECT_NE(seen.find("event: status"), std::string::npos);
  // The row's levels 0, 1, ..., 15, 0, ... packed two a byte: 01 23 45 ...
  // in base64 (Python's base64 of bytes.fromhex("0123456789abcdef" * 40)).
  EXPECT_NE(seen.find("[0,\"ASNFZ4mrze8BI0Vn"), std::string::npos);
  EXPECT_NE(seen.find("\"file\":\"new.png\""), std::string::npos);
}

}  // namespace
}  // namespace lumis::web
