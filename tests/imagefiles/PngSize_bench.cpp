// PNG sizes against optipng -o2 (the best of its trials) on three kinds of
// picture: a chart (long white runs, thin lines), a satellite-like picture
// (grain over smooth clouds) and a full-resolution grey picture as `lumis
// decode --full` writes it, of a clean recording and of one at 10 dB (where
// the noise makes other filters best). Printed as counters: our bytes, optipng's, and
// ours over optipng's (1.05 is 5 % larger).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Pictures.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

enum Kind { Chart, Satellite, FullResolution, NoisyFullResolution };

// The picture's PNG as the program writes it; false when it cannot.
bool WriteOurs(int kind, const testing::TempDir& dir, const std::string& png) {
  if (kind == FullResolution || kind == NoisyFullResolution) {
    const std::string wav = dir.File("chart.wav");
    const std::string lumis = std::string("'") + LUMIS_BINARY + "'";  // the program as linked
    const std::string noise = kind == NoisyFullResolution ? " --snr 10" : "";
    return std::system((lumis + " generate --test-chart" + noise + " '" + wav + "' >/dev/null 2>&1 && " + lumis +
                        " decode --full '" + wav + "' '" + png + "' >/dev/null 2>&1")
                           .c_str()) == 0;
  }
  const testing::Picture picture = kind == Chart ? testing::ChartPicture(790) : testing::NoisyPicture(790);
  return testing::SavePictureFile(FormatPng, png, picture, testing::TestPalette()) == ResultOk;
}

void BM_PngSizeAgainstOptipng(benchmark::State& state) {
  static const char* const names[] = {"chart", "satellite", "full resolution", "full resolution, 10 dB"};
  const int kind = static_cast<int>(state.range(0));
  state.SetLabel(names[kind]);
  const testing::TempDir dir;
  const std::string ours = dir.File("ours.png"), theirs = dir.File("optipng.png");
  for (auto _ : state) {
    if (!WriteOurs(kind, dir, ours) ||
        std::system(("optipng -quiet -o2 -force -out '" + theirs + "' '" + ours + "'").c_str()) != 0) {
      state.SkipWithError("cannot write the picture or run optipng -o2 (package optipng)");
      return;
    }
  }
  const auto ourBytes = static_cast<double>(std::filesystem::file_size(ours));
  const auto theirBytes = static_cast<double>(std::filesystem::file_size(theirs));
  state.counters["bytes"] = ourBytes;
  state.counters["optipng_bytes"] = theirBytes;
  state.counters["vs_optipng"] = ourBytes / theirBytes;
}
BENCHMARK(BM_PngSizeAgainstOptipng)
    ->Arg(Chart)
    ->Arg(Satellite)
    ->Arg(FullResolution)
    ->Arg(NoisyFullResolution)
    ->Iterations(1);

}  // namespace
}  // namespace lumis
