#include "platform/dynamic/SharedLibrary.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

bool SharedLibrary::OpenInMemory(const char* soname, std::span<const unsigned char> bytes, std::string& error) {
  // Loaded once a process: each file in memory would be a library of its
  // own to the dynamic loader, which knows an opened one by its soname.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE | RTLD_NOLOAD);
  if (handle_ != nullptr) return true;
  const int fd = memfd_create(soname, MFD_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot load ") + soname + ": no file in memory: " + std::strerror(errno);
    return false;
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = std::string("cannot load ") + soname + ": " + std::strerror(errno);
      close(fd);
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // The mapping outlives the descriptor.
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  close(fd);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot load ") + soname + (why != nullptr ? std::string(": ") + why : std::string());
    return false;
  }
  return true;
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

}  // namespace lumis::dynamic
