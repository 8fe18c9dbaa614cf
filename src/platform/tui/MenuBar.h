// The menu bar on the top line. On the desktop it turns the accelerators of
// its items into their commands and opens a menu for Alt and a title's hot
// letter; F10 (the menu command) or a click on a title opens it too. While
// it runs, the help context is the title's, or the highlighted item's once
// a drop-down is open.
#pragma once

#include <memory>
#include <vector>

#include "platform/tui/Menu.h"
#include "platform/tui/View.h"

namespace lumis::tui {

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<SubMenu> menus);

  const std::vector<SubMenu>& Menus() const { return menus_; }
  // Runs the bar modally, with the menu of the given title open (none:
  // the first title highlighted, nothing open); the chosen command is put
  // into the event queue.
  void Activate(const SubMenu* open);

  std::uint16_t HelpContext() const override;
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;
  Command Execute() override;

  // While running: whether the highlighted title's menu is open.
  bool IsOpen() const { return open_; }

 private:
  int TitleX(int index) const;
  Rect BoxBounds() const;  // the open drop-down, in screen cells
  int BoxWidth() const;
  void OpenTitle(int index);
  void StepItem(int delta);
  bool HandleKey(KeyCode key, Command& result);
  bool HandleMouse(const Event& ev, Command& result);
  void DrawBox(Canvas& canvas) const;
  void ShowBox(bool show);

  std::vector<SubMenu> menus_;
  int title_ = 0;
  bool open_ = false;
  int item_ = 0;
  bool running_ = false;
  class DropDown;
  friend class DropDown;
  std::unique_ptr<View> box_;
};

}  // namespace lumis::tui
