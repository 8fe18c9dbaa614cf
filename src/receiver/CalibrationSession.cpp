/*
 * Draws a live frequency trace, one dot per sample, and lets keys move the black and white levels
 * against it. Begin must come first: it saves the keyboard flags, chooses the scale and limits the
 * caller's levels. Pass then alternates between sweeping and acting on a key until an ending key
 * or a closed input stops it, and Finish hands back the result. The level rows, the sweep column
 * and the dot memory are shared state, so a sweep broken off by a key resumes where it stopped.
 */
#include <algorithm>
#include <cstdio>

#include "core/UpperCaseKey.h"
#include "receiver/CalibrationScreen.h"

namespace lumis {

CalibrationSession::CalibrationSession(ReceiverSampling& sampling, GraphicsLayer& layer, frontend::Console& console)
    : layer_(layer),
      console_(console),
      sampling_(sampling),
      layout_(CalibrationLayoutFor(sampling.MaxY())),
      // The sweep has a column memory of 1024 words.
      maxX_(std::min<std::uint16_t>(layer.MaxX(), 1023)),
      watch_(sampling, console) {}

CalibrationSession::~CalibrationSession() {
  if (flagsSaved_) layer_.SetKeyboardFlags(savedFlags_);
}

void CalibrationSession::ClearScreen() {
  layer_.ClearArea(0, 0, maxX_, sampling_.MaxY());
}

void CalibrationSession::DrawKeyBar() { layer_.DrawStatusBar(0, layout_.CalibrationBarRow, CalibrationMenuText); }

void CalibrationSession::HorizontalLine(std::uint16_t row, std::uint8_t colour) {
  layer_.DrawLine(0, row, maxX_, row, colour);
}

void CalibrationSession::Begin(std::uint16_t& white, std::uint16_t& black) {
  // The keypad's 7, 1, 9 and 3 must give digits.
  savedFlags_ = layer_.KeyboardFlags();
  // Set before Num Lock changes, so the destructor restores the flags even if a later step leaves
  // by an exception.
  flagsSaved_ = true;
  layer_.NumLockOn();
  ColumnMemory.fill(0);
  Key = 0;
  ClearScreen();
  DrawKeyBar();
  // The estimate only chooses the scale.
  MeasureLevels(sampling_, Black, White);
  // With a measured white of 2300 the scale is 2500 over 800: a caller's white of 2600 becomes
  // 2500, and a black of 2700 drops to 800, since cutting both to the top would make them equal.
  Scale = ChooseScale(White);
  if (white > Scale.Top) white = Scale.Top;
  if (black > Scale.Top) black = Scale.Floor;
  Black = black;
  White = white;
  Column = 0;
  DrawLevelLines();
}

void CalibrationSession::AutoLevels() {
  MeasureLevels(sampling_, Black, White);
  Scale = ChooseScale(White);
  // Wide estimates are pulled in by 200 Hz at each end: 1500 and 2300 become 1700 and 2100. A
  // difference of 400 or less is kept, as the same step could make the levels meet or cross.
  if (static_cast<std::uint16_t>(White - Black) > 400) {
    Black = static_cast<std::uint16_t>(Black + 200);
    White = static_cast<std::uint16_t>(White - 200);
  }
}

void CalibrationSession::ShowLevels() {
  char text[32];
  std::snprintf(text, sizeof text, "F.Black%5u F.White%5u", unsigned{Black}, unsigned{White});
  layer_.ClearArea(0, layout_.LevelTextRow, 200, layout_.LevelTextRow + 7);
  layer_.DrawText(0, layout_.LevelTextRow, text);  // in the colour last drawn with
}

void CalibrationSession::DrawLevelLines() {
  BlackRow = RowOf(Black);
  HorizontalLine(BlackRow, LevelColour);
  WhiteRow = RowOf(White);
  HorizontalLine(WhiteRow, LevelColour);
  layer_.SetDrawColour(MarkerColour);
  if (sampling_.ResolutionMarkerHz() < Scale.Top) {
    MarkerRow = RowOf(sampling_.ResolutionMarkerHz());
    HorizontalLine(MarkerRow, MarkerColour);
  } else {
    // Row 0 lies above the plot, which starts at row 5, so it stands for no marker.
    MarkerRow = 0;
  }
  ShowLevels();
}

void CalibrationSession::EraseLevelLine(std::uint16_t row) { HorizontalLine(row, MarkerRow == row ? MarkerColour : 0); }

void CalibrationSession::RedrawBlack() {
  BlackRow = RowOf(Black);
  HorizontalLine(BlackRow, LevelColour);
  ShowLevels();
}

void CalibrationSession::RedrawWhite() {
  WhiteRow = RowOf(White);
  HorizontalLine(WhiteRow, LevelColour);
  ShowLevels();
}

void CalibrationSession::Sweep() {
  const auto onLine = [this](std::uint16_t row) { return row == BlackRow || row == WhiteRow || row == MarkerRow; };
  // Keeps dots below the top of the plot: on the 2500 Hz scale anything above 2400 is drawn at
  // 2400.
  const auto highest = static_cast<std::uint16_t>(Scale.Top - 100);
  while (Column <= maxX_ && !watch_.CharWaiting()) {
    std::uint16_t f = sampling_.NextSample();
    if (sampling_.InputEnded()) return;
    if (f > highest) f = highest;
    std::uint16_t& last = ColumnMemory[Column];
    // Erases the previous sweep's dot in this column, but skips rows holding a line, which would
    // otherwise get holes.
    if (!onLine(last)) layer_.PutImagePixel(Column, last, 0);
    const std::uint16_t row = RowOf(f);
    if (!onLine(row)) {
      layer_.PutImagePixel(Column, row, TraceColour);
      last = row;
    } else {
      // Never drawn onto a line; the next erase goes where no line is.
      last = layout_.PlotTop;
    }
    ++Column;
  }
}

void CalibrationSession::ActOnKey() {
  switch (Key) {
    case 'A':
      AutoLevels();
      ClearScreen();
      DrawKeyBar();
      DrawLevelLines();
      break;
    case '7':
      EraseLevelLine(BlackRow);
      Black = static_cast<std::uint16_t>(Black + 50);
      // Black 1980 under white 2000 would step to 2030, so it becomes 1970. Landing exactly on
      // white is allowed, and Finish reports that case.
      if (Black > White) Black = static_cast<std::uint16_t>(White - 30);
      RedrawBlack();
      break;
    case '1':
      EraseLevelLine(BlackRow);
      // On the floor of 800, black 851 still steps to 801, while 850 stays.
      if (Black > Scale.Floor + 50) Black = static_cast<std::uint16_t>(Black - 50);
      RedrawBlack();
      break;
    case '9':
      EraseLevelLine(WhiteRow);
      if (White < Scale.Top - 50) White = static_cast<std::uint16_t>(White + 50);
      RedrawWhite();
      break;
    case '3':
      EraseLevelLine(WhiteRow);
      White = static_cast<std::uint16_t>(White - 50);
      if (White < Black) White = static_cast<std::uint16_t>(Black + 30);
      RedrawWhite();
      break;
    case ' ':
      // The trace slips 50 columns against the lines.
      for (int i = 0; i < 50 && !sampling_.InputEnded(); ++i) sampling_.NextSample();
      break;
    default: break;
  }
}

bool CalibrationSession::Pass() {
  layer_.NumLockOn();
  console_.Pump();
  Sweep();
  if (watch_.Abandoned() || console_.Closed()) {
    Key = KeyCode::Esc;  // left while the signal had stopped, or the window closed
    return false;
  }
  // When a recording has ended there is no trace, but the keys still work.
  if (watch_.CharWaiting() || sampling_.InputEnded()) {
    Key = UpperCaseKey(watch_.ReadKeyCode());
    ActOnKey();
  } else {
    Column = 0;
  }
  // Key keeps its value through passes without a press; an old one cannot end the screen, because
  // an ending key does so in the pass that read it.
  return Key != KeyCode::Enter && Key != KeyCode::Esc && Key != KeyCode::F4;
}

std::uint8_t CalibrationSession::Finish(std::uint16_t& white, std::uint16_t& black, std::uint16_t& range) {
  if (Key != KeyCode::Esc) {
    const auto r = static_cast<std::uint16_t>(White - Black);
    // Replaces F4 as well as Enter, so equal levels never lead on to a capture, though they are
    // still handed back.
    if (r == 0) Key = CalibrationLevelsEqual;
    black = Black;
    white = White;
    range = r;
    sampling_.SetLevels(Black, White);
  }
  layer_.SetKeyboardFlags(savedFlags_);
  flagsSaved_ = false;
  ClearScreen();
  layer_.ResetPlaneRegisters();
  // The rest of the sweep, so the next screen starts at a line start.
  for (std::uint32_t x = Column; x <= maxX_ + 1u && !sampling_.InputEnded(); ++x) sampling_.NextSample();
  return Key;
}

std::uint8_t CalibrationScreen(ReceiverSampling& sampling, GraphicsLayer& layer, frontend::Console& console,
                               std::uint16_t& white, std::uint16_t& black, std::uint16_t& range) {
  CalibrationSession session(sampling, layer, console);
  session.Begin(white, black);
  while (session.Pass()) {
  }
  return session.Finish(white, black, range);
}

}  // namespace lumis
