// A one-line text field of a maximum length. Its data is a length-prefixed
// string of maximum length + 1 bytes. Loading selects the whole text, so
// that typing replaces it, and so does coming back to the field. Kinds of field filter typed characters with
// AcceptChar and check their text with Valid.
#pragma once

#include <string>

#include "platform/tui/View.h"

namespace lumis::tui {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, std::size_t maxLength);

  const std::string& Text() const { return text_; }
  // Sets the text (cut to the maximum length) and selects all of it.
  void SetText(const std::string& text);
  std::size_t MaxLength() const { return maxLength_; }
  void SelectAll();
  bool HasSelection() const { return selEnd_ > selStart_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& ev) override;
  std::size_t DataSize() const override { return maxLength_ + 1; }
  // Writes the length byte and the text; the bytes after the text are left
  // as they were.
  void GetData(std::span<std::uint8_t> data) const override;
  void SetData(std::span<const std::uint8_t> data) override;

 protected:
  // Whether a keystroke's character may reach the field; a refused one is
  // dropped. Every keystroke is asked, the editing keys (codes below 32,
  // and 0 for the extended keys) included.
  virtual bool AcceptChar(std::uint8_t) { return true; }
  // Coming back to the field selects its text again, so that typing
  // replaces what is there rather than adding to it.
  void SelectionChanged(bool selected) override;

 private:
  void DeleteSelection();
  void Adjust();

  std::string text_;
  std::size_t maxLength_;
  std::size_t cur_ = 0, first_ = 0, selStart_ = 0, selEnd_ = 0;
  bool overwrite_ = false;
};

}  // namespace lumis::tui
