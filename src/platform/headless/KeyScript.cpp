/*
 * Turns a script text into a list of steps in a single pass from left to right. Quoted text gives
 * one Key step per character; any other item runs to the next separator and is matched against
 * Close, then the Click:, Shot: and Idle: prefixes, and last the key names. The first bad item
 * ends the parse with a message, and the steps gathered so far are dropped, so a caller gets the
 * whole script or nothing.
 */
#include "platform/headless/KeyScript.h"

#include <charconv>

#include "platform/input/KeyNames.h"

namespace lumis::frontend {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

// A shot's name becomes a file name: nothing in it may lead elsewhere.
bool IsShotName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view script, std::string* error) {
  std::vector<ScriptStep> steps;
  // The message is stored only when the caller passed a string for it; the empty result alone
  // already means failure.
  const auto fail = [error](std::string message) -> std::optional<std::vector<ScriptStep>> {
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
  };
  std::size_t i = 0;
  while (i < script.size()) {
    if (IsSeparator(script[i])) {
      ++i;
      continue;
    }
    if (script[i] == '"') {
      const std::size_t end = script.find('"', i + 1);
      if (end == std::string_view::npos) return fail("key script: text without its closing quote");
      // Separators inside the quotes are typed like other characters. There is no escape, so a
      // quote cannot be typed this way, and "" adds no step. The cast keeps bytes above 127 from
      // turning negative where char is signed.
      for (const char c : script.substr(i + 1, end - i - 1)) {
        steps.push_back({ScriptStep::Kind::Key, input::HostKeyForChar(static_cast<std::uint8_t>(c)), 0});
      }
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < script.size() && !IsSeparator(script[end])) ++end;
    const std::string_view item = script.substr(i, end - i);
    i = end;
    if (item == "Close") {
      steps.push_back({ScriptStep::Kind::Close, {}, 0});
    } else if (item.substr(0, 6) == "Click:") {
      int x = 0, y = 0;
      const char* end = item.data() + item.size();
      const auto first = std::from_chars(item.data() + 6, end, x);
      // The end is tested before the colon is read, so "Click:12" is refused without reading past
      // the item. "Click:12:5" gives X 12 and Y 5.
      const bool ok = first.ec == std::errc() && first.ptr != end && *first.ptr == ':' &&
                      std::from_chars(first.ptr + 1, end, y).ptr == end && x >= 0 && y >= 0;
      if (!ok) return fail("key script: bad cell in '" + std::string(item) + "'");
      ScriptStep click{ScriptStep::Kind::Click, {}, 0};
      click.X = x;
      click.Y = y;
      steps.push_back(click);
    } else if (item.substr(0, 5) == "Shot:") {
      if (!IsShotName(item.substr(5))) return fail("key script: bad shot name in '" + std::string(item) + "'");
      ScriptStep shot{ScriptStep::Kind::Shot, {}, 0};
      shot.Name = std::string(item.substr(5));
      steps.push_back(shot);
    } else if (item.substr(0, 5) == "Idle:") {
      std::uint32_t n = 0;
      const auto [ptr, ec] = std::from_chars(item.data() + 5, item.data() + item.size(), n);
      // Digits must fill the rest of the item: "Idle:3x" stops early at the x, and a number too
      // large for 32 bits sets ec.
      if (ec != std::errc() || ptr != item.data() + item.size()) return fail("key script: bad count in '" + std::string(item) + "'");
      steps.push_back({ScriptStep::Kind::Idle, {}, n});
    } else if (const auto key = input::HostKeyFromName(item)) {
      steps.push_back({ScriptStep::Kind::Key, *key, 0});
    } else {
      return fail("key script: unknown key name '" + std::string(item) + "'");
    }
  }
  return steps;
}

}  // namespace lumis::frontend
