// The frontend without a screen: input comes from a key script, retraces
// and pauses are counted instead of waited for, and what is presented is
// kept for tests to look at.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/KeyScript.h"
#include "platform/machine/Frontend.h"
#include "platform/tui/TextScreen.h"
#include "platform/vga/Frame.h"

namespace lumis::frontend {

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend() = default;

  // Appends a key script (KeyScript.h); false, with a message, when it
  // does not parse (nothing is appended then).
  bool AddScript(std::string_view script, std::string* error = nullptr);
  void AddSteps(const std::vector<ScriptStep>& steps);
  bool ScriptDone() const { return steps_.empty(); }

  // Keep every presented frame and text screen (off by default: a present
  // then costs nothing and nothing is composed).
  void KeepPresents(bool on) { keep_ = on; }

  // What a script's Shot:NAME hands its name to; from then on every frame
  // is composed, and the last screen presented is kept for it.
  using ShotTaker = std::function<void(const std::string& name)>;
  void TakeShots(ShotTaker taker) { shots_ = std::move(taker); }
  // The screen shown last: the text screen, or the composed frame.
  bool LastWasText() const { return lastWasText_; }
  const tui::TextScreen& LastText() const { return lastText_; }
  const vga::Frame& LastFrame() const { return lastFrame_; }
  const std::vector<vga::Frame>& Frames() const { return frames_; }
  const std::vector<tui::TextScreen>& TextScreens() const { return texts_; }

  std::uint64_t Retraces() const { return retraces_; }
  std::uint64_t PausedMs() const { return pausedMs_; }
  void Close() { closed_ = true; }

  void PresentText(const tui::TextScreen& screen) override;
  void PresentFrame(const vga::Frame& frame) override;
  bool FrameDue() override { return keep_ || shots_ != nullptr; }
  void PumpInput(input::Keyboard& keyboard) override;
  void PumpMouse(input::Mouse& mouse) override;
  void WaitForRetrace() override { ++retraces_; }
  std::uint32_t Pause(std::uint32_t ms) override;
  void SleepUntilInput() override;
  bool Closed() const override { return closed_; }
  void SetTitle(const std::string& title) override;
  const std::string& Title() const { return title_; }
  // While presents are kept: every title given, in turn, a repeat of the
  // last one left out (an unattended run changes it with every row).
  const std::vector<std::string>& Titles() const { return titles_; }

 private:
  std::deque<ScriptStep> steps_;
  std::uint32_t idle_ = 0;
  bool closed_ = false;
  bool delivered_ = false;  // a key went in during this pump
  bool asleep_ = false;     // the program slept for input since the last pump
  bool keep_ = false;
  std::vector<vga::Frame> frames_;
  std::vector<tui::TextScreen> texts_;
  ShotTaker shots_;
  bool lastWasText_ = true;
  tui::TextScreen lastText_;
  vga::Frame lastFrame_;
  std::string title_ = "LUMIS";
  std::vector<std::string> titles_;
  std::uint64_t retraces_ = 0, pausedMs_ = 0;
};

}  // namespace lumis::frontend
