/*
 * Writes text straight to the standard descriptors, giving up silently on an error, and tells
 * whether they are terminals.
 */
#include "platform/host/Terminal.h"

#include <unistd.h>

#include <cerrno>

namespace lumis::host {

namespace {

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    // Interrupted before any byte went out, so the same text is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void WriteToStandardOutput(std::string_view text) { WriteAll(STDOUT_FILENO, text); }
void WriteToStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text); }

}  // namespace lumis::host
