/*
 * Runs the user's shell as a child process and polls for its end. Start goes through the vectors
 * of ShellCommands until Spawn yields a pid, which stays in pid_ until WaitForEnd finds the child
 * gone. When the shell shares the program's terminal, HeldSignals is in force for that whole time.
 * Ended clears both, so that a new Start is possible.
 */
#include "platform/host/ChildShell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace lumis::host {

namespace {

// Spawns one argument vector; the child's pid, or -1 when it could not be
// started.
int Spawn(const std::vector<std::string>& args) {
  // The pointers borrow from args, which must stay unchanged until the spawn call returns; the
  // null marks the end of the vector.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t files;
  ::posix_spawnattr_init(&attr);
  ::posix_spawn_file_actions_init(&files);
  // The child starts with the usual signal handling, and without the
  // program's devices and window connection.
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across an exec, and Start may have ignored these two before
  // spawning, so without this reset the shell would inherit that.
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  ::posix_spawn_file_actions_addclosefrom_np(&files, 3);
#endif
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, argv[0], &files, &attr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&files);
  ::posix_spawnattr_destroy(&attr);
  return error == 0 ? static_cast<int>(pid) : -1;
}

}  // namespace

// While the shell runs in the program's terminal, Ctrl-C and Ctrl-\ typed
// there are the shell's, not the program's.
struct UserShell::HeldSignals {
  struct sigaction interrupt {}, quit {};

  HeldSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &interrupt);
    ::sigaction(SIGQUIT, &ignore, &quit);
  }
  ~HeldSignals() {
    ::sigaction(SIGINT, &interrupt, nullptr);
    ::sigaction(SIGQUIT, &quit, nullptr);
  }
};

ShellSetup ShellSetup::FromEnvironment() {
  ShellSetup setup;
  if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') setup.Shell = shell;
  setup.FromTerminal = ::isatty(STDIN_FILENO) == 1;
  if (const char* terminal = std::getenv("TERMINAL"); terminal != nullptr && *terminal != '\0')
    setup.TerminalWindows.emplace_back(terminal);
  setup.TerminalWindows.emplace_back("x-terminal-emulator");
  return setup;
}

std::vector<std::vector<std::string>> ShellCommands(const ShellSetup& setup) {
  if (setup.FromTerminal) return {{setup.Shell}};
  std::vector<std::vector<std::string>> commands;
  for (const std::string& window : setup.TerminalWindows) commands.push_back({window, "-e", setup.Shell});
  return commands;
}

UserShell::UserShell(ShellSetup setup) : setup_(std::move(setup)) {}
// Defined here because destroying held_ needs the complete HeldSignals, which the header only
// declares.
UserShell::~UserShell() = default;

bool UserShell::Start(std::string_view notice) {
  if (pid_ > 0) return false;
  if (setup_.FromTerminal) {
    std::fwrite(notice.data(), 1, notice.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed now so that the notice comes before anything the shell prints.
    std::fflush(stdout);
    held_ = std::make_unique<HeldSignals>();
  }
  for (const auto& command : ShellCommands(setup_)) {
    pid_ = Spawn(command);
    if (pid_ > 0) return true;
  }
  // No command started: the signal handling taken over above is given back.
  Ended();
  return false;
}

// With ms at 0 it looks once without sleeping; with 25 it looks after about 0, 10, 20 and 30 ms,
// since the limit is compared only after a look.
bool UserShell::WaitForEnd(int ms) {
  if (pid_ <= 0) return true;
  constexpr int StepMs = 10;
  for (int waited = 0;; waited += StepMs) {
    int status = 0;
    const pid_t r = ::waitpid(static_cast<pid_t>(pid_), &status, WNOHANG);
    // A failure other than an interrupted call means there is no child to wait for, so it counts
    // as the end.
    if (r == pid_ || (r < 0 && errno != EINTR)) {
      Ended();
      return true;
    }
    if (waited >= ms) return false;
    const timespec step{0, StepMs * 1000000L};
    ::nanosleep(&step, nullptr);
  }
}

void UserShell::Ended() {
  pid_ = -1;
  held_.reset();
}

}  // namespace lumis::host
