// Windows and dialogs: a group with a frame (title, close icon, moving by
// its top line), Tab order, and for dialogs the modal commands, Esc, Enter
// for the default button and the check before closing.
#pragma once

#include <string>

#include "platform/tui/Group.h"

namespace lumis::tui {

// Window flags.
inline constexpr std::uint8_t WfMove = 0x01;
inline constexpr std::uint8_t WfClose = 0x02;

class Window;

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds) : View(bounds) {}
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;

 private:
  Window* OwnerWindow() const;
  void Drag(Event& ev);
};

class Window : public Group {
 public:
  Window(const Rect& bounds, std::string title);

  const std::string& Title() const { return title_; }
  std::uint8_t Flags() const { return flags_; }
  void SetFlags(std::uint8_t flags);

  void HandleEvent(Event& ev) override;

 protected:
  void DrawBackground(Canvas& canvas) override;

 private:
  std::string title_;
  std::uint8_t flags_ = WfMove | WfClose;
};

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);

  void HandleEvent(Event& ev) override;
  bool Valid(Command command) override;
  // After an accepting end the input lines' texts go into their histories.
  Command Execute() override;
};

}  // namespace lumis::tui
