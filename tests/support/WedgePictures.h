// A test picture the receiver can be checked on whatever rows its lines
// land in (a 16-step grey wedge, the same in every row), its transmissions
// as recordings, and picture files read back for comparison.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"
#include "display/PictureTransfer.h"
#include "display/support/DisplayRig.h"
#include "platform/edges/RecordingWriter.h"
#include "support/ManualClock.h"
#include "transmitter/FaxGenerator.h"

namespace lumis::testing {

// Levels 0..15 across the row in 40-pixel steps (reversed: 15..0).
inline int WedgeLevel(int column, bool reversed) { return reversed ? 15 - column / 40 : column / 40; }

// Each step's grey on its level's frequency, the middle of the level.
inline GreyPicture Wedge(std::uint32_t rows, bool reversed = false) {
  GreyPicture p;
  p.Width = 640;
  p.Height = rows;
  for (std::uint32_t r = 0; r < rows; ++r)
    for (int c = 0; c < 640; ++c) p.Grey.push_back(static_cast<float>(WedgeLevel(c, reversed)) / 15.0f);
  return p;
}

// A whole transmission at 240 lines per minute: start tone, phasing,
// picture, stop tone, a little black.
inline FaxSignal WholeTransmission() {
  FaxSignal s;
  s.LinesPerMinute = 240;
  s.StartSeconds = 4;
  s.StopSeconds = 4;
  s.TailSeconds = 1;
  return s;
}

// Settings that receive a whole transmission as the desktop would: 240
// lines a minute, 1:1, left to right, top down, start and stop tone,
// phasing on black, and the test transmitter's levels.
inline void ReceiveWholeTransmissions(SettingsRecord& s) {
  s.SetLpmChoice(2);
  s.SetCompressionChoice(0);
  s.SetXAxisChoice(0);
  s.SetYAxisChoice(0);
  s.SetStartToneChoice(1);  // 300 Hz
  s.SetStopToneChoice(1);   // 450 Hz
  s.SetPhasingChoice(1);    // black pulses
  s.SetStoredBlackLevel(1500);
  s.SetStoredWhiteLevel(2300);
}

// HF radiofax as `lumis generate` sends it by default and as decode and
// receive expect it with no options, with a shorter start tone and tail.
inline FaxSignal HfSignal() {
  FaxSignal signal;
  signal.PhasingWhite = true;
  signal.StartSeconds = 3;
  signal.StopSeconds = 5;
  signal.TailSeconds = 1;
  return signal;
}

// The transmissions of the pictures one after another in one recording.
inline bool WriteRecording(const std::string& file, const FaxSignal& signal, const std::vector<GreyPicture>& pictures) {
  edges::RecordingWriter writer;
  if (!writer.Open(file, signal.SampleRate)) return false;
  for (const GreyPicture& p : pictures) {
    if (!GenerateFax(signal, p, [&](const float* s, std::size_t n) { return writer.Write(s, n); })) return false;
  }
  return writer.Close();
}

// A picture file loaded onto a fresh surface: its rows, as many as it has.
struct ReadBack {
  FileResult Result = 0;
  std::vector<std::vector<std::uint8_t>> Rows;
};
inline ReadBack ReadPicture(PictureFormat format, const std::string& path) {
  DisplayRig rig;
  rig.layer.EnterGraphics();
  ManualClock clock;
  PictureTransfer transfer(rig.layer, clock);
  host::DosFile file;
  Palette palette;
  ReadBack r;
  r.Result = transfer.Load(format, file, path, 0, palette);
  for (int y = 0; r.Result == ResultOk && y < rig.display.ImageLines; ++y) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < 640; ++x) row.push_back(rig.Pixel(x, 10 + y));
    r.Rows.push_back(row);
  }
  return r;
}

// Mean absolute difference from the wedge seen from column `shift` on,
// over the rows but the first two and the last three, where the stop tone
// is received until it is recognised (99 when there are none).
inline double WedgeError(const ReadBack& picture, bool reversed, int shift = 0) {
  double sum = 0;
  long n = 0;
  for (std::size_t y = 2; y + 3 < picture.Rows.size(); ++y) {
    for (int x = 0; x + shift < 640; ++x) {
      sum += std::abs(picture.Rows[y][static_cast<std::size_t>(x)] - WedgeLevel(x + shift, reversed));
      ++n;
    }
  }
  return n == 0 ? 99.0 : sum / static_cast<double>(n);
}

}  // namespace lumis::testing
