// Encoding and decoding a full 640 x 790 picture in each format, and giflib
// on the same pictures for comparison (pixels per second as items/s).
#include <benchmark/benchmark.h>

#include "support/Pictures.h"
#include "support/ReferenceLibraries.h"
#include "support/TempDir.h"

namespace lumis {
namespace {

// The values travel through Arg() and come back as state.range(0), which PictureOf and Label
// compare with Chart.
enum Kind { Chart, Satellite };

// Both pictures are built on the first call, whichever kind is asked for, and then live until the
// program ends. The returned reference therefore stays valid, and later calls cost only the
// choice.
const testing::Picture& PictureOf(int kind) {
  static const testing::Picture chart = testing::ChartPicture(790);
  static const testing::Picture satellite = testing::NoisyPicture(790);
  return kind == Chart ? chart : satellite;
}

// One directory serves all the benchmarks, so their file names must differ wherever contents must
// not mix.
const testing::TempDir& Dir() {
  static const testing::TempDir dir;
  return dir;
}

// Call it after the timing loop, when state.iterations() holds the final count.
void Label(benchmark::State& state) {
  state.SetLabel(state.range(0) == Chart ? "chart" : "satellite");
  // One iteration handles 640 x 790 = 505,600 pixels. The product starts from the 64-bit iteration
  // count, so long runs don't overflow an int.
  state.SetItemsProcessed(state.iterations() * 640 * 790);
}

// The test palette has 6-bit levels, while giflib takes 8-bit ones. Adding the top bits again at
// the bottom reaches the full range: 63 gives 252 + 3 = 255, 32 gives 128 + 2 = 130.
std::vector<std::uint8_t> Colours8() {
  std::vector<std::uint8_t> c;
  for (std::uint8_t v : testing::TestPalette()) c.push_back(static_cast<std::uint8_t>(v * 4 + v * 4 / 64));
  return c;
}

// Each pass saves over the same path, so the figure covers the whole save and not the compression
// alone.
void BM_FigEncode(benchmark::State& state) {
  const std::string path = Dir().File("bench.fig");
  for (auto _ : state) benchmark::DoNotOptimize(testing::SavePictureFile(FormatFig, path, PictureOf(state.range(0)), testing::TestPalette()));
  Label(state);
}

void BM_FigDecode(benchmark::State& state) {
  const std::string path = Dir().File("bench.fig");
  // Saved before the loop, so it isn't timed, and decoding works even when a filter leaves the
  // encoding benchmark out.
  testing::SavePictureFile(FormatFig, path, PictureOf(state.range(0)), testing::TestPalette());
  for (auto _ : state) benchmark::DoNotOptimize(testing::LoadPictureFile(FormatFig, path));
  Label(state);
}

void BM_TifEncode(benchmark::State& state) {
  const std::string path = Dir().File("bench.tif");
  for (auto _ : state) benchmark::DoNotOptimize(testing::SavePictureFile(FormatTif, path, PictureOf(state.range(0))));
  Label(state);
}

void BM_TifDecode(benchmark::State& state) {
  const std::string path = Dir().File("bench.tif");
  testing::SavePictureFile(FormatTif, path, PictureOf(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(testing::LoadPictureFile(FormatTif, path));
  Label(state);
}

void BM_GifEncode(benchmark::State& state) {
  const std::string path = Dir().File("bench.gif");
  for (auto _ : state) benchmark::DoNotOptimize(testing::SavePictureFile(FormatGif, path, PictureOf(state.range(0)), testing::TestPalette()));
  Label(state);
}

void BM_GifDecode(benchmark::State& state) {
  const std::string path = Dir().File("bench.gif");
  testing::SavePictureFile(FormatGif, path, PictureOf(state.range(0)), testing::TestPalette());
  for (auto _ : state) benchmark::DoNotOptimize(testing::LoadPictureFile(FormatGif, path));
  Label(state);
}

void BM_GiflibEncode(benchmark::State& state) {
  const std::string path = Dir().File("giflib.gif");
  // Converted once outside the loop, to keep the palette work out of giflib's time.
  const auto colours = Colours8();
  for (auto _ : state) benchmark::DoNotOptimize(testing::GiflibEncode(path, PictureOf(state.range(0)), colours));
  Label(state);
}

void BM_GiflibDecode(benchmark::State& state) {
  // The same file as ours decodes, so both decoders see the same stream.
  const std::string path = Dir().File("giflib-input.gif");
  testing::SavePictureFile(FormatGif, path, PictureOf(state.range(0)), testing::TestPalette());
  for (auto _ : state) benchmark::DoNotOptimize(testing::GiflibDecode(path));
  Label(state);
}

// Each line registers two runs, one per picture. Our GIF runs stand next to giflib's, so the
// report shows them together.
BENCHMARK(BM_FigEncode)->Arg(Chart)->Arg(Satellite);
BENCHMARK(BM_FigDecode)->Arg(Chart)->Arg(Satellite);
BENCHMARK(BM_TifEncode)->Arg(Chart)->Arg(Satellite);
BENCHMARK(BM_TifDecode)->Arg(Chart)->Arg(Satellite);
BENCHMARK(BM_GifEncode)->Arg(Chart)->Arg(Satellite);
BENCHMARK(BM_GiflibEncode)->Arg(Chart)->Arg(Satellite);
BENCHMARK(BM_GifDecode)->Arg(Chart)->Arg(Satellite);
BENCHMARK(BM_GiflibDecode)->Arg(Chart)->Arg(Satellite);

}  // namespace
}  // namespace lumis
