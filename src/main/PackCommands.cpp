#include "main/PackCommands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "loader/IntegrityTrailer.h"
#include "loader/Loader.h"
#include "loader/LoaderHeader.h"
#include "loader/Packer.h"
#include "main/SubCommands.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"
#include "platform/host/ExecutableMode.h"

namespace lumis::cli {

namespace {

const char* DosErrorText(std::uint16_t code) {
  switch (code) {
    case host::DosFileNotFound: return "file not found";
    case host::DosPathNotFound: return "path not found";
    case host::DosTooManyOpenFiles: return "too many open files";
    case host::DosAccessDenied: return "access denied";
    case host::DosWriteProtected: return "write-protected";
    case host::DosShortRead: return "read error";
    case host::DosShortWrite: return "disk full or file-size limit reached";
    default: return "file error";
  }
}

// Returns 1, the exit code, so that a caller can report and leave in one statement.
int FileFailure(const char* command, const char* what, const std::string& name, std::uint16_t code) {
  // The file layer refuses a directory as DOS did, with "access denied".
  std::error_code ignored;
  // Only the wording depends on this test. A path that cannot be examined gives false instead of
  // an exception, and the DOS text is used.
  if (std::filesystem::is_directory(name, ignored)) {
    std::fprintf(stderr, "lumis %s: cannot %s '%s': it is a directory\n", command, what, name.c_str());
  } else {
    std::fprintf(stderr, "lumis %s: cannot %s '%s': %s (DOS error %u)\n", command, what, name.c_str(),
                 DosErrorText(code), unsigned{code});
  }
  return 1;
}

// Each step runs only while the code is still DosOk, so the first failure is the one returned.
// After a failed read `bytes` already has the full length, so its content must not be used.
std::uint16_t ReadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes) {
  host::DosFile file;
  std::uint32_t size = 0;
  std::uint16_t code = file.Open(name, host::OpenMode::ReadOnly);
  if (code == host::DosOk) code = file.Size(size);
  if (code == host::DosOk) {
    // Read fills a buffer of the given length and does not grow the vector, so the size has to be
    // set first.
    bytes.resize(size);
    code = file.Read(bytes.data(), bytes.size());
  }
  return code;
}

// The file takes its name only once it is complete, so that OUT may be the
// input and a failed write leaves an earlier OUT as it was. A program is
// made runnable before it takes the name.
std::uint16_t WriteWholeFile(const std::string& name, const std::vector<std::uint8_t>& bytes, bool executable) {
  host::AtomicFile file;
  std::uint16_t code = file.Create(name);
  if (code == host::DosOk) code = file.Write(bytes.data(), bytes.size());
  if (code == host::DosOk && executable) code = host::MarkExecutable(file.WritingName());
  return code != host::DosOk ? code : file.Commit(host::Durability::Renamed);
}

// The usage text on --help (exit code 0), or on a wrong count of arguments
// or an option the command does not know (exit code 2); -1 when the
// command may go on. `option` is the one option it takes, if any, first;
// *taken says whether it was given. A "--" ends the options.
int UsageExit(int& argc, char** argv, int expected, const char* usage, const char* option = nullptr,
              bool* taken = nullptr) {
  bool unknown = false;
  const int optionsEnd = TakeEndOfOptions(argc, argv);
  for (int i = 0; i < optionsEnd; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    const bool known = option != nullptr && i == 0 && std::strcmp(argv[i], option) == 0;
    if (known && taken != nullptr) *taken = true;
    if (std::strncmp(argv[i], "--", 2) == 0 && !known) unknown = true;
  }
  if (argc == expected && !unknown) return -1;
  std::fputs(usage, stderr);
  return 2;
}

}  // namespace

int PackMain(int argc, char** argv) {
  const char* usage =
      "Usage: lumis pack APP LOADER OUT\n"
      "Packs the executable APP behind the loader LOADER into the self-extracting\n"
      "executable OUT. A DOS loader (MZ) carries a DOS application; an ELF loader\n"
      "(the lumis loader of this build) carries an ELF program.\n";
  // Exit code 0 (help was printed) must end the command too, hence the test for 0 or more and not
  // for nonzero.
  if (const int code = UsageExit(argc, argv, 3, usage); code >= 0) return code;
  std::vector<std::uint8_t> app;
  std::vector<std::uint8_t> loader;
  if (const auto code = ReadWholeFile(argv[0], app)) return FileFailure("pack", "read", argv[0], code);
  if (const auto code = ReadWholeFile(argv[1], loader)) return FileFailure("pack", "read", argv[1], code);
  std::vector<std::uint8_t> packed;
  if (const std::string error = PackExecutable(app, loader, packed); !error.empty()) {
    std::fprintf(stderr, "lumis pack: %s\n", error.c_str());
    return 1;
  }
  if (const auto code = WriteWholeFile(argv[2], packed, IsElfLoader(loader)))
    return FileFailure("pack", "write", argv[2], code);
  // The share is that of the whole output, loader included, against the application alone: 20000
  // bytes packed into 15000 print 75.0%, and a small application can exceed 100%. An empty one
  // would divide by zero and prints 0.0.
  std::printf("%s: %zu bytes packed into %zu (%.1f%%)\n", argv[2], app.size(), packed.size(),
              app.empty() ? 0.0 : 100.0 * static_cast<double>(packed.size()) / static_cast<double>(app.size()));
  return 0;
}

int UnpackMain(int argc, char** argv) {
  const char* usage =
      "Usage: lumis unpack PACKED OUT\n"
      "       lumis unpack --check PACKED\n"
      "Decodes the self-extracting executable PACKED, verifies it and writes the\n"
      "executable it carries to OUT (a DOS program with its header and relocation\n"
      "table rebuilt). --check only verifies. A Linux self-extracting file is\n"
      "verified twice: the CRC-32 of the whole file and the packed part's checksum.\n";
  bool checkOnly = false;
  if (const int code = UsageExit(argc, argv, 2, usage, "--check", &checkOnly); code >= 0) return code;
  const std::string name = checkOnly ? argv[1] : argv[0];
  std::vector<std::uint8_t> bytes;
  if (const auto code = ReadWholeFile(name, bytes)) return FileFailure("unpack", "read", name, code);
  // Only the Linux self-extracting file carries the CRC-32 trailer.
  const bool selfExtracting = IsElfLoader(bytes);
  const TrailerCheck crc = selfExtracting ? CheckIntegrityTrailer(bytes) : TrailerCheck::Correct;
  MemoryPackedFile file(bytes);
  UnpackedProgram program;
  const LoaderResult result = ReadPackedProgram(file, program);
  if (result.Outcome == LoaderOutcome::FileError) {
    // Memory reads fail only by running short.
    std::fprintf(stderr, "lumis unpack: '%s' is too short to be a packed executable\n", name.c_str());
    return 1;
  }
  const bool checksumCorrect = result.Outcome == LoaderOutcome::Verified;
  const std::string checks = (selfExtracting ? std::string(TrailerCheckText(crc)) + ", " : std::string()) +
                             (checksumCorrect ? "checksum correct" : "checksum mismatch");
  if (crc != TrailerCheck::Correct || !checksumCorrect) {
    std::fprintf(stderr, "lumis unpack: '%s' is damaged or not a packed executable (%s)\n", name.c_str(),
                 checks.c_str());
    return 1;
  }
  std::vector<std::uint8_t> executable;
  if (const std::string error = RebuildExecutable(program, executable); !error.empty()) {
    std::fprintf(stderr, "lumis unpack: '%s': %s\n", name.c_str(), error.c_str());
    return 1;
  }
  if (checkOnly) {
    std::printf("%s: %s, %zu bytes unpacked\n", name.c_str(), checks.c_str(), executable.size());
    return 0;
  }
  if (const auto code = WriteWholeFile(argv[1], executable, program.Header.HeaderParagraphs == 0))
    return FileFailure("unpack", "write", argv[1], code);
  std::printf("%s: %zu bytes unpacked\n", argv[1], executable.size());
  return 0;
}

}  // namespace lumis::cli
