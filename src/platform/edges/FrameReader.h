// Whole frames of a fixed size from a file or from standard input (a
// receiver program's pipe), however the pipe cuts them: the bytes of a frame
// cut by one read wait for the rest. What raw audio and IQ samples share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumis::edges {

inline constexpr const char* StandardInputName = "-";

class FrameReader {
 public:
  // `name` is a file, or "-" for standard input; `what` names the input in
  // messages ("the raw audio").
  FrameReader(std::string name, std::size_t frameBytes, std::string what);
  ~FrameReader();
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;

  // False with `error` set when the input cannot be read; `hint` says
  // what to pipe in when standard input is a terminal.
  bool Open(std::string& error, const std::string& hint);

  static constexpr std::ptrdiff_t Ended = -1;      // over (error set when it failed)
  static constexpr std::ptrdiff_t NothingYet = 0;  // a quiet pipe, or a signal broke the wait
  // Up to `frames` whole frames, waiting a moment at most for a pipe: how
  // many (their bytes at Bytes()), or one of the two above.
  std::ptrdiff_t Read(std::size_t frames, std::string& error);
  const std::uint8_t* Bytes() const { return bytes_.data(); }

  // Whether the input is a plain file, and going back to its first byte
  // (false for a pipe).
  bool Regular() const { return regular_; }
  bool Rewind();

  const std::string& Name() const { return name_; }
  // "standard input" or the quoted file name.
  std::string Describe() const;

 private:
  std::string name_;
  std::size_t frameBytes_;
  std::string what_;
  int fd_ = -1;
  bool owned_ = false;  // the descriptor is ours to close (not standard input)
  bool regular_ = false;
  std::vector<std::uint8_t> bytes_;
  std::size_t kept_ = 0;  // bytes of a cut frame at the front of bytes_
  // The bytes of a frame cut by the last read, behind the whole ones.
  std::size_t cutAt_ = 0, cut_ = 0;
};

}  // namespace lumis::edges
