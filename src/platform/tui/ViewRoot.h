// The top of a tree of views, as the views in it need it: the screen to be
// repainted, the stack of modal views, and the input lines' history lists.
// The application is the root of its views.
#pragma once

#include "platform/tui/HistoryList.h"

namespace lumis::tui {

class View;

class ViewRoot {
 public:
  // Something changed: the screen is repainted before it is shown next.
  virtual void Invalidate() = 0;
  // The view now running modally.
  virtual View* ModalView() const = 0;
  virtual void PushModal(View& view) = 0;
  virtual void PopModal(View& view) = 0;
  virtual HistoryLists& Histories() = 0;

 protected:
  ~ViewRoot() = default;
};

}  // namespace lumis::tui
