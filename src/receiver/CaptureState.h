// Where one capture stands and what its waits found: one value, which the
// capture owns and sets afresh as a whole when it begins.
#pragma once

#include <cstdint>

#include "receiver/ReceivedLine.h"

namespace lumis {

// How a capture ended.
enum class CaptureResult : std::uint8_t {
  Ended,    // stop tone, full surface, or the recording ended
  Entered,  // ended with Enter
  Aborted,  // aborted with Esc (or the window closed)
};

struct CaptureState {
  // What the waits found: the start tone was heard (not skipped, nor the
  // input ended first); the black and white of the signal against the
  // working levels (hertz, + higher), measured on the phasing lines;
  // phasing fired, on how many pulses of the phasing lines the line start
  // was placed, and the clock error the sample period was corrected by
  // (measured, or given).
  bool StartToneHeard = false;
  double StartToneHz = 0.0;  // which tone it was
  // No start tone came, but lines that kept agreeing with each other at the
  // line rate (a batch reception): the picture began on them, unphased.
  bool Unannounced = false;
  // And their line start found from the picture's own rows (else the
  // lines begin where the wait's lines did).
  bool LineStartFound = false;
  bool TuningMeasured = false;
  double TuningHz = 0.0;
  bool Retuned = false;  // and the levels moved by it (the tuned values)
  bool Phased = false;
  // The phasing lines told the line rate, and the reception went on at it
  // (the capture's Rated).
  bool LineRateMeasured = false;
  int PhasingPulses = 0;
  bool SlantMeasured = false;
  double CorrectedPpm = 0.0;

  // The lines received since the picture began (again, after Redo), and
  // whether the stop tone ended it.
  std::uint32_t ReceivedLines = 0;
  bool StopToneEnded = false;

  // The view offset handed back to the caller: ImageLeft .. largest x + 1.
  std::int16_t PanOffset = 0;
  std::uint16_t ViewRow = 0;
  LineDrawState Line;
  bool MenuBarDrawn = false;
  bool F10Allowed = false;
  bool NewRow = true;
  bool Stop = false;
  CaptureResult Result = CaptureResult::Ended;
  // What the key hook leaves for the loop: the scan code of the last key
  // press and that one came.
  std::uint8_t KeyFlag = 0;
  std::uint8_t KeyScan = 0;
};

}  // namespace lumis
