// The view: a rectangle of the screen that draws itself and answers events.
// Controls, windows, the menu bar and the status line are views; groups hold
// views.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/tui/Canvas.h"
#include "platform/tui/Event.h"
#include "platform/tui/Geometry.h"

namespace lumis::tui {

class Group;
class ViewRoot;

// State bits.
inline constexpr std::uint16_t SfVisible = 0x01;
inline constexpr std::uint16_t SfCursorVisible = 0x02;
inline constexpr std::uint16_t SfDisabled = 0x04;
inline constexpr std::uint16_t SfModal = 0x08;

// Option bits.
inline constexpr std::uint16_t OfSelectable = 0x01;
inline constexpr std::uint16_t OfPreProcess = 0x02;   // sees keys and commands before the focused view
inline constexpr std::uint16_t OfPostProcess = 0x04;  // sees those the focused view left
inline constexpr std::uint16_t OfCentreX = 0x08;      // centred in its owner when inserted
inline constexpr std::uint16_t OfCentreY = 0x10;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Bounds in the owner's coordinates.
  Rect Bounds() const { return bounds_; }
  Rect Extent() const { return {0, 0, bounds_.Width(), bounds_.Height()}; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetBounds(const Rect& r);
  void MoveTo(Point origin);
  Point ScreenOrigin() const;
  Rect ScreenBounds() const;
  Point MakeLocal(Point screen) const { return screen - ScreenOrigin(); }
  bool ContainsMouse(const Event& ev) const { return ScreenBounds().Contains(ev.Mouse); }

  std::uint16_t State() const { return state_; }
  bool HasState(std::uint16_t bits) const { return (state_ & bits) == bits; }
  void SetState(std::uint16_t bits, bool on);
  std::uint16_t Options() const { return options_; }
  void SetOptions(std::uint16_t bits, bool on);
  bool Visible() const { return HasState(SfVisible); }
  bool Selectable() const { return (options_ & OfSelectable) != 0 && Visible() && !HasState(SfDisabled); }

  // Selected: the current view of its owner. Focused: selected in every
  // group up to the modal view, so that it receives the keys.
  bool Selected() const;
  bool Focused() const;
  // Makes this the current view of its owner (when it can be selected).
  void Select();

  // The cursor, relative to the view; shown while the view is focused.
  void SetCursor(int x, int y);
  Point Cursor() const { return cursor_; }
  void ShowCursor() { SetState(SfCursorVisible, true); }

  // The help context that chooses the status line's keys and hint.
  virtual std::uint16_t HelpContext() const { return helpContext_; }
  void SetHelpContext(std::uint16_t ctx) { helpContext_ = ctx; }

  virtual void Draw(Canvas& canvas);
  // Asks for the screen to be drawn again (the whole application repaints
  // before it next waits for input).
  void DrawView();

  // Events. The base answers a click by selecting a selectable view.
  virtual void HandleEvent(Event& ev);
  void ClearEvent(Event& ev) {
    ev.What = EventKind::Nothing;
    ev.Info = this;
  }
  virtual void GetEvent(Event& ev);
  virtual void PutEvent(const Event& ev);
  // Reads mouse events until the button is released: false for the release.
  bool NextMouse(Event& ev);

  // Modal execution: Execute runs until EndModal; a plain view ends at once.
  virtual Command Execute() { return CmCancel; }
  virtual void EndModal(Command command);
  // May the view's modal run end with this command (CmValid: was it built
  // whole)?
  virtual bool Valid(Command) { return true; }

  // The data record.
  virtual std::size_t DataSize() const { return 0; }
  virtual void GetData(std::span<std::uint8_t>) const {}
  virtual void SetData(std::span<const std::uint8_t>) {}

  Group* Owner() const { return owner_; }
  // The root (the application) of the tree the view is inserted in, if any.
  ViewRoot* Root();
  // The modal view this view's events come from.
  View* TopView();

 protected:
  // Called when the view stops or starts being its owner's current view.
  virtual void SelectionChanged(bool /*selected*/) {}
  virtual void StateChanged(std::uint16_t /*bits*/) {}

 private:
  friend class Group;
  Group* owner_ = nullptr;
  bool ownedByOwner_ = false;
  Rect bounds_;
  Point cursor_;
  std::uint16_t state_ = SfVisible;
  std::uint16_t options_ = 0;
  std::uint16_t helpContext_ = 0;
};

}  // namespace lumis::tui
