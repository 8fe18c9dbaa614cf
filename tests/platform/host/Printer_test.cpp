/*
 * Follows hard copies from a target text through PrinterChannel to a file, a pipe, a device or the
 * lp command. A job starts with Probe, which sends or holds back one line feed to find out whether
 * the printer is ready; Put then adds the bytes, and EndJob returns zero on success. CancelJob
 * drops a spooler job instead. Failures are read in two places, the channel's Problem text and the
 * lines it writes to the report stream. The spooler tests put a script named lp first on PATH and
 * inspect what it received.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/PrinterChannel.h"
#include "platform/host/PrinterTarget.h"
#include "support/TempDir.h"

namespace lumis::host {
namespace {

using lumis::testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// For texts that must parse; a failure is recorded with the parser's own message, and the test
// carries on.
PrinterTarget Target(const std::string& text) {
  PrinterTarget target;
  std::string error;
  EXPECT_TRUE(ParsePrinterTarget(text, target, error)) << error;
  return target;
}

// One hard copy's bytes after the probe; the output status at the end.
std::uint16_t PrintJob(PrinterChannel& printer, const Bytes& bytes) {
  // Put's outcome isn't looked at here, so an error during the job has to show in what EndJob
  // returns.
  for (const std::uint8_t b : bytes) printer.Put(b);
  return printer.EndJob();
}

Bytes Pattern(std::size_t n) {
  Bytes bytes(n);
  // Gives 1, 8, 15 and so on, wrapping at 256. As 7 is odd, any 256 bytes in a row hold every
  // value once, so control bytes such as zero and line feed have to pass through unchanged too.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

// What a target should hold after one job: the probe's line feed, then the job's own bytes.
Bytes WithLineFeed(const Bytes& bytes) {
  Bytes all = {0x0A};
  all.insert(all.end(), bytes.begin(), bytes.end());
  return all;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the channel said, as it would on the terminal.
class Report {
 public:
  Report() : file_(std::tmpfile()) {}
  ~Report() { std::fclose(file_); }
  std::FILE* File() { return file_; }
  std::string Text() {
    // Going back to the start is also what the C library requires between writing to a stream and
    // reading from it.
    std::rewind(file_);
    std::string text;
    // An int, so that EOF stays distinct from a byte of 0xFF.
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

TEST(PrinterTarget, NamesTheSpoolerAPathOrNothing) {
  PrinterTarget t;
  std::string error;
  ASSERT_TRUE(ParsePrinterTarget("", t, error));
  EXPECT_EQ(t.What, PrinterTarget::Kind::Automatic);
  ASSERT_TRUE(ParsePrinterTarget("lp", t, error));
  EXPECT_EQ(t.What, PrinterTarget::Kind::Spooler);
  EXPECT_EQ(t.Queue, "");
  ASSERT_TRUE(ParsePrinterTarget("lp:Epson_LX", t, error));
  EXPECT_EQ(t.What, PrinterTarget::Kind::Spooler);
  EXPECT_EQ(t.Queue, "Epson_LX");
  // Only "lp" alone or followed by a colon means the spooler; "./lp" and "lpt1" merely resemble it
  // and stay paths.
  for (const char* path : {"/dev/usb/lp0", "out.prn", "./lp", "lpt1"}) {
    ASSERT_TRUE(ParsePrinterTarget(path, t, error));
    EXPECT_EQ(t.What, PrinterTarget::Kind::Path);
    EXPECT_EQ(t.Path, path);
  }
  EXPECT_FALSE(ParsePrinterTarget("lp:", t, error));
  EXPECT_NE(error.find("names no queue"), std::string::npos);
}

TEST(PrinterChannel, AFileTargetIsCreatedAtStartAndReceivesEachHardCopyAppended) {
  TempDir dir;
  const std::string out = dir.File("out.prn");
  PrinterChannel printer;
  // A null report stream is accepted; problems can still be read from Problem.
  printer.Open(Target(out), nullptr);
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(std::filesystem::file_size(out), 0u);

  const Bytes first = Pattern(10000), second = Pattern(3);
  ASSERT_TRUE(printer.Probe());
  EXPECT_EQ(PrintJob(printer, first), 0);
  ASSERT_TRUE(printer.Probe());
  EXPECT_EQ(PrintJob(printer, second), 0);
  // Both jobs one after the other: 1 + 10000 + 1 + 3 = 10005 bytes, which shows that the second
  // didn't truncate the first.
  Bytes expected = WithLineFeed(first);
  const Bytes more = WithLineFeed(second);
  expected.insert(expected.end(), more.begin(), more.end());
  EXPECT_EQ(dir.Read("out.prn"), expected);

  // Removed between two hard copies: the next one is under the name again.
  std::filesystem::remove(out);
  ASSERT_TRUE(printer.Probe());
  EXPECT_EQ(PrintJob(printer, second), 0);
  EXPECT_EQ(dir.Read("out.prn"), more);
  EXPECT_TRUE(printer.Problem().empty());
}

TEST(PrinterChannel, APipeWithoutAReaderIsNotReadyWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.File("printer.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Report report;
  PrinterChannel printer;
  printer.Open(Target(fifo), report.File());
  EXPECT_FALSE(printer.Probe());
  EXPECT_EQ(report.Text(), "lumis: printer not ready: " + fifo + ": nothing is reading the pipe\n");
}

TEST(PrinterChannel, AReaderThatGoesAwayEndsPrintingAndTheProgramGoesOn) {
  TempDir dir;
  const std::string fifo = dir.File("printer.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened without blocking, because a plain open for reading would wait for a writer that doesn't
  // exist yet. With a reader in place the probe can succeed.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Report report;
  PrinterChannel printer;
  printer.Open(Target(fifo), report.File());
  ASSERT_TRUE(printer.Probe());
  char lineFeed = 0;
  // The line feed is already in the pipe before any job byte was put, so Probe really writes to
  // the target.
  ASSERT_EQ(::read(reader, &lineFeed, 1), 1);
  EXPECT_EQ(lineFeed, '\n');
  ::close(reader);

  // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. Getting
  // past this line shows that the loss arrives as an error status instead.
  EXPECT_NE(PrintJob(printer, Pattern(5000)), 0);
  EXPECT_NE(printer.Problem().find("Broken pipe"), std::string::npos) << printer.Problem();
  // Searching backwards from position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(report.Text().rfind("lumis: printing stopped: " + fifo + ": ", 0), 0u) << report.Text();
  // Nothing is reading any more: the next hard copy finds it not ready.
  EXPECT_FALSE(printer.Probe());
}

TEST(PrinterChannel, ADeviceThatCannotBeOpenedOrTakesNothingIsNotReady) {
  struct Case {
    const char* Device;
    const char* Says;
  } cases[] = {
      {"/dev/lumis-no-such-printer", "/dev/lumis-no-such-printer: No such file or directory"},
      {"/dev/full", "/dev/full: No space left on device (the line feed that starts a hard copy was not taken)"},
  };
  for (const Case& c : cases) {
    Report report;
    PrinterChannel printer;
    printer.Open(Target(c.Device), report.File());
    EXPECT_FALSE(printer.Probe()) << c.Device;
    EXPECT_EQ(printer.Problem(), c.Says);
    EXPECT_EQ(report.Text(), std::string("lumis: printer not ready: ") + c.Says + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists("/dev/lumis-no-such-printer")) << "a device name is never created";
}

TEST(PrinterChannel, NoPrinterChosenOrFoundIsNotReady) {
  PrinterChannel never;
  // Probing before Open is allowed and simply finds no printer.
  EXPECT_FALSE(never.Probe());
  EXPECT_EQ(never.Problem(), "no printer was chosen");

  for (const char* device : AutomaticPrinterDevices) {
    // A real printer device would change the result, and the probe would send it a line feed.
    if (std::filesystem::exists(device)) GTEST_SKIP() << device << " exists here";
  }
  PrinterChannel automatic;
  automatic.Open(Target(""), nullptr);
  EXPECT_FALSE(automatic.Probe());
  EXPECT_EQ(automatic.Problem(),
            "no printer found (/dev/usb/lp0: No such file or directory; /dev/lp0: No such file or directory); "
            "name one with --printer");
}

// A stand-in spooler first on PATH: it keeps its arguments and its input
// and ends with LP_EXIT.
class SpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Kept for TearDown, and also appended to the new PATH because the script itself needs dirname
    // and cat.
    oldPath_ = path != nullptr ? path : "";
    std::filesystem::create_directory(dir_.File("bin"));
    // The script writes its arguments one per line, which keeps a space inside an argument apart
    // from a boundary between two. It stores everything beside itself, so the tests find it under
    // bin.
    std::ofstream(dir_.File("bin/lp")) << "#!/bin/sh\n"
                                          "d=$(dirname \"$0\")\n"
                                          "printf '%s\\n' \"$@\" > \"$d/args\"\n"
                                          "cat > \"$d/job\"\n"
                                          "exit ${LP_EXIT:-0}\n";
    // Without the execute permission the search along PATH would not run it.
    std::filesystem::permissions(dir_.File("bin/lp"), std::filesystem::perms::owner_all);
    ::setenv("PATH", (dir_.File("bin") + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    ::unsetenv("LP_EXIT");
  }
  std::string Args() { return ReadText(dir_.File("bin/args")); }
  TempDir dir_;

 private:
  std::string oldPath_;
};

TEST_F(SpoolerTest, EachHardCopyIsOneRawJob) {
  PrinterChannel printer;
  printer.Open(Target("lp"), nullptr);
  const Bytes bytes = Pattern(9000);
  ASSERT_TRUE(printer.Probe());
  // For the spooler, a successful probe hands over nothing yet; the line feed arrives later as the
  // first byte of the job.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("bin/job"))) << "handed over when it ends";
  EXPECT_EQ(PrintJob(printer, bytes), 0) << printer.Problem();
  EXPECT_EQ(Args(), "-o\nraw\n");
  EXPECT_EQ(dir_.Read("bin/job"), WithLineFeed(bytes));
}

TEST_F(SpoolerTest, AQueueIsPassedAsOneArgumentWithoutAShell) {
  PrinterChannel printer;
  // The queue name holds a space and a second command. If a shell saw it, the file shell-ran would
  // appear.
  printer.Open(Target("lp:dot matrix;touch " + dir_.File("shell-ran")), nullptr);
  ASSERT_TRUE(printer.Probe());
  EXPECT_EQ(PrintJob(printer, {1, 2, 3}), 0) << printer.Problem();
  EXPECT_EQ(Args(), "-o\nraw\n-d\ndot matrix;touch " + dir_.File("shell-ran") + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("shell-ran")));
}

TEST_F(SpoolerTest, ACancelledHardCopyQueuesNothing) {
  PrinterChannel printer;
  printer.Open(Target("lp"), nullptr);
  ASSERT_TRUE(printer.Probe());
  printer.CancelJob();
  // The script writes this file on each run, so its absence means lp was not started at all.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("bin/args")));
}

TEST_F(SpoolerTest, ASpoolerThatFailsIsAnOutputError) {
  ::setenv("LP_EXIT", "3", 1);
  Report report;
  PrinterChannel printer;
  printer.Open(Target("lp"), report.File());
  // The probe still succeeds, since the exit status is known only after the job has been handed
  // over.
  ASSERT_TRUE(printer.Probe());
  EXPECT_NE(PrintJob(printer, {1}), 0);
  EXPECT_NE(report.Text().find("ended with exit status 3"), std::string::npos) << report.Text();
}

TEST_F(SpoolerTest, NoSpoolerOnPathIsNotReady) {
  ::setenv("PATH", dir_.File("nothing-here").c_str(), 1);
  PrinterChannel printer;
  printer.Open(Target("lp:queue"), nullptr);
  // The missing command is noticed here, before any bytes of a hard copy are produced.
  EXPECT_FALSE(printer.Probe());
  EXPECT_EQ(printer.Problem(), "the print spooler's command lp was not found on PATH");
}

}  // namespace
}  // namespace lumis::host
