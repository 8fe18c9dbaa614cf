/*
 * Shows fixed text, broken into lines to fit its view, and labels that pass the focus to a linked
 * control. Layout does the breaking without touching a view; Draw only places its lines and stops
 * at the bottom edge. A label reads its hot key from its text once, when built, and compares later
 * keys with it.
 */
#include "platform/tui/StaticText.h"

#include <cctype>

#include "platform/tui/Colours.h"
#include "platform/tui/Group.h"

namespace lumis::tui {

std::vector<std::pair<std::string, bool>> StaticText::Layout(const std::string& text, int width) {
  std::vector<std::pair<std::string, bool>> lines;
  if (width <= 0) return lines;
  const std::size_t w = static_cast<std::size_t>(width);
  std::size_t at = 0;
  // The end itself is a valid start: empty text gives one empty line, and so does a break at the
  // very end.
  while (at <= text.size()) {
    std::size_t end = text.find(LineBreak, at);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(at, end - at);
    bool centred = false;
    if (!para.empty() && para[0] == CentreMark) {
      centred = true;
      para.erase(0, 1);
    }
    // Wrap at the last blank that fits, or hard at the width.
    do {
      std::size_t cut = para.size();
      if (cut > w) {
        // The search includes position w, so a word that just fits stays whole: "hello world" at
        // width 5 splits at blank 5. A blank at 0 is passed over, as cutting there would give an
        // empty line.
        const std::size_t blank = para.rfind(' ', w);
        cut = (blank == std::string::npos || blank == 0) ? w : blank;
      }
      lines.emplace_back(para.substr(0, cut), centred);
      para.erase(0, cut);
      while (!para.empty() && para[0] == ' ') para.erase(0, 1);
    } while (!para.empty());
    if (end == text.size()) break;
    at = end + 1;
  }
  return lines;
}

void StaticText::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', colour::Text);
  int y = 0;
  for (const auto& [line, centred] : Layout(text_, Width())) {
    if (y >= Height()) break;
    const int x = centred ? (Width() - static_cast<int>(line.size())) / 2 : 0;
    canvas.Text(x, y++, line, colour::Text);
  }
}

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link), hot_(HotKeyOf(text_)) {
  SetOptions(OfPostProcess, true);
}

void Label::Draw(Canvas& canvas) {
  const bool lit = link_ != nullptr && link_->Focused();
  const std::uint8_t a = lit ? colour::LabelFocused : colour::LabelNormal;
  canvas.Fill(Extent(), ' ', a);
  canvas.HotText(1, 0, text_, a, colour::LabelHot);
}

void Label::FocusLink(Event& ev) {
  if (link_ != nullptr) link_->Select();
  ClearEvent(ev);
}

void Label::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::MouseDown) {
    FocusLink(ev);
  } else if (ev.What == EventKind::KeyDown && hot_ != 0) {
    const bool alt = AltKeyLetter(ev.Key) == hot_;
    // The bare letter counts only in the post-process phase, after the focused view has had its
    // chance, so typing into an input line does not jump to another control. With Alt the phase
    // does not matter.
    const bool plain = Owner() != nullptr && Owner()->CurrentPhase() == Phase::PostProcess &&
                       ev.Char() != 0 && static_cast<char>(std::toupper(ev.Char())) == hot_;
    if (alt || plain) FocusLink(ev);
  }
}

}  // namespace lumis::tui
