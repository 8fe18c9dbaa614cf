// A file that takes its name only once it is complete. Everything the
// program writes (pictures, the settings file, the scratch copy, the
// outputs of the sub-commands) goes through one: it is written under a
// temporary name in the same directory and renamed over its final name by
// Commit, so that a failed or interrupted write never leaves a partial file
// under that name and never harms an earlier file of that name. A program
// killed meanwhile leaves "NAME.lumis-unfinished-" and six letters; the
// next write of NAME removes it once it is an hour old.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host/DosFile.h"

namespace lumis::host {

// Whether Commit makes the file survive a power cut (the data and the new
// directory entry flushed to the disk), as settings and pictures should.
enum class Durability { Renamed, Flushed };

// What becomes of an earlier file of the final name: replaced, as a
// command-line tool replaces the output it was told to write, or kept, for
// a name the program made up itself.
enum class Existing { Replace, Keep };

class AtomicFile {
 public:
  AtomicFile() = default;
  // Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts the file `name`. Keep: DosAlreadyExists when anything has the
  // name. Replace: an earlier file of that name is refused as the
  // truncating create would refuse it (a directory, a pipe, a read-only
  // file: DosAccessDenied; a missing directory: DosPathNotFound), and its
  // permissions pass to the new one; a symbolic link to a file stays a
  // link, the file it names being replaced, but another user's link in a
  // sticky directory that everyone may write is refused (DosAccessDenied),
  // as the kernel refuses to follow it; a device (/dev/null) is written as
  // it is; a writable file in a directory that takes no new files gets the
  // new content at Commit, made meanwhile in the temporary folder.
  std::uint16_t Create(const std::string& name, Existing existing = Existing::Replace);

  // Writes go to the temporary file.
  DosFile& File() { return file_; }
  std::uint16_t Write(const void* buffer, std::size_t count) { return file_.Write(buffer, count); }
  // The name to write under, for a writer that opens files by name
  // itself: the temporary file, or the device itself.
  const std::string& WritingName() const { return temporary_.empty() ? name_ : temporary_; }

  // Closes the file and gives it its name. On failure the temporary file
  // is removed and an earlier file of the name stays as it was; only Keep's
  // DosAlreadyExists (something took the name meanwhile) keeps the
  // finished file, for CommitAs under another name or Discard.
  std::uint16_t Commit(Durability durability);
  // Commit under another name in the same directory.
  std::uint16_t CommitAs(const std::string& name, Durability durability);
  // Closes and removes the temporary file.
  void Discard();

 private:
  // Flushed on request, and closed.
  std::uint16_t Finish(Durability durability);
  // The temporary file for `beside`, in its directory; stale ones of that
  // name that killed runs left there are removed first.
  std::uint16_t CreateTemporary(const std::string& beside);

  DosFile file_;
  std::string name_;
  std::string temporary_;  // empty for a device
  bool inPlace_ = false;   // the content goes into the file itself at Commit
  Existing existing_ = Existing::Replace;
  bool open_ = false;
  bool closed_ = false;  // finished, waiting for its name
};

}  // namespace lumis::host
