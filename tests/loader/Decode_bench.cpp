// Decoding speed against memcpy, the packed size of the lumis program
// against gzip -9, and start-up of the packed lumis against the unpacked one
// (their ratio).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "loader/BlockDecoder.h"
#include "loader/LoaderSequence.h"
#include "loader/Packer.h"
#include "loader/PackedLayout.h"

extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path Unpacked = LUMIS_BINARY;
const std::filesystem::path Packed = Unpacked.parent_path() / "lumis";
const std::filesystem::path Loader = Unpacked.parent_path() / "lumis-loader";
const std::filesystem::path Stripped = Unpacked.parent_path() / "lumis-stripped";  // what is packed

Bytes ReadFile(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lumis program packed behind the build's loader, decoded once.
struct PackedProgram {
  Bytes Program = ReadFile(Stripped);
  Bytes File;
  lumis::UnpackedProgram Decoded;
  std::size_t StreamStart = 0;  // the image stream's first byte in File
  PackedProgram() {
    const std::string error = lumis::PackExecutable(Program, ReadFile(Loader), File);
    if (!error.empty()) std::fprintf(stderr, "pack: %s\n", error.c_str());
    lumis::MemoryPackedFile file(File);
    lumis::ReadPackedProgram(file, Decoded);
    // The packed part starts at the page behind the loader.
    StreamStart = (ReadFile(Loader).size() + 511) / 512 * 512 + lumis::AppHeaderBytes;
  }
};

const PackedProgram& Program() {
  static const PackedProgram program;
  return program;
}

void BM_DecodeBlocks(benchmark::State& state) {
  const PackedProgram& p = Program();
  const std::span<const std::uint8_t> input(p.File.data() + p.StreamStart, p.File.size() - p.StreamStart);
  Bytes output(p.Decoded.Image.size());
  for (auto _ : state) {
    // In runs, as the loader decodes the image stream, the last blocks one
    // by one.
    std::uint16_t checksum = lumis::ChecksumStart;
    std::size_t in = 0;
    std::size_t out = 0;
    while (out < output.size()) {
      const lumis::BlockRun run =
          lumis::DecodeBlockRun(input, in, input.size(), output, out, 0, (output.size() - out) / 16, checksum);
      in += run.Consumed;
      out += run.Blocks * 16;
      if (run.Blocks == 0) {
        in += lumis::DecodeBlock(input, in, output, out, 0, checksum);
        out += 16;
      }
    }
    benchmark::DoNotOptimize(checksum);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * output.size()));
}
BENCHMARK(BM_DecodeBlocks)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
  const PackedProgram& p = Program();
  Bytes output(p.Decoded.Image.size());
  for (auto _ : state) {
    std::memcpy(output.data(), p.Decoded.Image.data(), output.size());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * output.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// The whole loader sequence through its 1,024-byte buffer.
void BM_LoaderSequence(benchmark::State& state) {
  const PackedProgram& p = Program();
  for (auto _ : state) {
    lumis::MemoryPackedFile file(p.File);
    lumis::UnpackedProgram program;
    benchmark::DoNotOptimize(lumis::ReadPackedProgram(file, program).Outcome);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.Decoded.Image.size()));
}
BENCHMARK(BM_LoaderSequence)->Unit(benchmark::kMillisecond);

std::size_t GzipBytes(const std::filesystem::path& name) {
  const std::string command = "gzip -9 -c '" + name.string() + "' | wc -c";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  unsigned long long n = 0;
  if (std::fscanf(pipe, "%llu", &n) != 1) n = 0;
  ::pclose(pipe);
  return static_cast<std::size_t>(n);
}

// Packing the lumis program; the counters give the packed size of the
// program alone (header, streams, checksum) beside gzip -9 of the same file.
void BM_PackProgram(benchmark::State& state) {
  const PackedProgram& p = Program();
  const Bytes loader = ReadFile(Loader);
  Bytes packed;
  for (auto _ : state) {
    packed.clear();
    benchmark::DoNotOptimize(lumis::PackExecutable(p.Program, loader, packed));
  }
  const double program = static_cast<double>(p.Program.size());
  const double ours = static_cast<double>(p.File.size() - (p.StreamStart - lumis::AppHeaderBytes));
  const double gzip = static_cast<double>(GzipBytes(Stripped));
  state.counters["program_bytes"] = program;
  state.counters["packed_bytes"] = ours;
  state.counters["packed_ratio"] = ours / program;
  state.counters["gzip9_bytes"] = gzip;
  state.counters["gzip9_ratio"] = gzip / program;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.Program.size()));
}
BENCHMARK(BM_PackProgram)->Unit(benchmark::kMillisecond);

// One run of "PROGRAM --version" with its output discarded; its wall time
// in milliseconds.
double RunVersion(const std::filesystem::path& program) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string path = program.string();
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--version"), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Start-up of the packed lumis against the unpacked program, run pair by
// pair so that both meet the same load on the machine, the one that goes
// first taking turns; the median of the pairs' ratios is the figure to read
// on any machine (the medians of each side drift with the machine's load
// during the run, and a pair's ratio does not).
void BM_StartPackedAgainstUnpacked(benchmark::State& state) {
  constexpr int Pairs = 200;
  std::vector<double> unpacked;
  std::vector<double> packed;
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int i = 0; i < Pairs; ++i) {
      double u = 0;
      double p = 0;
      if (i % 2 == 0) {
        u = RunVersion(Unpacked);
        p = RunVersion(Packed);
      } else {
        p = RunVersion(Packed);
        u = RunVersion(Unpacked);
      }
      unpacked.push_back(u);
      packed.push_back(p);
      ratios.push_back(p / u);
    }
  }
  state.counters["unpacked_ms"] = Median(unpacked);
  state.counters["packed_ms"] = Median(packed);
  state.counters["packed/unpacked"] = Median(ratios);
}
BENCHMARK(BM_StartPackedAgainstUnpacked)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
