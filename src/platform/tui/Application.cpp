/*
 * Runs the text-mode desktop: it builds the screen's main parts, feeds events to them and repaints
 * when something has changed. GetEvent is where the loop waits, and each round there runs the idle
 * hook, shows what has changed and then polls the terminal. Drawing goes into screen_ and reaches
 * the terminal through Flush, which dirty_ and suspended_ hold back. modal_ is a stack with the
 * application at its bottom, and its top decides what closing the window means and whose focus
 * chain owns the cursor.
 */
#include "platform/tui/Application.h"

#include <algorithm>

#include "platform/tui/Colours.h"
#include "platform/tui/MenuBar.h"
#include "platform/tui/StatusLine.h"

namespace lumis::tui {

void Desktop::DrawBackground(Canvas& canvas) {
  canvas.Fill(Extent(), colour::DesktopPattern, colour::Desktop);
}

Application::Application(Terminal& terminal)
    : Group(Rect(0, 0, TextScreen::Columns, TextScreen::Rows)), terminal_(terminal) {
  // Being modal and first on the stack makes the application the ModalView whenever nothing else
  // runs modally.
  SetState(SfModal, true);
  modal_.push_back(this);
}

Application::~Application() {
  // The children go while the application is still whole.
  while (!Children().empty()) Destroy(*Children().back());
}

void Application::InitScreen() {
  const Rect all = Extent();
  // B edges are exclusive, so a 25-row extent gives the desktop rows 1 to 23 and leaves rows 0 and
  // 24 to the bars. A hook that returns null leaves its part out and its pointer null.
  if (auto d = InitDesktop(Rect(all.A.X, all.A.Y + 1, all.B.X, all.B.Y - 1))) desktop_ = Insert(std::move(d));
  if (auto s = InitStatusLine(Rect(all.A.X, all.B.Y - 1, all.B.X, all.B.Y))) statusLine_ = Insert(std::move(s));
  if (auto m = InitMenuBar(Rect(all.A.X, all.A.Y, all.B.X, all.A.Y + 1))) menuBar_ = Insert(std::move(m));
  if (desktop_ != nullptr) SetCurrent(desktop_);
}

std::unique_ptr<Desktop> Application::InitDesktop(const Rect& bounds) {
  auto d = std::make_unique<Desktop>(bounds);
  d->SetOptions(OfSelectable, true);
  return d;
}

std::unique_ptr<MenuBar> Application::InitMenuBar(const Rect&) { return nullptr; }
std::unique_ptr<StatusLine> Application::InitStatusLine(const Rect&) { return nullptr; }

void Application::PopModal(View& view) {
  // Searching by address lets a view leave from the middle of the stack, and a view that is not on
  // it changes nothing.
  auto it = std::find(modal_.begin(), modal_.end(), &view);
  if (it != modal_.end()) modal_.erase(it);
}

bool Application::ReadInput(Event& ev) {
  TerminalInput in;
  if (!terminal_.Poll(in)) return false;
  ev = Event{};
  switch (in.What) {
    case TerminalInput::Kind::Key:
      ev.What = EventKind::KeyDown;
      ev.Key = in.Key;
      break;
    case TerminalInput::Kind::MouseDown:
    case TerminalInput::Kind::MouseUp:
    case TerminalInput::Kind::MouseMove:
      ev.What = in.What == TerminalInput::Kind::MouseDown ? EventKind::MouseDown
                : in.What == TerminalInput::Kind::MouseUp ? EventKind::MouseUp
                                                          : EventKind::MouseMove;
      ev.Mouse = in.Mouse;
      ev.Double = in.Double;
      break;
    case TerminalInput::Kind::Close:
      // A closed window ends whatever runs modally, then the program.
      ev = Event::CommandOf(ModalView() == this ? CmQuit : CmCancel);
      break;
  }
  return true;
}

void Application::GetEvent(Event& ev) {
  // Events that views put (a pressed button, a countdown that the idle hook
  // ran out) come before input.
  while (pending_.empty()) {
    Idle();
    Flush();
    // Idle may just have put an event; without this test, input polled below would overtake it.
    if (!pending_.empty()) break;
    if (ReadInput(ev)) {
      // The status line turns its keys into commands, and takes clicks on
      // itself, whichever view runs modally.
      if (statusLine_ != nullptr &&
          (ev.What == EventKind::KeyDown || (ev.What == EventKind::MouseDown && statusLine_->ContainsMouse(ev))))
        statusLine_->HandleEvent(ev);
      return;
    }
    terminal_.WaitForInput();
  }
  ev = pending_.front();
  pending_.pop_front();
}

void Application::PutEvent(const Event& ev) { pending_.push_back(ev); }

void Application::HandleEvent(Event& ev) {
  // The group goes first, so only a command that no view has cleared is answered below.
  Group::HandleEvent(ev);
  if (ev.What != EventKind::Command) return;
  if (ev.Command == CmQuit) {
    EndModal(CmQuit);
    ClearEvent(ev);
  } else if (ev.Command == CmMenu && menuBar_ != nullptr) {
    ClearEvent(ev);
    menuBar_->Activate(nullptr);
  }
}

void Application::Idle() {
  if (statusLine_ != nullptr) statusLine_->Update();
}

void Application::Paint() {
  screen_.Clear(0x07);
  Canvas canvas(screen_, {0, 0}, Extent());
  Draw(canvas);
  // The cursor belongs to the end of the focus chain.
  View* v = ModalView();
  // Follows Current() down through nested groups until it meets a plain view or a group without a
  // current child.
  while (auto* g = dynamic_cast<Group*>(v)) {
    if (g->Current() == nullptr) break;
    v = g->Current();
  }
  if (v != nullptr && v->HasState(SfCursorVisible) && v->Focused()) {
    const Point p = v->ScreenOrigin() + v->Cursor();
    screen_.SetCursor(p.X, p.Y, v->ScreenBounds().Contains(p));
  } else {
    screen_.SetCursor(screen_.CursorX(), screen_.CursorY(), false);
  }
  dirty_ = false;
}

const TextScreen& Application::Screen() {
  if (dirty_) Paint();
  return screen_;
}

void Application::Flush() {
  if (suspended_) return;
  if (dirty_) {
    Paint();
    terminal_.Present(screen_);
  }
}

void Application::Redraw() {
  // Marked dirty even if no view has changed, because other work may have drawn over the terminal.
  dirty_ = true;
  Flush();
}

void Application::Resume() {
  // This must precede Redraw, since Flush returns at once while suspended_ is set.
  suspended_ = false;
  Redraw();
}

}  // namespace lumis::tui
