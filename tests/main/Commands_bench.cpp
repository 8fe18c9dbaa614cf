// Whole processes against their yardsticks, as a user starts them: `lumis
// convert` GIF to GIF against giftool and TIF to TIF against tiffcp (from
// giflib-tools and libtiff-tools), and the start of `lumis --version`
// against a minimal C++ program built and linked the same way (unpacked,
// and packed by `lumis pack` as lumis is). Each pair is run in turns, the
// median of each kept; printed as counters (ms, and ours over theirs).
// The unpacked start comes with the dynamic loader's own figures for one
// run (LD_DEBUG=files,statistics): the libraries it loaded and the
// relocations it made, against symbols and relative ones.
// Every picture lumis writes is flushed to the disk before it is renamed
// into place (the atomic save); the tools it is measured against do not.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace lumis {
namespace {

constexpr int Runs = 40;

// One run of a shell command line: its wall time in ms, or a negative
// number when it failed.
double RunMs(const std::string& command) {
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::string Lumis() { return "'" + (std::filesystem::path(LUMIS_BINARY).parent_path() / "lumis").string() + "'"; }
std::string Unpacked() { return std::string("'") + LUMIS_BINARY + "'"; }

const testing::TempDir& Files() {
  static const testing::TempDir dir;
  static const bool made = [] {
    const std::string wav = dir.File("chart.wav");
    return std::system((Lumis() + " generate --test-chart '" + wav + "' >/dev/null && " + Lumis() + " decode '" + wav +
                        "' '" + dir.File("chart.gif") + "' >/dev/null && " + Lumis() + " convert '" +
                        dir.File("chart.gif") + "' '" + dir.File("chart.tif") + "' >/dev/null && " + Lumis() +
                        " pack '" + LUMIS_MINIMAL_PROGRAM + "' '" +
                        (std::filesystem::path(LUMIS_BINARY).parent_path() / "lumis-loader").string() + "' '" +
                        dir.File("minimal-packed") + "' >/dev/null")
                           .c_str()) == 0;
  }();
  (void)made;
  return dir;
}

// The two in turns, so that a machine busy with something else weighs on
// both alike; the shell's own start (exec keeps it to one process) is in
// both sides of the ratio.
void Compare(benchmark::State& state, const std::string& ours, const std::string& theirs) {
  std::vector<double> mine, yardstick;
  for (auto _ : state) {
    for (int i = 0; i < Runs; ++i) {
      mine.push_back(RunMs("exec " + ours));
      yardstick.push_back(RunMs("exec " + theirs));
    }
  }
  if (*std::min_element(mine.begin(), mine.end()) < 0 || *std::min_element(yardstick.begin(), yardstick.end()) < 0) {
    state.SkipWithError(("failed: " + ours + " or " + theirs).c_str());
    return;
  }
  state.counters["lumis_ms"] = Median(mine);
  state.counters["yardstick_ms"] = Median(yardstick);
  state.counters["ratio"] = Median(mine) / Median(yardstick);
}

void BM_ConvertGifAgainstGiftool(benchmark::State& state) {
  const testing::TempDir& d = Files();
  Compare(state, Lumis() + " convert '" + d.File("chart.gif") + "' '" + d.File("out.gif") + "'",
          "giftool <'" + d.File("chart.gif") + "' >'" + d.File("giftool.gif") + "'");
}
BENCHMARK(BM_ConvertGifAgainstGiftool)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConvertTifAgainstTiffcp(benchmark::State& state) {
  const testing::TempDir& d = Files();
  Compare(state, Lumis() + " convert '" + d.File("chart.tif") + "' '" + d.File("out.tif") + "'",
          "tiffcp '" + d.File("chart.tif") + "' '" + d.File("tiffcp.tif") + "'");
}
BENCHMARK(BM_ConvertTifAgainstTiffcp)->Iterations(1)->Unit(benchmark::kMillisecond);

struct LoaderFigures {
  double Libraries = 0;
  double Relocations = 0;
  double RelativeRelocations = 0;
};

// The number after `label` on the loader's statistics line that holds it.
double FigureAfter(const std::string& line, const std::string& label) {
  const std::size_t at = line.find(label);
  return at == std::string::npos ? -1 : std::stod(line.substr(at + label.size()));
}

// What the dynamic loader says of one run of the command line.
LoaderFigures LoaderSays(const std::string& command) {
  const std::string record = Files().File("loader.txt");
  LoaderFigures figures;
  if (std::system(("LD_DEBUG=files,statistics LD_DEBUG_OUTPUT='" + record + "' " + command).c_str()) != 0)
    return figures;
  // One file a process, named RECORD.PID; the shell's own exec keeps it one.
  for (const auto& entry : std::filesystem::directory_iterator(Files().Dir())) {
    if (entry.path().filename().string().rfind("loader.txt.", 0) != 0) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.find("file=") != std::string::npos && line.find("needed by") != std::string::npos)
        ++figures.Libraries;
      else if (line.find(" final number of relocations:") != std::string::npos && line.find("cache") == std::string::npos)
        figures.Relocations += FigureAfter(line, "final number of relocations:");
      else if (line.find("number of relative relocations:") != std::string::npos)
        figures.RelativeRelocations += FigureAfter(line, "number of relative relocations:");
    }
    std::filesystem::remove(entry.path());
  }
  return figures;
}

void BM_VersionAgainstMinimalProgram(benchmark::State& state) {
  const bool packed = state.range(0) != 0;
  state.SetLabel(packed ? "packed, both" : "unpacked, both");
  const std::string lumis = packed ? Lumis() : Unpacked();
  Compare(state, lumis + " --version >/dev/null",
          "'" + (packed ? Files().File("minimal-packed") : std::string(LUMIS_MINIMAL_PROGRAM)) + "' >/dev/null");
  if (!packed) {
    const LoaderFigures figures = LoaderSays(Unpacked() + " --version >/dev/null");
    state.counters["libraries"] = figures.Libraries;
    state.counters["relocations"] = figures.Relocations;
    state.counters["relative_relocs"] = figures.RelativeRelocations;
  }
}
BENCHMARK(BM_VersionAgainstMinimalProgram)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumis
