// A push button: its command goes to the modal view when it is clicked,
// when its hot key is pressed, or with Enter or Space while it is focused.
// The default button answers Enter anywhere in its dialog.
#pragma once

#include <string>

#include "platform/tui/View.h"

namespace lumis::tui {

inline constexpr std::uint8_t BfNormal = 0x00;
inline constexpr std::uint8_t BfDefault = 0x01;

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags);

  const std::string& Title() const { return title_; }
  bool IsDefault() const { return (flags_ & BfDefault) != 0; }
  void Press();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;

 private:
  std::string title_;
  Command command_;
  std::uint8_t flags_;
  char hot_;
};

}  // namespace lumis::tui
