// What a reception shows to whoever watches it as it goes (the web view's
// live picture): where it stands, and the picture so far. The watch is
// called on the receiving thread, between lines, so it must never wait.
#pragma once

#include <array>
#include <cstdint>

#include "core/Palette.h"
#include "display/GraphicsLayer.h"
#include "imagefiles/PlainPicture.h"
#include "receiver/ReceivedLine.h"

namespace lumis {

enum class ReceptionStage : std::uint8_t {
  Waiting,    // for the start tone (or, without one, for the first line)
  Phasing,    // for the phasing pulse
  Receiving,  // lines are coming
  Stopped,    // the picture has ended
};

// The picture so far as rows of the store's 640 columns, levels 0..15, in
// the order they came.
class ReceivedRows {
 public:
  using Row = std::array<std::uint8_t, 640>;
  virtual std::uint32_t Count() const = 0;
  virtual void Read(std::uint32_t row, Row& levels) const = 0;
  virtual const Palette& Colours() const = 0;

 protected:
  ~ReceivedRows() = default;
};

class ReceptionWatch {
 public:
  virtual void Stage(ReceptionStage stage) = 0;
  // How far the signal's tones lay from the levels received with (hertz,
  // + higher), once the phasing lines told it.
  virtual void Tuning(double hz) = 0;
  // After every line. Besides the new rows, the last row seen before may
  // have changed (lines merged into one row, lines taken back).
  virtual void Rows(const ReceivedRows& rows) = 0;

 protected:
  ~ReceptionWatch() = default;
};

// The rows of the picture store as the capture draws them (upward or
// downward from the first), or of a full-resolution picture, narrowed.
class CaptureRows final : public ReceivedRows {
 public:
  CaptureRows(GraphicsLayer& layer, const LineDrawState& line, const PlainPicture* full);
  std::uint32_t Count() const override;
  void Read(std::uint32_t row, Row& levels) const override;
  const Palette& Colours() const override;

 private:
  GraphicsLayer& layer_;
  const LineDrawState& line_;
  const PlainPicture* full_;
};

}  // namespace lumis
