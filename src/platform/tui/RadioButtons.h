// A cluster of radio buttons: one of them is on. Its data is the 16-bit
// index of that button; an index beyond the buttons marks none. The arrows
// move the cursor and turn on the button under it; the help context is the
// base number plus the index of the button with the cursor.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/View.h"

namespace lumis::tui {

class RadioButtons : public View {
 public:
  RadioButtons(const Rect& bounds, std::vector<std::string> items);

  std::uint16_t Value() const { return value_; }
  void SetValue(std::uint16_t value);
  int Count() const { return static_cast<int>(items_.size()); }

  std::uint16_t HelpContext() const override;
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;
  std::size_t DataSize() const override { return 2; }
  void GetData(std::span<std::uint8_t> data) const override;
  void SetData(std::span<const std::uint8_t> data) override;

 private:
  Point ItemAt(int i) const;
  int ColumnWidth() const;
  int ItemUnder(Point local) const;
  void MoveCursorTo(int item);

  std::vector<std::string> items_;
  std::uint16_t value_ = 0;
  int sel_ = 0;
};

}  // namespace lumis::tui
