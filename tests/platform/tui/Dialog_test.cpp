/*
 * Checks how a Dialog works with the controls in it: copying their records in and out, moving the
 * focus, ending with a command, staying open while a control is not valid, and being dragged.
 * ExecView plays the script and returns the closing command, while InsertView serves the tests
 * that only look at the screen or hand over events themselves. Inserting leaves the focus on the
 * newest control, so tests that depend on the starting point first step on to the first one. The
 * last tests cover the layout of static text and the check a view passes before use.
 */
#include <gtest/gtest.h>

#include <array>

#include "TestDesktop.h"
#include "platform/tui/Button.h"
#include "platform/tui/InputLine.h"
#include "platform/tui/RadioButtons.h"
#include "platform/tui/StaticText.h"
#include "platform/tui/Window.h"

namespace lumis::tui {
namespace {

using testing::RowText;
using testing::ScriptedTerminal;

// A dialog of the usual shape: a cluster, a labelled input line, a second
// cluster, then OK (default) and Cancel.
struct SampleDialog {
  // Owns the controls the pointers below refer to, so they are valid only as long as this dialog
  // lives.
  std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect(10, 3, 60, 17), "Sample");
  RadioButtons* first;
  InputLine* line;
  RadioButtons* second;
  Button* ok;
  Button* cancel;

  SampleDialog() {
    first = dialog->Insert(std::make_unique<RadioButtons>(Rect(3, 3, 30, 4), std::vector<std::string>{"~A~lpha", "~B~eta"}));
    first->SetHelpContext(20);
    line = dialog->Insert(std::make_unique<InputLine>(Rect(3, 6, 20, 7), 10));
    // The label is given the line it belongs to, so the line has to be inserted first. It adds
    // nothing to the dialog's data and never takes the focus.
    dialog->Insert(std::make_unique<Label>(Rect(2, 5, 12, 6), "~N~ame", line));
    second = dialog->Insert(std::make_unique<RadioButtons>(
        Rect(3, 8, 30, 11), std::vector<std::string>{"One", "Two", "Three"}));
    ok = dialog->Insert(std::make_unique<Button>(Rect(5, 11, 15, 13), "O~k~", CmOk, BfDefault));
    cancel = dialog->Insert(std::make_unique<Button>(Rect(20, 11, 30, 13), "Cancel", CmCancel, BfNormal));
  }
};

TEST(DialogData, IsTheControlsRecordsInInsertionOrder) {
  ScriptedTerminal t;
  TestDesktop app(t);
  SampleDialog s;
  // Two bytes for each cluster, and a length byte with room for 10 characters for the line; the
  // label and the buttons have no data.
  ASSERT_EQ(s.dialog->DataSize(), 2u + 11u + 2u);
  // cluster 1, "hello", cluster 2 = 2; the bytes after the text are the
  // caller's and stay.
  std::array<std::uint8_t, 15> in{1, 0, 5, 'h', 'e', 'l', 'l', 'o', 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 2, 0};
  s.dialog->SetData(in);
  EXPECT_EQ(s.first->Value(), 1);
  EXPECT_EQ(s.line->Text(), "hello");
  EXPECT_EQ(s.second->Value(), 2);
  std::array<std::uint8_t, 15> out;
  // Uses the same filler as the input record: GetData leaves the five bytes after "hello" alone,
  // and the comparison covers all 15.
  out.fill(0xAA);
  s.dialog->GetData(out);
  EXPECT_EQ(out, in);
}

TEST(DialogData, OutOfRangeIndexShowsNoButtonAndIsKept) {
  ScriptedTerminal t;
  TestDesktop app(t);
  SampleDialog s;
  app.DesktopView().InsertView(*s.dialog);
  // The low byte comes first, so this is index 7, while the cluster's buttons are 0 to 2.
  std::array<std::uint8_t, 2> word{7, 0};
  s.second->SetData(word);
  const TextScreen& screen = app.Screen();
  const Point o = s.second->ScreenOrigin();
  for (int row = 0; row < 3; ++row) EXPECT_EQ(RowText(screen, o.Y + row, o.X, 5), " ( ) ") << row;
  std::array<std::uint8_t, 2> back{};
  s.second->GetData(back);
  // The index comes back as it was, not cut to the last button.
  EXPECT_EQ(back[0], 7);
  word = {1, 0};
  s.second->SetData(word);
  EXPECT_EQ(RowText(app.Screen(), o.Y + 1, o.X, 5), " (\x07) ");
}

TEST(DialogFocus, InsertingFocusesTheNewestAndStepsWrapForward) {
  ScriptedTerminal t;
  TestDesktop app(t);
  SampleDialog s;
  EXPECT_EQ(s.dialog->Current(), s.cancel);
  s.dialog->FocusNext(1);  // from the last control to the first
  EXPECT_EQ(s.dialog->Current(), s.first);
  // One step back from the first control wraps round to the last.
  s.dialog->FocusNext(-1);
  EXPECT_EQ(s.dialog->Current(), s.cancel);
  s.dialog->FocusNext(4);  // first, line, second, ok: labels are passed over
  EXPECT_EQ(s.dialog->Current(), s.ok);
}

TEST(DialogRun, EndsWithTheCommandOfTheWayItWasClosed) {
  struct Case {
    const char* name;
    std::function<void(ScriptedTerminal&)> script;
    Command expected;
  };
  const std::vector<Case> cases = {
      {"Enter anywhere presses the default button", [](ScriptedTerminal& t) { t.Key(Key::Enter); }, CmOk},
      {"Esc cancels", [](ScriptedTerminal& t) { t.Key(Key::Esc); }, CmCancel},
      {"Space on a focused button", [](ScriptedTerminal& t) { t.Keys({Key::ShiftTab, Key::Space}); }, CmCancel},
      {"Enter on a focused button", [](ScriptedTerminal& t) { t.Keys({Key::ShiftTab, Key::Enter}); }, CmCancel},
      {"Alt and the hot letter", [](ScriptedTerminal& t) { t.Key(AltKeyOf('k')); }, CmOk},
      {"the plain hot letter outside a text field", [](ScriptedTerminal& t) { t.Type("k"); }, CmOk},
      {"the close icon", [](ScriptedTerminal& t) { t.Click(13, 4); }, CmCancel},
      {"a click on a button", [](ScriptedTerminal& t) { t.Click(17, 15); }, CmOk},
  };
  // The clicks are in screen cells, one row below desktop rows. The dialog starts at column 10,
  // screen row 4, so (13, 4) is on its top line, and OK, at (5, 11) inside it, starts at (15, 15).
  for (const Case& c : cases) {
    ScriptedTerminal t;
    c.script(t);
    TestDesktop app(t);
    SampleDialog s;
    // Moves the focus from Cancel to the first cluster. Otherwise Enter would press the focused
    // Cancel instead of the default button, and Shift-Tab would not lead to Cancel.
    s.dialog->FocusNext(1);
    EXPECT_EQ(app.DesktopView().ExecView(*s.dialog), c.expected) << c.name;
  }
}

TEST(DialogRun, HotLetterTypedIntoATextFieldIsText) {
  ScriptedTerminal t;
  // Tab goes from the first cluster to the line, where "k" is text and not OK's hot letter; Enter
  // then presses the default button.
  t.Key(Key::Tab).Type("k").Key(Key::Enter);
  TestDesktop app(t);
  SampleDialog s;
  s.dialog->FocusNext(1);
  EXPECT_EQ(app.DesktopView().ExecView(*s.dialog), CmOk);
  EXPECT_EQ(s.line->Text(), "k");
}

TEST(DialogRun, LabelHotKeyFocusesItsControl) {
  ScriptedTerminal t;
  TestDesktop app(t);
  SampleDialog s;
  s.dialog->FocusNext(1);
  // The focus is checked while the dialog runs, after Alt-N and before Esc closes it.
  t.Key(AltKeyOf('n')).Then([&] { EXPECT_EQ(s.dialog->Current(), s.line); }).Key(Key::Esc);
  app.DesktopView().ExecView(*s.dialog);
}

// A field that refuses to close until it holds "ok".
class PickyLine : public InputLine {
 public:
  using InputLine::InputLine;
  // Gets the command that is about to close the dialog, so cancelling can pass whatever the text
  // is.
  bool Valid(Command c) override { return c == CmCancel || Text() == "ok"; }
};

TEST(DialogRun, AnInvalidControlKeepsTheDialogOpenButCancelAlwaysCloses) {
  ScriptedTerminal t;
  // The script is written before the dialog exists, so its step reaches it through this pointer,
  // which is set before ExecView plays the step.
  Dialog* d = nullptr;
  // The dialog is still modal after Enter, so the refused "no" has not ended the run.
  t.Type("no").Key(Key::Enter).Then([&] { EXPECT_TRUE(d->HasState(SfModal)); });
  t.Key(Key::Esc);
  TestDesktop app(t);
  Dialog dialog(Rect(0, 0, 30, 8), "Picky");
  d = &dialog;
  dialog.Insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "O~k~", CmOk, BfDefault));
  auto* line = dialog.Insert(std::make_unique<PickyLine>(Rect(2, 2, 20, 3), 5));
  EXPECT_EQ(app.DesktopView().ExecView(dialog), CmCancel);
  EXPECT_EQ(line->Text(), "no");

  ScriptedTerminal t2;
  t2.Type("ok").Key(Key::Enter);
  TestDesktop app2(t2);
  Dialog dialog2(Rect(0, 0, 30, 8), "Picky");
  dialog2.Insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "O~k~", CmOk, BfDefault));
  dialog2.Insert(std::make_unique<PickyLine>(Rect(2, 2, 20, 3), 5));
  EXPECT_EQ(app2.DesktopView().ExecView(dialog2), CmOk);
}

TEST(DialogRun, AClosedWindowCancelsTheDialog) {
  ScriptedTerminal t;  // nothing to type: the window is closed at once
  TestDesktop app(t);
  SampleDialog s;
  EXPECT_EQ(app.DesktopView().ExecView(*s.dialog), CmCancel);
  // ExecView takes the dialog off the desktop again but leaves it to the caller, so it can still
  // be asked here.
  EXPECT_EQ(s.dialog->Owner(), nullptr);
}

TEST(DialogRun, DialogWithoutFrameControlsCannotBeClosedByItsIcon) {
  ScriptedTerminal t;
  t.Click(13, 4).Key(Key::Enter);
  TestDesktop app(t);
  SampleDialog s;
  // Without flags the click on the icon does nothing. If it still closed the dialog, the result
  // would be CmCancel, not the CmOk of the Enter after it.
  s.dialog->SetFlags(0);
  s.dialog->FocusNext(1);
  EXPECT_EQ(app.DesktopView().ExecView(*s.dialog), CmOk);
}

TEST(DialogMove, DraggingTheTopLineMovesIt) {
  ScriptedTerminal t;
  TestDesktop app(t);
  SampleDialog s;
  app.DesktopView().InsertView(*s.dialog);
  // The dialog's top line is screen row 4 (the desktop starts below the
  // menu bar); grab it at column 30 and let go at (25, 8).
  Event down;
  down.What = EventKind::MouseDown;
  down.Mouse = {30, 4};
  // The move and the release are queued first, because the dialog takes them from the queue while
  // it is still handling the button press.
  app.PutEvent(Event{EventKind::MouseMove, 0, {25, 8}, false, 0, nullptr});
  app.PutEvent(Event{EventKind::MouseUp, 0, {25, 8}, false, 0, nullptr});
  s.dialog->HandleEvent(down);
  // The mouse went from (30, 4) to (25, 8), five left and four down, which takes the corner from
  // (10, 3) to (5, 7).
  EXPECT_EQ(s.dialog->Bounds().A, (Point{5, 7}));
}

TEST(StaticTextLayout, BreaksAtCharacter13AndCentresLinesMarkedWith3) {
  // The mark holds for its own line only, and two line ends in a row give an empty line. Nothing
  // here is longer than 12, so nothing wraps.
  const auto lines = StaticText::Layout("\x03Hello\r\rplain\r\x03two words", 12);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (std::pair<std::string, bool>{"Hello", true}));
  EXPECT_EQ(lines[1], (std::pair<std::string, bool>{"", false}));
  EXPECT_EQ(lines[2], (std::pair<std::string, bool>{"plain", false}));
  EXPECT_EQ(lines[3], (std::pair<std::string, bool>{"two words", true}));
  // "one two" takes 7 of the 8 cells, so "three" moves to the next line and the blank between them
  // is dropped.
  const auto wrapped = StaticText::Layout("one two three", 8);
  ASSERT_EQ(wrapped.size(), 2u);
  EXPECT_EQ(wrapped[0].first, "one two");
  EXPECT_EQ(wrapped[1].first, "three");
}

TEST(StaticTextDraw, CentresInItsWidth) {
  ScriptedTerminal t;
  TestDesktop app(t);
  Dialog d(Rect(0, 0, 24, 6), "");
  // Split after \x03 because "abcd" would be read as more hexadecimal digits. The text is 22 cells
  // wide, so four letters leave 9 blanks on each side.
  d.Insert(std::make_unique<StaticText>(Rect(1, 1, 23, 3), "\x03" "abcd\rleft"));
  app.DesktopView().InsertView(d);
  // Dialog at desktop (0, 0) = screen row 1; text at column 1 of the dialog.
  EXPECT_EQ(RowText(app.Screen(), 2, 1, 22), std::string(9, ' ') + "abcd" + std::string(9, ' '));
  EXPECT_EQ(RowText(app.Screen(), 3, 1, 4), "left");
}

TEST(Validation, AViewThatIsNotWholeGivesTheOutOfMemoryHook) {
  ScriptedTerminal t;
  TestDesktop app(t);
  auto bad = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Bad");
  bad->Insert(std::make_unique<PickyLine>(Rect(2, 2, 20, 3), 5));  // not "ok": not valid
  // The empty line is not "ok", so the view is refused: the caller gets null and the hook is
  // called.
  EXPECT_EQ(app.ValidView(std::move(bad)), nullptr);
  EXPECT_EQ(app.outOfMemory, 1);
  EXPECT_NE(app.ValidView(std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Good")), nullptr);
  // A null view gives null and calls the hook too, while the good dialog before it did not, so the
  // count is 2.
  EXPECT_EQ(app.ValidView(std::unique_ptr<Dialog>()), nullptr);
  EXPECT_EQ(app.outOfMemory, 2);
}

}  // namespace
}  // namespace lumis::tui
