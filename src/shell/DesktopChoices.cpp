/*
 * Keeps the desktop's choices in a small text file, with the conversion to and from text apart
 * from the file access. Loading reads a bounded amount and hands it to the parser, which starts
 * from the defaults and overwrites what it recognises. Saving builds the whole text first and
 * passes it to an atomic file, whose commit comes last.
 */
#include "shell/DesktopChoices.h"

#include <fstream>
#include <sstream>

#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"

namespace lumis {

namespace {

// Far more than three lines of choices can take.
constexpr std::streamsize MostChoicesBytes = 64 * 1024;

// Any other word leaves the flag as it was, so callers can ignore the result: "png=yes" keeps the
// default or the value of an earlier line.
bool OnOff(const std::string& value, bool& flag) {
  if (value != "on" && value != "off") return false;
  flag = value == "on";
  return true;
}

}  // namespace

std::string DesktopChoicesFileName(const std::string& settingsFileName) {
  // "/home/u/LUMIS.CNF" gives "/home/u/lumis-desktop.conf"; a name without a slash gives the bare
  // base name, in the current directory.
  const std::size_t slash = settingsFileName.rfind('/');
  return (slash == std::string::npos ? std::string() : settingsFileName.substr(0, slash + 1)) +
         DesktopChoicesBaseName;
}

DesktopChoices ParseDesktopChoices(const std::string& text) {
  DesktopChoices choices;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first '=' separates, so a device or file name may contain more of them. Spaces are
    // not trimmed: "png =on" has the key "png " and is passed over.
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "input") {
      choices.Input = value;
    } else if (key == "auto-save") {
      OnOff(value, choices.AutoSave);
    } else if (key == "png") {
      OnOff(value, choices.Png);
    }
  }
  return choices;
}

std::string DesktopChoicesText(const DesktopChoices& choices) {
  std::string text = "# LUMIS: what the desktop remembers besides LUMIS.CNF\n";
  // A name with a line break in it could not be read back: it is not kept.
  if (!choices.Input.empty() && choices.Input.find_first_of("\r\n") == std::string::npos)
    text += "input=" + choices.Input + "\n";
  text += std::string("auto-save=") + (choices.AutoSave ? "on" : "off") + "\n";
  text += std::string("png=") + (choices.Png ? "on" : "off") + "\n";
  return text;
}

DesktopChoices LoadDesktopChoices(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return {};
  std::string text(static_cast<std::size_t>(MostChoicesBytes) + 1, '\0');
  // One byte more than the limit is asked for, so that a file of exactly 65536 bytes can be told
  // from a larger one. A short read is the normal case, and gcount gives the real length.
  in.read(text.data(), MostChoicesBytes + 1);
  if (in.gcount() > MostChoicesBytes) return {};
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseDesktopChoices(text);
}

std::uint16_t SaveDesktopChoices(const std::string& fileName, const DesktopChoices& choices) {
  host::AtomicFile file;
  if (const std::uint16_t created = file.Create(fileName); created != host::DosOk) return created;
  const std::string text = DesktopChoicesText(choices);
  if (const std::uint16_t written = file.Write(text.data(), text.size()); written != host::DosOk) return written;
  return file.Commit(host::Durability::Flushed);
}

}  // namespace lumis
