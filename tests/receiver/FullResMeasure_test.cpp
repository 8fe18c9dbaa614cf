// EXPERIMENT: frequency estimators at 1809 columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/edges/AudioReader.h"
#include "platform/edges/Discriminator.h"
#include "platform/edges/RecordingSource.h"
#include "platform/vga/Font8x8.h"
#include "receiver/FaxGenerator.h"
#include "receiver/ReceiverSampling.h"

namespace lumis {
namespace {

// Compares how closely discriminators with different cutoffs and tap counts recover a fax picture
// at 1809 elements a line. A chart of test bands becomes audio, the audio becomes one frequency
// per element slot, and scoring turns those frequencies back into grey levels to set against the
// chart. The errors are printed for reading, with no limit set on them. Chart, slots and scoring
// share W, so element x of row r lies r * W + x slots after the picture's start.
constexpr std::uint32_t W = 1809;

GreyPicture Chart() {
  GreyPicture p;
  p.Width = W;
  p.Height = 128;
  const char* text = "LUMIS FULL RESOLUTION 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz ";
  const std::size_t len = std::strlen(text);
  for (std::uint32_t r = 0; r < p.Height; ++r) {
    const std::uint32_t band = r / 16, row = r % 16;
    for (std::uint32_t x = 0; x < W; ++x) {
      int g = 255;
      switch (band) {
        // x * 16 / W runs from 0 to 15, and 15 * 17 = 255, so the steps span the full range.
        case 0: g = 17 * static_cast<int>(x * 16 / W); break;
        case 1: g = static_cast<int>(x * 256 / W); break;
        case 2: g = x % 16 == 8 ? 0 : 255; break;
        case 3: g = x % 16 == 8 ? 255 : 0; break;
        case 4: case 7: {
          // Glyphs fill rows 4 to 11; the margin rows take the background, white in band 4 and
          // black in band 7.
          if (row < 4 || row >= 12) { g = band == 4 ? 255 : 0; break; }
          const char c = text[(x / 8) % len];
          const bool ink = (vga::Font8x8[static_cast<std::size_t>(static_cast<unsigned char>(c)) * 8 + row - 4] & (0x80u >> (x % 8))) != 0;
          // Band 7 flips the comparison, giving white ink on black.
          g = (ink == (band == 4)) ? 0 : 255;
          break;
        }
        // Each 120-element block has its own line spacing, 2 to 9 elements, then the spacings
        // repeat. At x = 250 the block is 2, the spacing 4, and 10 % 4 = 2 leaves white.
        case 5: g = x % 120 % (x / 120 % 8 + 2) == 0 ? 0 : 255; break;
        case 6: g = 255 - 17 * static_cast<int>(x * 16 / W); break;
      }
      p.Grey.push_back(static_cast<float>(g) / 255.0f);
    }
  }
  return p;
}

std::vector<float> Audio(const FaxSignal& s, const GreyPicture& p) {
  std::vector<float> a;
  GenerateFax(s, p, [&](const float* x, std::size_t n) { a.insert(a.end(), x, x + n); return true; });
  return a;
}

class MemoryReader final : public edges::AudioReader {
 public:
  MemoryReader(std::vector<float> a, int rate) : a_(std::move(a)), rate_(rate) {}
  bool Open() override { return true; }
  int Rate() const override { return rate_; }
  std::ptrdiff_t Read(float* mono, std::size_t frames) override {
    if (at_ >= a_.size()) return Ended;
    const std::size_t n = std::min(frames, a_.size() - at_);
    std::copy_n(a_.begin() + static_cast<std::ptrdiff_t>(at_), n, mono);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
 private:
  std::vector<float> a_;
  int rate_;
  std::size_t at_ = 0;
};

// Frequencies outside the band clamp to 0 or 255; 1900 Hz between 1500 and 2300 gives 127.5,
// rounded to 128. Black and white must differ.
int Level(double hz, double black, double white) {
  return static_cast<int>(std::lround(std::clamp((hz - black) / (white - black), 0.0, 1.0) * 255.0));
}

// Mean abs error per band, best shift.
void Score(const char* name, const std::vector<double>& hz, double startSample, const GreyPicture& p, double black, double white) {
  double best = 1e9; int bestShift = 0;
  std::vector<double> bands;
  // Trying whole-element shifts keeps an estimator's constant delay from counting as picture
  // error.
  for (int shift = -4; shift <= 6; ++shift) {
    double sum = 0; long n = 0;
    std::vector<double> bs(8, 0);
    // The outer rows are left out because a shifted index there could reach signal outside the
    // picture.
    for (std::uint32_t r = 1; r + 1 < p.Height; ++r) {
      for (std::uint32_t x = 0; x < W; ++x) {
        const auto k = static_cast<std::size_t>(std::lround(startSample + r * W + x + shift));
        if (k >= hz.size()) continue;
        const double e = std::abs(Level(hz[k], black, white) - std::lround(p.Grey[r * W + x] * 255));
        sum += e; ++n; bs[r / 16] += e;
      }
    }
    if (sum / n < best) { best = sum / n; bestShift = shift; bands = bs; }
  }
  std::printf("%-28s MAE %6.2f (shift %d) bands:", name, best, bestShift);
  for (double b : bands) std::printf(" %6.1f", b / (14 * W + (b == bands[0] || b == bands[7] ? 0 : 2 * W)) );
  std::printf("\n");
}

TEST(FullResMeasure, Estimators) {
  const GreyPicture chart = Chart();
  for (double lpm : {120.0, 60.0}) {
    for (double snr : {double{INFINITY}, 20.0, 10.0}) {
      FaxSignal s;
      s.LinesPerMinute = lpm; s.SnrDb = snr; s.StartSeconds = 1; s.PhasingLines = 2; s.StopSeconds = 1; s.TailSeconds = 0;
      const std::vector<float> audio = Audio(s, chart);
      const double fs = lpm / 60.0 * W;
      // Index in hz of the chart's first element: at 120 lpm, (1 + 2 * 0.5) * 3618 = 7236.
      const double start = (s.StartSeconds + s.PhasingLines * 60.0 / lpm) * fs;
      std::printf("--- %g lpm, SNR %g\n", lpm, snr);
      // Edge path.
      for (std::uint8_t half : std::vector<std::uint8_t>{}) {
        ReceiverSampling sampling;
        auto src = std::make_unique<edges::RecordingSource>(std::make_unique<MemoryReader>(audio, 11025), edges::Pacing::Fast);
        ASSERT_TRUE(src->Open());
        sampling.SetSource(std::move(src));
        sampling.StartSampling(1193180, lpm, half, 1, 1, W - 1, 479);
        std::vector<double> hz;
        while (!sampling.InputEnded()) hz.push_back(sampling.NextSample() / (1190000.0 / 1193180.0));
        Score(half ? "edges half periods" : "edges whole periods", hz, start, chart, 1500, 2300);
      }
      // Discriminator, integrated over slots.
      for (double cut : {1500.0, 1700.0, 2000.0}) for (int taps : {25, 33, 49}) {
        edges::DiscriminatorTuning t; t.ElementHz = fs; t.CutoffHz = cut; t.Taps = taps;
        edges::Discriminator d(11025, t);
        std::vector<double> hz;
        // About 3.05 frames at 120 lpm and 6.09 at 60, so slot ends usually fall inside a frame.
        const double framesPerSlot = 11025.0 / fs;
        double acc = 0; double slotEnd = framesPerSlot;
        d.Feed(audio.data(), audio.size(), [&](double frame, float cycles) {
          // the advance covers (frame-1, frame]
          double from = frame - 1;
          // An advance that crosses a slot end is split in proportion to time; the rest carries
          // into the next slot.
          while (frame > slotEnd) {
            const double part = (slotEnd - from) / (frame - from);
            acc += cycles * part; cycles -= static_cast<float>(cycles * part); from = slotEnd;
            // Cycles per frame times the frame rate gives Hz: 0.6357 cycles over 3.0473 frames is
            // about 2300 Hz. The audio must therefore be at 11025 frames a second.
            hz.push_back(acc / framesPerSlot * 11025.0);
            acc = 0; slotEnd += framesPerSlot;
          }
          acc += cycles;
        });
        char name[64]; std::snprintf(name, sizeof name, "discr cut %g taps %d", cut, taps);
        Score(name, hz, start, chart, 1500, 2300);
      }
    }
  }
}

}  // namespace
}  // namespace lumis
