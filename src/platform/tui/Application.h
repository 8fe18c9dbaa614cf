// The application: the whole screen as a group of the desktop, the menu bar
// and the status line; the event loop with its idle hook, the modal views,
// the out-of-memory hook and the history lists.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/tui/Group.h"
#include "platform/tui/HistoryList.h"
#include "platform/tui/Terminal.h"
#include "platform/tui/TextScreen.h"
#include "platform/tui/ViewRoot.h"

namespace lumis::tui {

class MenuBar;
class StatusLine;

// The background the windows lie on.
class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds) : Group(bounds) {}

 protected:
  void DrawBackground(Canvas& canvas) override;
};

class Application : public Group, public ViewRoot {
 public:
  explicit Application(Terminal& terminal);
  ~Application() override;

  // Builds the desktop, status line and menu bar through the creation hooks
  // below. Derived applications call it from their constructor, so that
  // their own hooks are the ones used.
  void InitScreen();

  Desktop& DesktopView() { return *desktop_; }
  MenuBar* Menu() { return menuBar_; }
  StatusLine* Status() { return statusLine_; }

  // Runs the event loop until the quit command ends it.
  void Run() { Execute(); }

  void GetEvent(Event& ev) override;
  void PutEvent(const Event& ev) override;
  void HandleEvent(Event& ev) override;
  // Called whenever the event queue is empty.
  virtual void Idle();
  // Called when a view cannot be built or checked whole for lack of memory.
  virtual void OutOfMemory() {}
  // Checks a newly built view: null or not valid for CmValid gives the
  // out-of-memory hook and null.
  template <class V>
  std::unique_ptr<V> ValidView(std::unique_ptr<V> view) {
    if (view == nullptr || !view->Valid(CmValid)) {
      OutOfMemory();
      return nullptr;
    }
    return view;
  }

  // The view now running modally (the application itself on the desktop).
  View* ModalView() const override { return modal_.empty() ? nullptr : modal_.back(); }
  void PushModal(View& view) override { modal_.push_back(&view); }
  void PopModal(View& view) override;

  // The screen, repainted when something changed.
  const TextScreen& Screen();
  void Invalidate() override { dirty_ = true; }
  // Repaints and shows the screen now (after work that left the desktop).
  void Redraw();
  // Hands the screen to other work (graphics, a child program) and takes it
  // back; the screen is not shown in between.
  void Suspend() { suspended_ = true; }
  void Resume();

  HistoryLists& Histories() override { return histories_; }

 protected:
  virtual std::unique_ptr<Desktop> InitDesktop(const Rect& bounds);
  virtual std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds);
  virtual std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds);

 private:
  void Paint();
  void Flush();
  bool ReadInput(Event& ev);

  Terminal& terminal_;
  TextScreen screen_;
  Desktop* desktop_ = nullptr;
  MenuBar* menuBar_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  std::deque<Event> pending_;
  std::vector<View*> modal_;
  HistoryLists histories_;
  bool dirty_ = true;
  bool suspended_ = false;
};

}  // namespace lumis::tui
