// A sound server of the test's own: a private PulseAudio in a folder of
// its own (runtime folder, socket, no autospawn, no other client's
// settings), with one null sink whose monitor is the capture device the
// program receives from, stopped when the test ends. A transmission played
// into the sink (paplay) comes out of the monitor as a radio's audio comes
// out of a sound card. It runs as root as well (as the suite does in CI):
// as a per-user server, not a system one.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lumis::testing {

// The null sink's name and its monitor's, the device --input audio: takes.
inline constexpr const char* TestSink = "lumis_test";
inline constexpr const char* TestMonitor = "lumis_test.monitor";

class SoundServer {
 public:
  // Starts the server with the sink at `rate` samples a second and waits
  // (up to 10 s) until it answers; Running() says whether it does.
  SoundServer(const std::string& folder, int rate) : folder_(folder), rate_(rate) {
    ::mkdir(folder_.c_str(), 0700);
    ::mkdir((folder_ + "/run").c_str(), 0700);
    std::ofstream(folder_ + "/client.conf") << "autospawn = no\n";
    Start();
  }
  ~SoundServer() { Kill(); }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Starts it again after Kill, on the same socket.
  void Start() {
    Kill();
    const std::string socket = Socket();
    ::unlink(socket.c_str());
    const std::vector<std::string> args = {
        "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
        "--log-target=file:" + folder_ + "/server.log",
        "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1",
        "-L", std::string("module-null-sink sink_name=") + TestSink + " rate=" + std::to_string(rate_)};
    pid_ = Spawn(args, folder_ + "/server.out");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && pid_ > 0) {
      if (Run("pactl info >/dev/null 2>&1") == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // Ends the server at once, as a crash or a pulled card would.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  bool Running() const { return pid_ > 0 && Run("pactl info >/dev/null 2>&1") == 0; }

  std::string Socket() const { return folder_ + "/run/native"; }

  // What a shell needs before a client of this server: the lumis under
  // test and paplay alike.
  std::string Environment() const {
    return "export PULSE_SERVER=unix:" + Socket() + " PULSE_CLIENTCONFIG=" + folder_ + "/client.conf XDG_RUNTIME_DIR=" +
           folder_ + "/run PULSE_RUNTIME_PATH=" + folder_ + "/run/pulse HOME=" + folder_;
  }

  // Runs a shell command as a client of the server; its exit code.
  int Run(const std::string& command) const {
    const std::string line = Environment() + "; " + command;
    const int status = std::system(("bash -c '" + line + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Starts a shell command as a client of the server, its output into
  // `log`; its process.
  pid_t Begin(const std::string& command, const std::string& log) const {
    return Spawn({"bash", "-c", Environment() + "; exec " + command}, log);
  }

 private:
  pid_t Spawn(const std::vector<std::string>& args, const std::string& log) const {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The server's own folders, never the user's.
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + folder_ + "/run", "PULSE_RUNTIME_PATH=" + folder_ + "/run/pulse",
                                    "HOME=" + folder_, "PULSE_CLIENTCONFIG=" + folder_ + "/client.conf",
                                    "PATH=" + std::string(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin")};
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  std::string folder_;
  int rate_;
  pid_t pid_ = -1;
};

// Waits up to `seconds` for a process Begin started (killing it after
// them); its exit code, 128 + the signal that ended it.
inline int Finish(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Waits up to `seconds` for `text` in the file; whether it came.
inline bool WaitForText(const std::string& file, const std::string& text, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    std::ifstream in(file);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (all.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace lumis::testing
