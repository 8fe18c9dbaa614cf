/*
 * The base class sees each event first; a CmFileFocused broadcast may then replace the text. Its
 * Info must point to a FileList, as the cast is unchecked.
 */
#include "platform/tui/FileInputLine.h"

#include "platform/tui/FileList.h"

namespace lumis::tui {

void FileInputLine::HandleEvent(Event& ev) {
  InputLine::HandleEvent(ev);
  if (!ev.IsBroadcast(CmFileFocused) || Selected() || ev.Info == nullptr) return;
  const auto* list = static_cast<const FileList*>(ev.Info);
  const FileEntry* entry = list->FocusedEntry();
  if (entry == nullptr) return;
  SetText(entry->IsDirectory() ? entry->Name + "/" + list->Wildcard() : entry->Name);
  DrawView();
}

}  // namespace lumis::tui
