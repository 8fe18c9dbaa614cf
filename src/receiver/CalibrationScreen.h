// Setting the black and white levels on a live trace of the received
// frequency: one dot per sample, one sweep across the screen per line,
// with lines at the black level, the white level and the resolution
// marker. The keypad moves the levels, "A" estimates them, Enter keeps
// them, Esc leaves them, F4 keeps them and asks for a capture.
#pragma once

#include <array>
#include <cstdint>

#include "display/GraphicsLayer.h"
#include "platform/machine/Console.h"
#include "receiver/SampleWaitWatch.h"
#include "signal/ReceiverSampling.h"

namespace lumis {

// 0F1h is the plus-minus sign of code page 437.
inline constexpr const char* CalibrationMenuText =
    "Calib. Menu : ~Esc~ Abort, ~CR~ End, ~A~uto, ~7~,~1~ \xF1 Black, ~9~,~3~ \xF1 White, ~F4~ Capture.";

// The screen's result when it ended with the black level equal to the white.
inline constexpr std::uint8_t CalibrationLevelsEqual = 0xFF;

// Colours of the trace, the level lines and the marker line.
inline constexpr std::uint8_t TraceColour = 12, LevelColour = 15, MarkerColour = 9;

// Rows of the calibration screen, from the largest row it may draw on
// (the sampling's MaxY).
struct CalibrationLayout {
  std::uint16_t PlotTop = 5;
  std::uint16_t PlotBottom = 0;  // the row of 0 Hz
  std::uint16_t LevelTextRow = 0;
  std::uint16_t CalibrationBarRow = 0;
};
CalibrationLayout CalibrationLayoutFor(std::uint16_t maxY);

struct CalibrationScale {
  std::uint16_t Top = 5000;    // the frequency at the top of the plot
  std::uint16_t Floor = 1500;  // the black level goes no lower than 50 Hz above this
};

// The 5000 Hz scale for a white estimate above 2500 Hz, else the 2500 Hz one.
CalibrationScale ChooseScale(std::uint16_t white);

// The plot row of frequency f: PlotBottom is 0 Hz, the scale's top PlotTop.
std::uint16_t RowOfFrequency(std::uint16_t f, const CalibrationLayout& layout, std::uint16_t scaleTop);

// Estimates black and white from one line of samples: each estimate moves
// halfway towards every more extreme sample inside (800, 5000) Hz.
void MeasureLevels(ReceiverSampling& sampling, std::uint16_t& lo, std::uint16_t& hi);

// The screen, step by step (CalibrationScreen runs it whole). Requires
// running sampling and graphics mode with the view origin at 0. The state
// is open so a caller can look at it between passes.
class CalibrationSession {
 public:
  CalibrationSession(ReceiverSampling& sampling, GraphicsLayer& layer, frontend::Console& console);
  // Puts the keyboard flags back if Finish did not.
  ~CalibrationSession();
  CalibrationSession(const CalibrationSession&) = delete;
  CalibrationSession& operator=(const CalibrationSession&) = delete;

  // Num Lock on, the screen drawn, the scale chosen on the live signal and
  // the caller's levels limited to it (written back at once).
  void Begin(std::uint16_t& white, std::uint16_t& black);
  // One sweep and the key that stopped it; false once Enter, Esc or F4
  // ended the screen.
  bool Pass();
  // Hands the levels back (not after Esc), restores the keyboard flags and
  // the screen, completes the sweep; returns the key that ended it, or
  // 0FFh for equal levels.
  std::uint8_t Finish(std::uint16_t& white, std::uint16_t& black, std::uint16_t& range);

  void AutoLevels();
  void DrawLevelLines();
  void ShowLevels();
  std::uint16_t RowOf(std::uint16_t f) const { return RowOfFrequency(f, layout_, Scale.Top); }

  // The screen's own copies of the levels, the rows of their lines and of
  // the marker (0 for none), the sweep column and the row of the dot last
  // drawn in each column.
  std::uint16_t Black = 0, White = 0;
  std::uint16_t BlackRow = 0, WhiteRow = 0, MarkerRow = 0;
  std::uint16_t Column = 0;
  std::array<std::uint16_t, 1024> ColumnMemory{};
  CalibrationScale Scale;
  std::uint8_t Key = 0;

 private:
  void Sweep();
  void ActOnKey();
  void ClearScreen();
  void DrawKeyBar();
  void HorizontalLine(std::uint16_t row, std::uint8_t colour);
  // Erases a level line (the marker stays where it lies under it).
  void EraseLevelLine(std::uint16_t row);
  void RedrawBlack();
  void RedrawWhite();

  GraphicsLayer& layer_;
  frontend::Console& console_;
  ReceiverSampling& sampling_;
  CalibrationLayout layout_;
  std::uint16_t maxX_ = 639;
  std::uint8_t savedFlags_ = 0;
  bool flagsSaved_ = false;
  SampleWaitWatch watch_;
};

// Runs the screen on the caller's levels; the result is 13 (Enter), 27
// (Esc), 0BEh (F4) or 0FFh when it ended with equal levels.
std::uint8_t CalibrationScreen(ReceiverSampling& sampling, GraphicsLayer& layer, frontend::Console& console,
                               std::uint16_t& white, std::uint16_t& black, std::uint16_t& range);

}  // namespace lumis
