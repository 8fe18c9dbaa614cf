/*
 * Builds a radio band with one fax station for each carrier offset and writes it as raw IQ samples
 * or as a SigMF recording. IqOutputFormat tells from the output's name whether IQ is wanted and in
 * which sample format; GenerateIq takes that answer. It first makes each station's audio in
 * memory, then has the stations mixed into the band and encodes the result block by block into the
 * file. WriteWhole carries both the data and the metadata file.
 */
#include "main/GenerateIq.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <limits>

#include "imagefiles/FileResult.h"
#include "main/SubCommands.h"
#include "platform/edges/SigMfMeta.h"
#include "platform/host/AtomicFile.h"
#include "signal/SidebandDemodulator.h"
#include "transmitter/IqTransmitter.h"

namespace lumis::cli {

namespace {

constexpr const char* Command = "generate";

// Writes the file `name` through `write`, complete or not at all.
bool WriteWhole(const std::string& name, const std::function<bool(host::AtomicFile&)>& write, std::string& error) {
  // A single code runs through the steps: each one happens only if it is still DosOk, so Commit is
  // not reached after a failed Create or write. A false from write is reported as a short write.
  host::AtomicFile out;
  std::uint16_t code = out.Create(name);
  if (code == host::DosOk && !write(out)) code = host::DosShortWrite;
  if (code == host::DosOk) code = out.Commit(host::Durability::Renamed);
  if (code != host::DosOk) error = "cannot write '" + name + "': " + FileResultText(code);
  return code == host::DosOk;
}

}  // namespace

// For a SigMF name the requested format counts, with cf32 as the default; for other names the
// extension does.
std::optional<edges::IqFormat> IqOutputFormat(const std::string& out, const IqRequest& request) {
  if (edges::IsSigMfName(out)) return request.Format.value_or(edges::IqFormat::Cf32);
  // The extension in any letter case names the format.
  std::string extension = std::filesystem::path(out).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The extension includes its dot, so ".cu8" is looked up as "cu8". The test for empty is needed
  // because substr(1) of an empty string throws.
  return extension.empty() ? std::nullopt : edges::IqFormatOfName(extension.substr(1));
}

int GenerateIq(const FaxSignal& sent, const ChannelSettings& channel, const std::vector<GreyPicture>& pictures,
               const IqRequest& request, edges::IqFormat format, const std::string& out) {
  FaxSignal signal = sent;
  // Without --iq-carrier there is one station, at the centre.
  std::vector<double> offsets = request.Offsets.empty() ? std::vector<double>{0.0} : request.Offsets;
  // One picture serves any number of carriers; otherwise the counts must agree, which the index k
  // below relies on.
  if (pictures.size() != 1 && pictures.size() != offsets.size())
    return UsageError(Command, "needs one picture, or one for each --iq-carrier");
  if (std::max(signal.BlackHz, signal.WhiteHz) > SidebandTopHz)
    return UsageError(Command, "black and white must lie in the sideband, below " +
                                   std::to_string(static_cast<int>(SidebandTopHz)) + " Hz");
  IqBand band;
  // The noise is the band's, not each station's audio's.
  band.SnrDb = channel.SnrDb;
  // The band gets the seed as given; the stations count up from it.
  band.NoiseSeed = channel.Seed;
  std::vector<IqStation> stations;
  // Plans each station's sideband from the same request.Rate, since the stations share one band;
  // an offset the plan refuses ends the run before a file is created.
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    SidebandPlan plan;
    std::string error;
    if (!PlanSideband(request.Rate, offsets[k], plan, error)) return UsageError(Command, error);
    band.Rate = plan.InputRate;
    band.AudioRate = plan.AudioRate;
    // The audio must be generated at the plan's rate, not at the one a WAV recording would have.
    signal.SampleRate = plan.AudioRate;
    IqStation station;
    station.OffsetHz = offsets[k];
    // A copy for each station, so that they fade independently: with --seed 1 the first uses seed
    // 1, the second 2. The infinite ratio turns off the noise in the audio, as the band adds its
    // own.
    ChannelSettings own = channel;
    own.SnrDb = std::numeric_limits<double>::infinity();
    own.Seed = channel.Seed + static_cast<std::uint32_t>(k);  // wrapping is fine: another seed
    GenerateFaxThrough(signal, own, pictures[pictures.size() == 1 ? 0 : k], [&](const float* s, std::size_t n) {
      station.Audio.insert(station.Audio.end(), s, s + n);
      return true;
    });
    stations.push_back(std::move(station));
  }
  const std::string data = edges::IsSigMfName(out) ? edges::SigMfDataName(out) : out;
  std::string error;
  // Kept outside the callback so that its memory is used again from block to block.
  std::vector<std::uint8_t> bytes;
  const bool written = WriteWhole(data, [&](host::AtomicFile& file) {
    return TransmitIq(band, stations, [&](const std::complex<float>* iq, std::size_t n) {
      // A block of 1000 pairs takes 8000 bytes as cf32 and 4000 as cs16.
      bytes.resize(n * edges::IqPairBytes(format));
      edges::EncodeIq(format, iq, n, bytes.data());
      return file.Write(bytes.data(), bytes.size()) == host::DosOk;
    });
  }, error);
  if (!written) return Failure(Command, error);
  // Raw samples have no metadata, so they are done here.
  if (!edges::IsSigMfName(out)) return 0;
  edges::SigMfMeta meta;
  meta.Format = format;
  meta.Rate = band.Rate;
  meta.CentreHz = request.CentreHz;
  std::string description = "lumis test transmitter: radiofax as the upper sideband above";
  // Rounded to whole hertz, as to_string of a double would add six decimals.
  for (const double offset : offsets) description += " " + std::to_string(std::llround(offset));
  description += " Hz from the centre";
  const std::string text = edges::SigMfMetaText(meta, description);
  if (!WriteWhole(edges::SigMfMetaName(out), [&](host::AtomicFile& file) {
        return file.Write(text.data(), text.size()) == host::DosOk;
      }, error))
    return Failure(Command, error);
  return 0;
}

}  // namespace lumis::cli
