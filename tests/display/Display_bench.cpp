// Speed of the display: composing a frame against a plain copy of the same
// frame, and the direct row writes of capture and loading.
#include <benchmark/benchmark.h>

#include <cstring>

#include "support/DisplayRig.h"
#include "platform/vga/ScanOut.h"

namespace lumis {
namespace {

using testing::DisplayRig;

// The rig is built on the first call and then shared by the four benchmarks. It is never deleted,
// so rows and a view origin set by one benchmark are still there for the next.
DisplayRig& Rig() {
  static DisplayRig* rig = [] {
    auto* r = new DisplayRig();
    r->layer.EnterGraphics();
    LineRecord row;
    for (std::uint16_t y = 0; y < 800; ++y) {
      for (std::size_t x = 0; x < 640; ++x) row.Pixels[x] = static_cast<std::uint8_t>((x + y) % 16);
      r->layer.WriteImageRow(0, y, row);
    }
    r->layer.ResetPlaneRegisters();
    r->layer.SetSplitLine(r->display.SplitLine);
    return r;
  }();
  return *rig;
}

// The argument is the view's x: 0 unpanned, 3 panned.
void ComposeFrame(benchmark::State& state) {
  DisplayRig& rig = Rig();
  rig.layer.SetViewOrigin(static_cast<std::uint16_t>(state.range(0)), 10);
  vga::Frame frame;
  for (auto _ : state) {
    vga::Compose(rig.machine.Vga, frame);
    benchmark::DoNotOptimize(frame.Pixels.data());
  }
}
BENCHMARK(ComposeFrame)->Arg(0)->Arg(3);

void CopyFrame(benchmark::State& state) {
  vga::Frame from, to;
  vga::Compose(Rig().machine.Vga, from);
  // The target gets its full size before timing starts: memcpy needs the room, and the loop then
  // times the copy alone.
  to.Resize(from.Width, from.Height);
  for (auto _ : state) {
    std::memcpy(to.Pixels.data(), from.Pixels.data(), from.Pixels.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.Pixels.data());
    // Makes the compiler treat the copied pixels as read, so that it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CopyFrame);

void WriteImageRow640(benchmark::State& state) {
  DisplayRig& rig = Rig();
  LineRecord row;
  for (std::size_t x = 0; x < 640; ++x) row.Pixels[x] = static_cast<std::uint8_t>(x % 16);
  std::uint16_t y = 10;
  for (auto _ : state) {
    rig.layer.WriteImageRow(0, y, row);
    // Rows run from 10 to 799 and start again at 10, which keeps y inside the 800 rows the rig
    // filled.
    y = static_cast<std::uint16_t>(y == 799 ? 10 : y + 1);
  }
}
BENCHMARK(WriteImageRow640);

void BlendRow640(benchmark::State& state) {
  DisplayRig& rig = Rig();
  std::uint16_t y = 10;
  for (auto _ : state) {
    // One iteration is 640 calls, a whole row, so its time can be set against one iteration of
    // WriteImageRow640.
    for (std::uint16_t x = 0; x < 640; ++x) benchmark::DoNotOptimize(rig.layer.BlendImagePixel(x, y, 7));
    y = static_cast<std::uint16_t>(y == 799 ? 10 : y + 1);
  }
}
BENCHMARK(BlendRow640);

}  // namespace
}  // namespace lumis
