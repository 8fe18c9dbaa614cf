#include "platform/dynamic/SharedLibrary.h"

#include <dlfcn.h>

namespace lumis::dynamic {

bool SharedLibrary::Open(const char* soname, std::string& error) {
  // RTLD_NODELETE: the library stays even where a handle is closed.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot load ") + soname + (why != nullptr ? std::string(": ") + why : std::string());
    return false;
  }
  return true;
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

}  // namespace lumis::dynamic
