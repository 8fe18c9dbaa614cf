/*
 * Lays out the two lines from the list's state at the moment of drawing; the pane keeps no copy,
 * so the list must outlive it. Both texts are cut to the pane's width less one blank column at
 * each side. The second appears only when an entry is focused and the pane is more than one row
 * high.
 */
#include "platform/tui/FileInfoPane.h"

#include <algorithm>
#include <cstdio>

#include "platform/tui/Colours.h"

namespace lumis::tui {

namespace {

constexpr const char* MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string FileInfoPane::PathLine(const FileList& list, int width) {
  const std::string path = list.Directory() + list.Wildcard();
  const std::size_t room = width > 2 ? static_cast<std::size_t>(width - 2) : 0;
  // A long path shows its end, where the directory listed is named.
  return path.size() <= room ? path : path.substr(path.size() - room);
}

std::string FileInfoPane::EntryLine(const FileEntry& entry, int width) {
  char size[24];
  if (entry.IsDirectory()) {
    std::snprintf(size, sizeof size, "%10s", "Directory");
  } else {
    std::snprintf(size, sizeof size, "%10llu", static_cast<unsigned long long>(entry.Size));
  }
  const FileStamp& t = entry.Time;
  const char* month = t.Month >= 1 && t.Month <= 12 ? MonthNames[t.Month - 1] : "???";
  char details[64];
  // The remainders bound the digits of each number, so the part after the size keeps its width and
  // the columns line up.
  std::snprintf(details, sizeof details, "%s  %2u %s %04u  %02u:%02u", size, t.Day % 100u, month, t.Year % 10000u,
                t.Hour % 100u, t.Minute % 100u);
  const std::string right = details;
  const int room = width - 2;
  // One column stays as a gap: at width 40 the room is 38 and details with a ten-digit size take
  // 30, so the name gets 7 and is padded to 8.
  const int nameRoom = room - static_cast<int>(right.size()) - 1;
  if (nameRoom <= 0) return right.substr(0, static_cast<std::size_t>(std::max(0, room)));
  std::string line = entry.Name.substr(0, static_cast<std::size_t>(nameRoom));
  line.resize(static_cast<std::size_t>(room - static_cast<int>(right.size())), ' ');
  return line + right;
}

void FileInfoPane::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', colour::InfoPane);
  canvas.Text(1, 0, PathLine(list_, Width()), colour::InfoPane);
  if (const FileEntry* e = list_.FocusedEntry(); e != nullptr && Height() > 1)
    canvas.Text(1, 1, EntryLine(*e, Width()), colour::InfoPane);
}

}  // namespace lumis::tui
