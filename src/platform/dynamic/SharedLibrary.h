// A shared library opened while the program runs, so that a command that
// never uses it does not load it (nor the libraries behind it) at its start.
#pragma once

#include <span>
#include <string>

namespace lumis::dynamic {

class SharedLibrary {
 public:
  // Opens the library by its file name (its soname, "libSDL2-2.0.so.0");
  // false with `error` set when it cannot be found or loaded. A library
  // once opened stays loaded until the program ends: the ones opened here
  // leave threads and exit handlers of their own behind.
  bool Open(const char* soname, std::string& error);

  // Opens a library the program carries as bytes, whose soname is `soname`:
  // the one already loaded under that name, else the bytes, through a file
  // in memory. False with `error` set when the bytes are no library for
  // this machine or a library they need cannot be loaded.
  bool OpenInMemory(const char* soname, std::span<const unsigned char> bytes, std::string& error);

  // Looks up `name` into `function`; false, and the name added to `missing`,
  // when the library has no such function.
  template <typename Function>
  bool Bind(Function& function, const char* name, std::string& missing) const {
    void* address = Symbol(name);
    if (address == nullptr) {
      missing += missing.empty() ? name : std::string(", ") + name;
      return false;
    }
    function = reinterpret_cast<Function>(address);
    return true;
  }

 private:
  void* Symbol(const char* name) const;

  void* handle_ = nullptr;
};

}  // namespace lumis::dynamic
