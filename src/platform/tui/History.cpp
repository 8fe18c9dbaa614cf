/*
 * Opens a modal list of earlier texts over an input line and copies the chosen one into it.
 * History::HandleEvent turns a click or Down into Open, which runs a HistoryWindow through the
 * owner's ExecView and reads Chosen after CmOk. The entries belong to the view root, and the
 * CmRecordHistory broadcast adds the line's text to them.
 */
#include "platform/tui/History.h"

#include <algorithm>

#include "platform/tui/InputLine.h"
#include "platform/tui/ListViewer.h"
#include "platform/tui/ScrollBar.h"
#include "platform/tui/ViewRoot.h"
#include "platform/tui/Window.h"

namespace lumis::tui {

namespace {

// The drop-down list of a history: Enter or a double click takes the
// focused entry, Esc leaves the line as it was.
class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::vector<std::string> entries) : Window(bounds, "") {
    SetFlags(WfClose);
    auto* bar = Insert(std::make_unique<ScrollBar>(Rect(Width() - 1, 1, Width(), Height() - 1)));
    list_ = Insert(std::make_unique<ListBox>(Rect(1, 1, Width() - 1, Height() - 1), 1, nullptr, bar));
    list_->NewList(std::move(entries));
    // Entries run from oldest to newest, so the focus starts on the newest.
    list_->FocusItem(list_->Range() - 1);
  }

  std::string Chosen() const {
    const auto& items = list_->Items();
    return items.empty() ? std::string() : items[static_cast<std::size_t>(list_->FocusedItem())];
  }

  void HandleEvent(Event& ev) override {
    // The window and its list see the event first; the keys below count only if they left it
    // uncleared.
    Window::HandleEvent(ev);
    if (ev.What == EventKind::KeyDown && IsEnter(ev.Key)) {
      EndModal(CmOk);
      ClearEvent(ev);
    } else if (ev.What == EventKind::KeyDown && IsEsc(ev.Key)) {
      EndModal(CmCancel);
      ClearEvent(ev);
    } else if (ev.IsBroadcast(CmListItemSelected)) {
      EndModal(CmOk);
      ClearEvent(ev);
    } else if (ev.What == EventKind::Command && (ev.Command == CmCancel || ev.Command == CmOk)) {
      EndModal(ev.Command);
      ClearEvent(ev);
    }
  }

 private:
  ListBox* list_;
};

}  // namespace

History::History(const Rect& bounds, InputLine* link, std::uint8_t historyId)
    : View(bounds), link_(link), id_(historyId) {
  // Without this the button would not see Down, since the key goes to the focused input line.
  SetOptions(OfPostProcess, true);
}

void History::Draw(Canvas& canvas) {
  canvas.Put(0, 0, 0xDE, 0x72);
  canvas.Put(1, 0, 0x19, 0x20);
  canvas.Put(2, 0, 0xDD, 0x72);
}

void History::Open() {
  ViewRoot* root = Root();
  if (root == nullptr || link_ == nullptr || Owner() == nullptr) return;
  link_->Select();
  const std::vector<std::string>& entries = root->Histories().Entries(id_);
  const Rect line = link_->Bounds();
  // A line at (10, 4)-(30, 5) with a button ending at X 33 gives (9, 3)-(34, 12): a frame around
  // seven rows of entries.
  Rect r(line.A.X - 1, line.A.Y - 1, Bounds().B.X + 1, line.B.Y + 7);
  r.B.Y = std::min(r.B.Y, Owner()->Height() - 1);
  // Below three rows there is no room for an entry between the top and bottom of the frame, which
  // can happen after the cut to the owner's height.
  if (r.Height() < 3) return;
  HistoryWindow window(r, entries);
  if (Owner()->ExecView(window) == CmOk && !entries.empty()) link_->SetText(window.Chosen());
  link_->DrawView();
}

void History::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.What == EventKind::MouseDown) {
    ClearEvent(ev);
    Open();
  } else if (ev.What == EventKind::KeyDown && ev.Key == Key::Down && link_ != nullptr && link_->Focused()) {
    ClearEvent(ev);
    Open();
  } else if (ev.IsBroadcast(CmRecordHistory) && link_ != nullptr) {
    if (ViewRoot* root = Root()) root->Histories().Add(id_, link_->Text());
  }
}

}  // namespace lumis::tui
