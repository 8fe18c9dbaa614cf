/*
 * Draws a push button and turns clicks, keys and the default broadcast into its command. Each
 * trigger ends in Press, which queues the command through PutEvent with the button as its info, so
 * the command is handled later and not inside the button's own handler.
 */
#include "platform/tui/Button.h"

#include <cctype>

#include "platform/tui/Colours.h"
#include "platform/tui/Group.h"

namespace lumis::tui {

Button::Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags), hot_(HotKeyOf(title_)) {
  SetOptions(OfSelectable | OfPostProcess, true);
}

void Button::Press() {
  Event ev = Event::CommandOf(command_);
  ev.Info = this;
  PutEvent(ev);
}

void Button::Draw(Canvas& canvas) {
  const std::uint8_t face = Focused()    ? colour::ButtonFocused
                            : IsDefault() ? colour::ButtonDefault
                                          : colour::ButtonNormal;
  // A taller button gives its last column to the shadow. With a width of 10 the face has 9
  // columns, and "O~K~", shown as 2, starts at (9 - 2) / 2 = 3.
  const int faceWidth = Height() > 1 ? Width() - 1 : Width();
  canvas.Fill(Rect(0, 0, faceWidth, 1), ' ', face);
  const int x = (faceWidth - ShownLength(title_)) / 2;
  canvas.HotText(x, 0, title_, face, colour::ButtonHot);
  if (Height() > 1) {
    // A shadow below and to the right of the face.
    canvas.Put(Width() - 1, 0, 0xDC, colour::ButtonShadow);
    for (int i = 1; i < Width(); ++i) canvas.Put(i, 1, 0xDF, colour::ButtonShadow);
    canvas.Put(0, 1, ' ', colour::ButtonShadow);
  }
}

void Button::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  switch (ev.What) {
    case EventKind::MouseDown: {
      const Rect face(0, 0, Height() > 1 ? Width() - 1 : Width(), 1);
      if (!face.Contains(MakeLocal(ev.Mouse))) break;
      Event m;
      Point last = ev.Mouse;
      while (NextMouse(m)) last = m.Mouse;
      if (m.What == EventKind::MouseUp) last = m.Mouse;
      if (face.Contains(MakeLocal(last))) Press();
      ClearEvent(ev);
      break;
    }
    case EventKind::KeyDown: {
      const bool alt = hot_ != 0 && AltKeyLetter(ev.Key) == hot_;
      // Without Alt the letter counts only in the post-process phase, so that typing it into a
      // focused input line does not press the button.
      const bool plain = hot_ != 0 && Owner() != nullptr && Owner()->CurrentPhase() == Phase::PostProcess &&
                         ev.Char() != 0 && static_cast<char>(std::toupper(ev.Char())) == hot_;
      const bool own = Focused() && (ev.Key == Key::Space || IsEnter(ev.Key));
      if (alt || plain || own) {
        Press();
        ClearEvent(ev);
      }
      break;
    }
    case EventKind::Broadcast:
      if (ev.Command == CmDefault && IsDefault() && !HasState(SfDisabled)) {
        Press();
        ClearEvent(ev);
      }
      break;
    default:
      break;
  }
}

}  // namespace lumis::tui
