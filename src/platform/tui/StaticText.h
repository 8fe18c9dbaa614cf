// Fixed text in a dialog. A character 13 starts a new line; a character 3
// at the start of a line centres that line. Long lines wrap at blanks.
#pragma once

#include <string>
#include <vector>

#include "platform/tui/View.h"

namespace lumis::tui {

inline constexpr char LineBreak = 13;
inline constexpr char CentreMark = 3;

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  void Draw(Canvas& canvas) override;

  // The lines as shown in a given width: (text, centred).
  static std::vector<std::pair<std::string, bool>> Layout(const std::string& text, int width);

 private:
  std::string text_;
};

// The text for a control, with its hot key between tildes; it focuses its
// control when clicked or when its hot key is pressed.
class Label : public View {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;

 private:
  void FocusLink(Event& ev);
  std::string text_;
  View* link_;
  char hot_;
};

}  // namespace lumis::tui
