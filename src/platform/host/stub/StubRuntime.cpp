// The loader stub's own run time, in place of the C library: the process
// start, the system calls and the few library functions the stub's code
// calls, each doing only what the stub asks of it. Starting a program that
// needs the dynamic linker and the C library costs more than the rest of the
// stub's own start; this one is mapped and running at once. Linked only
// into the stub (and only without the sanitizers, which need the C library).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

long SystemCall(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0) {
  long result;
  register long r10 __asm__("r10") = d;
  register long r8 __asm__("r8") = e;
  register long r9 __asm__("r9") = f;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                   : "rcx", "r11", "memory");
  return result;
}

// Linux system call numbers (x86-64).
enum : long {
  SysRead = 0, SysWrite = 1, SysClose = 3, SysFstat = 5, SysLseek = 8, SysMmap = 9, SysMunmap = 11,
  SysSigaction = 13, SysIoctl = 16, SysPwrite = 18, SysFcntl = 72, SysFtruncate = 77, SysGetcwd = 79,
  SysReadlink = 89, SysExitGroup = 231, SysOpenat = 257, SysNewfstatat = 262, SysPrlimit = 302, SysMemfdCreate = 319,
  SysExecveat = 322,
};

int errorNumber = 0;

// The kernel answers -errno; the C calls answer -1 and set errno.
long Answer(long result) {
  if (result < 0 && result > -4096) {
    errorNumber = static_cast<int>(-result);
    return -1;
  }
  return result;
}

[[noreturn]] void ExitGroup(int status) {
  for (;;) SystemCall(SysExitGroup, status);
}

void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const long n = SystemCall(SysWrite, fd, reinterpret_cast<long>(text), static_cast<long>(size));
    if (n == -EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Out of memory: the stub cannot go on, so it ends as when the program
// cannot be started.
[[noreturn]] void NoMemory() {
  static constexpr char message[] = "lumis: cannot start the unpacked program: out of memory\n";
  WriteAll(STDERR_FILENO, message, sizeof message - 1);
  ExitGroup(126);
}

// Memory in one direction only: the stub runs for a few milliseconds and
// frees nothing it would use again.
unsigned char* arenaNext = nullptr;
std::size_t arenaLeft = 0;

void* Allocate(std::size_t bytes) {
  bytes = (bytes + 15) & ~std::size_t{15};
  if (bytes > arenaLeft) {
    const std::size_t size = bytes > (std::size_t{1} << 20) ? bytes : std::size_t{1} << 20;
    const long at = SystemCall(SysMmap, 0, static_cast<long>(size), PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at < 0 && at > -4096) NoMemory();
    arenaNext = reinterpret_cast<unsigned char*>(at);
    arenaLeft = size;
  }
  void* block = arenaNext;
  arenaNext += bytes;
  arenaLeft -= bytes;
  return block;
}

// The texts the host's C library gives for the errors a file, a memory file
// or starting a program can meet.
const char* ErrorText(int error) {
  static constexpr const char* texts[] = {
      "Success", "Operation not permitted", "No such file or directory", "No such process",
      "Interrupted system call", "Input/output error", "No such device or address", "Argument list too long",
      "Exec format error", "Bad file descriptor", "No child processes", "Resource temporarily unavailable",
      "Cannot allocate memory", "Permission denied", "Bad address", "Block device required",
      "Device or resource busy", "File exists", "Invalid cross-device link", "No such device", "Not a directory",
      "Is a directory", "Invalid argument", "Too many open files in system", "Too many open files",
      "Inappropriate ioctl for device", "Text file busy", "File too large", "No space left on device",
      "Illegal seek", "Read-only file system", "Too many links", "Broken pipe",
      "Numerical argument out of domain", "Numerical result out of range", "Resource deadlock avoided",
      "File name too long", "No locks available", "Function not implemented", "Directory not empty",
      "Too many levels of symbolic links"};
  if (error >= 0 && error < static_cast<int>(sizeof texts / sizeof texts[0])) return texts[error];
  if (error == ELIBBAD) return "Accessing a corrupted shared library";
  if (error == EDQUOT) return "Disk quota exceeded";
  return nullptr;
}

bool StartsWithName(const char* entry, const char* name, std::size_t length) {
  return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

}  // namespace

extern "C" {

char** environ = nullptr;

int* __errno_location() noexcept { return &errorNumber; }

// The compiler may call these four anywhere. Plain loops here, which it is
// told not to turn back into calls.
void* memcpy(void* to, const void* from, std::size_t n) noexcept {
  void* start = to;
  __asm__ volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
  return start;
}

void* memmove(void* to, const void* from, std::size_t n) noexcept {
  auto* t = static_cast<unsigned char*>(to);
  const auto* f = static_cast<const unsigned char*>(from);
  if (t <= f || t >= f + n) return memcpy(to, from, n);
  while (n-- > 0) t[n] = f[n];
  return to;
}

void* memset(void* to, int value, std::size_t n) noexcept {
  void* start = to;
  __asm__ volatile("rep stosb" : "+D"(to), "+c"(n) : "a"(value) : "memory");
  return start;
}

int memcmp(const void* a, const void* b, std::size_t n) noexcept {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return x[i] - y[i];
  return 0;
}

// C++ declares memchr twice (const and not), so it is defined under another
// name with the C one as its symbol.
void* FindByte(const void* bytes, int value, std::size_t n) noexcept __asm__("memchr");
void* FindByte(const void* bytes, int value, std::size_t n) noexcept {
  const auto* b = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(b + i);
  return nullptr;
}

std::size_t strlen(const char* text) noexcept {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

int strncmp(const char* a, const char* b, std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    if (a[i] == '\0') return 0;
  }
  return 0;
}

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int mode = va_arg(rest, int);
  va_end(rest);
  return static_cast<int>(Answer(SystemCall(SysOpenat, AT_FDCWD, reinterpret_cast<long>(path), flags, mode)));
}

int close(int fd) { return static_cast<int>(Answer(SystemCall(SysClose, fd))); }

ssize_t read(int fd, void* buffer, std::size_t count) {
  return Answer(SystemCall(SysRead, fd, reinterpret_cast<long>(buffer), static_cast<long>(count)));
}

ssize_t write(int fd, const void* buffer, std::size_t count) {
  return Answer(SystemCall(SysWrite, fd, reinterpret_cast<long>(buffer), static_cast<long>(count)));
}

ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t at) {
  return Answer(SystemCall(SysPwrite, fd, reinterpret_cast<long>(buffer), static_cast<long>(count), at));
}

off_t lseek(int fd, off_t at, int whence) { return Answer(SystemCall(SysLseek, fd, at, whence)); }

int fstat(int fd, struct stat* info) noexcept {
  return static_cast<int>(Answer(SystemCall(SysFstat, fd, reinterpret_cast<long>(info))));
}

int stat(const char* path, struct stat* info) noexcept {
  return static_cast<int>(
      Answer(SystemCall(SysNewfstatat, AT_FDCWD, reinterpret_cast<long>(path), reinterpret_cast<long>(info), 0)));
}

int fcntl(int fd, int command, ...) {
  va_list rest;
  va_start(rest, command);
  const long argument = va_arg(rest, long);
  va_end(rest);
  return static_cast<int>(Answer(SystemCall(SysFcntl, fd, command, argument)));
}

void* mmap(void* at, std::size_t size, int protection, int flags, int fd, off_t offset) noexcept {
  const long result =
      Answer(SystemCall(SysMmap, reinterpret_cast<long>(at), static_cast<long>(size), protection, flags, fd, offset));
  return result == -1 ? MAP_FAILED : reinterpret_cast<void*>(result);
}

int munmap(void* at, std::size_t size) noexcept {
  return static_cast<int>(Answer(SystemCall(SysMunmap, reinterpret_cast<long>(at), static_cast<long>(size))));
}

int memfd_create(const char* name, unsigned flags) noexcept {
  return static_cast<int>(Answer(SystemCall(SysMemfdCreate, reinterpret_cast<long>(name), flags)));
}

int ftruncate(int fd, off_t size) noexcept { return static_cast<int>(Answer(SystemCall(SysFtruncate, fd, size))); }

ssize_t readlink(const char* path, char* buffer, std::size_t size) noexcept {
  return Answer(SystemCall(SysReadlink, reinterpret_cast<long>(path), reinterpret_cast<long>(buffer),
                           static_cast<long>(size)));
}

int isatty(int fd) noexcept {
  unsigned char settings[64];  // the kernel's terminal settings (TCGETS)
  return Answer(SystemCall(SysIoctl, fd, 0x5401, reinterpret_cast<long>(settings))) == 0 ? 1 : 0;
}

int getrlimit(__rlimit_resource_t resource, struct rlimit* limit) noexcept {
  return static_cast<int>(Answer(SystemCall(SysPrlimit, 0, resource, 0, reinterpret_cast<long>(limit))));
}

// The kernel's form differs from the C library's: one word of signal mask.
int sigaction(int signal, const struct sigaction* action, struct sigaction* previous) noexcept {
  struct KernelAction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
  } set{}, old{};
  if (action != nullptr) {
    set.handler = action->sa_handler;
    set.flags = static_cast<unsigned long>(action->sa_flags);
    set.restorer = action->sa_restorer;
    std::memcpy(&set.mask, &action->sa_mask, sizeof set.mask);
  }
  const long result = SystemCall(SysSigaction, signal, action ? reinterpret_cast<long>(&set) : 0,
                                 previous ? reinterpret_cast<long>(&old) : 0, sizeof set.mask);
  if (result == 0 && previous != nullptr) {
    std::memset(previous, 0, sizeof *previous);
    previous->sa_handler = old.handler;
    previous->sa_flags = static_cast<int>(old.flags);
    previous->sa_restorer = old.restorer;
    std::memcpy(&previous->sa_mask, &old.mask, sizeof old.mask);
  }
  return static_cast<int>(Answer(result));
}

int fexecve(int fd, char* const argv[], char* const envp[]) noexcept {
  return static_cast<int>(Answer(SystemCall(SysExecveat, fd, reinterpret_cast<long>(""), reinterpret_cast<long>(argv),
                                            reinterpret_cast<long>(envp), AT_EMPTY_PATH)));
}

char* getenv(const char* name) noexcept {
  const std::size_t length = strlen(name);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    if (StartsWithName(*entry, name, length)) return *entry + length + 1;
  return nullptr;
}

// A new environment, the variable last; the one the process started with
// stays as it was.
int setenv(const char* name, const char* value, int) noexcept {
  const std::size_t nameLength = strlen(name);
  const std::size_t valueLength = strlen(value);
  std::size_t count = 0;
  while (environ != nullptr && environ[count] != nullptr) ++count;
  auto* entry = static_cast<char*>(Allocate(nameLength + valueLength + 2));
  std::memcpy(entry, name, nameLength);
  entry[nameLength] = '=';
  std::memcpy(entry + nameLength + 1, value, valueLength + 1);
  auto** updated = static_cast<char**>(Allocate((count + 2) * sizeof(char*)));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (!StartsWithName(environ[i], name, nameLength)) updated[kept++] = environ[i];
  updated[kept++] = entry;
  updated[kept] = nullptr;
  environ = updated;
  return 0;
}

char* strerror(int error) noexcept {
  if (const char* text = ErrorText(error)) return const_cast<char*>(text);
  static char unknown[32] = "Unknown error ";
  char digits[12];
  int n = 0;
  for (unsigned value = error < 0 ? 0u - static_cast<unsigned>(error) : static_cast<unsigned>(error); n == 0 || value;
       value /= 10)
    digits[n++] = static_cast<char>('0' + value % 10);
  char* at = unknown + 14;
  if (error < 0) *at++ = '-';
  while (n > 0) *at++ = digits[--n];
  *at = '\0';
  return unknown;
}

void free(void*) noexcept {}

// Only when /proc gives no path of the running program: the absolute path
// of an existing file, every symbolic link followed.
char* realpath(const char* path, char*) noexcept {
  auto* resolved = static_cast<char*>(Allocate(PATH_MAX));
  char pending[2 * PATH_MAX];
  std::size_t length = 0;
  if (path[0] != '/') {
    if (Answer(SystemCall(SysGetcwd, reinterpret_cast<long>(resolved), PATH_MAX)) < 0) return nullptr;
    length = strlen(resolved);
    if (length == 1) length = 0;  // the root
  }
  std::size_t rest = strlen(path);
  if (rest >= sizeof pending) {
    errorNumber = ENAMETOOLONG;
    return nullptr;
  }
  std::memcpy(pending, path, rest + 1);
  const char* at = pending;
  for (int links = 0; *at != '\0';) {
    while (*at == '/') ++at;
    const char* end = at;
    while (*end != '\0' && *end != '/') ++end;
    const std::size_t part = static_cast<std::size_t>(end - at);
    if (part == 0 || (part == 1 && at[0] == '.')) {
      at = end;
      continue;
    }
    if (part == 2 && at[0] == '.' && at[1] == '.') {
      while (length > 0 && resolved[--length] != '/') {
      }
      at = end;
      continue;
    }
    if (length + 1 + part >= PATH_MAX) {
      errorNumber = ENAMETOOLONG;
      return nullptr;
    }
    const std::size_t before = length;
    resolved[length++] = '/';
    std::memcpy(resolved + length, at, part);
    length += part;
    resolved[length] = '\0';
    char target[PATH_MAX];
    const long n = SystemCall(SysReadlink, reinterpret_cast<long>(resolved), reinterpret_cast<long>(target),
                              PATH_MAX - 1);
    if (n == -EINVAL) {  // not a link
      at = end;
      continue;
    }
    if (Answer(n) < 0) return nullptr;
    if (++links > 40) {
      errorNumber = ELOOP;
      return nullptr;
    }
    // The link's target, then what was left after it.
    const std::size_t left = strlen(end);
    if (static_cast<std::size_t>(n) + left >= sizeof pending) {
      errorNumber = ENAMETOOLONG;
      return nullptr;
    }
    std::memmove(pending + n, end, left + 1);
    std::memcpy(pending, target, static_cast<std::size_t>(n));
    at = pending;
    length = target[0] == '/' ? 0 : before;
  }
  if (length == 0) resolved[length++] = '/';
  resolved[length] = '\0';
  return resolved;
}

// One thread: a guarded static is set up the first time it is met.
int __cxa_guard_acquire(long long* guard) { return *reinterpret_cast<unsigned char*>(guard) == 0; }
void __cxa_guard_release(long long* guard) { *reinterpret_cast<unsigned char*>(guard) = 1; }
void __cxa_pure_virtual() { ExitGroup(126); }

}  // extern "C"

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void operator delete(void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}

// What the standard containers call where they would throw: without
// exceptions the stub cannot go on.
namespace std {
void __throw_bad_alloc() { NoMemory(); }
void __throw_bad_array_new_length() { NoMemory(); }
void __throw_length_error(const char*) { NoMemory(); }
void __throw_bad_function_call() { ExitGroup(126); }
}  // namespace std

extern "C" {
// The stub's main (calling main by its own name is not allowed in C++).
int StubMain(int argc, char** argv) __asm__("main");

extern void (*__init_array_start[])(int, char**, char**) __attribute__((weak));
extern void (*__init_array_end[])(int, char**, char**) __attribute__((weak));

// From _start, with the stack as the kernel left it: the argument count,
// the arguments, a null, the environment, a null.
[[noreturn]] __attribute__((used)) void LumisStubStart(long* stack) {
  const int argc = static_cast<int>(stack[0]);
  char** argv = reinterpret_cast<char**>(stack + 1);
  environ = argv + argc + 1;
  for (auto* call = __init_array_start; call != __init_array_end; ++call) (*call)(argc, argv, environ);
  ExitGroup(StubMain(argc, argv));
}
}

// The entry point. A copy of the program cut short inside the stub itself
// would die of a fault on the first missing page, without a word: so the
// first thing, placed in .init right behind the file's headers (the link
// keeps code and headers in one segment), compares the file's length with
// the stub's own, as its headers give it, using nothing but the stack and
// the first page. Then the stack aligned as a call expects it.
//
// The zeroed data is stored in the file (one stored byte among it makes the
// linker store it all): the kernel would clear a zeroed part behind the
// data on a missing page, killing the program before its first instruction.
__asm__(
    ".section .bss.lumis_stored,\"awR\",@progbits\n"
    ".byte 0\n"
    ".section .init,\"ax\",@progbits\n"
    ".global _start\n"
    "_start:\n"
    "  mov %rsp, %r12\n"
    "  sub $4096, %rsp\n"
    // The file's length: fstat of /proc/self/exe (st_size at 48).
    "  mov $257, %eax\n"
    "  mov $-100, %rdi\n"
    "  lea LumisOwnFile(%rip), %rsi\n"
    "  mov $0x80000, %edx\n"
    "  syscall\n"
    "  test %rax, %rax\n"
    "  js 3f\n"  // not to be had: the stub's own checks say why
    "  mov %rax, %r13\n"
    "  mov $5, %eax\n"
    "  mov %r13, %rdi\n"
    "  mov %rsp, %rsi\n"
    "  syscall\n"
    "  mov %rax, %r15\n"
    "  mov 48(%rsp), %r14\n"
    "  mov $3, %eax\n"
    "  mov %r13, %rdi\n"
    "  syscall\n"
    "  test %r15, %r15\n"
    "  jnz 3f\n"
    // The stub's length: its section headers' end, or a segment's if later.
    "  lea __ehdr_start(%rip), %rbx\n"
    "  movzwl 0x3c(%rbx), %eax\n"
    "  movzwl 0x3a(%rbx), %edx\n"
    "  imul %rdx, %rax\n"
    "  mov 0x28(%rbx), %rcx\n"
    "  add %rax, %rcx\n"
    "  mov 0x20(%rbx), %rsi\n"
    "  add %rbx, %rsi\n"
    "  movzwl 0x38(%rbx), %r8d\n"
    "  movzwl 0x36(%rbx), %r9d\n"
    "1:\n"
    "  test %r8, %r8\n"
    "  jz 2f\n"
    "  mov 8(%rsi), %rax\n"
    "  add 32(%rsi), %rax\n"
    "  cmp %rcx, %rax\n"
    "  cmova %rax, %rcx\n"
    "  add %r9, %rsi\n"
    "  dec %r8\n"
    "  jmp 1b\n"
    "2:\n"
    "  cmp %rcx, %r14\n"
    "  jb 4f\n"
    "3:\n"
    "  mov %r12, %rsp\n"
    "  xor %ebp, %ebp\n"
    "  mov %rsp, %rdi\n"
    "  and $-16, %rsp\n"
    "  call LumisStubStart\n"
    "  hlt\n"
    // Cut short: the loader's message for a damaged file, with the file's
    // name, and its exit status.
    "4:\n"
    "  mov $89, %eax\n"
    "  lea LumisOwnFile(%rip), %rdi\n"
    "  mov %rsp, %rsi\n"
    "  mov $4095, %edx\n"
    "  syscall\n"
    "  test %rax, %rax\n"
    "  jns 5f\n"
    "  xor %eax, %eax\n"
    "5:\n"
    "  mov %rax, %r13\n"
    "  mov $1, %eax\n"
    "  mov $2, %edi\n"
    "  lea LumisCutBefore(%rip), %rsi\n"
    "  mov $8, %edx\n"
    "  syscall\n"
    "  mov $1, %eax\n"
    "  mov $2, %edi\n"
    "  mov %rsp, %rsi\n"
    "  mov %r13, %rdx\n"
    "  syscall\n"
    "  mov $1, %eax\n"
    "  mov $2, %edi\n"
    "  lea LumisCutAfter(%rip), %rsi\n"
    "  mov $LumisCutAfterEnd - LumisCutAfter, %edx\n"
    "  syscall\n"
    "  mov $231, %eax\n"
    "  mov $125, %edi\n"
    "  syscall\n"
    "  hlt\n"
    "LumisOwnFile: .asciz \"/proc/self/exe\"\n"
    "LumisCutBefore: .ascii \"lumis: '\"\n"
    "LumisCutAfter: .ascii \"' is damaged (cut short inside its loader); the program was not started\\n\"\n"
    "LumisCutAfterEnd:\n"
    ".text\n");
