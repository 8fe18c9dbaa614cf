// IQ recordings and streams, run as the user runs them: the test
// transmitter's SigMF and raw IQ outputs received by decode and receive,
// against the same transmission given as audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include "imagefiles/PictureFormat.h"
#include "support/RunLumis.h"
#include "support/TempDir.h"
#include "support/WedgePictures.h"

namespace lumis {
namespace {

using testing::TempDir;

// The 16-step wedge as a grey map of 16 levels, `rows` high (or reversed).
void WriteWedge(const TempDir& dir, int rows, bool reversed = false) {
  std::ofstream out(dir.File(reversed ? "reversed.pgm" : "wedge.pgm"));
  out << "P2\n640 " << rows << "\n15\n";
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < 640; ++x) out << testing::WedgeLevel(x, reversed) << (x == 639 ? "\n" : " ");
}

// A short transmission at 240 lines a minute, and its reception.
constexpr const char* Sent = "--lpm 240 --start 3 --stop 5 --tail 1 ";
constexpr const char* Received = "--lpm 240 --compression 1:1 ";

testing::LumisRun Lumis(const std::string& args, const TempDir& dir) { return testing::RunLumis(args, dir); }

double DecodedWedgeError(const std::string& in, const TempDir& dir) {
  const std::filesystem::path out = dir.File("out.fig");
  std::filesystem::remove(out);
  const testing::LumisRun run = Lumis(std::string("decode ") + Received + in + " " + out.string(), dir);
  EXPECT_EQ(run.Exit, 0) << in << ": " << run.Err;
  return testing::WedgeError(testing::ReadPicture(FormatFig, out.string()), false);
}

// The same transmission as audio and as IQ at a carrier offset, clean and
// noisy: the IQ picture is as good as the audio's. The noise is the same
// in both: an SNR in 3 kHz for the IQ, the audio's over its 5512.5 Hz,
// 2.64 dB lower for the same noise density.
TEST(IqInput, EachChannelIsReceivedAsWellAsTheSameSignalGivenAsAudio) {
  struct Case {
    const char* Noise;       // for the audio
    const char* IqNoise;     // for the IQ
    double Offset;
    const char* Format;
    double Clean;            // the most either error may be
  };
  for (const Case c : {Case{"", "", 30000, "cs16", 0.3}, Case{"", "", -90000, "cf32", 0.3},
                       Case{"--snr 9.36 ", "--snr 12 ", -30000, "cs16", 1.0},
                       Case{"--snr 7.36 ", "--snr 10 ", 0, "cu8", 1.2}}) {
    TempDir dir;
    WriteWedge(dir, 40);
    ASSERT_EQ(Lumis(std::string("generate ") + Sent + c.Noise + dir.File("wedge.pgm") + " " + dir.File("a.wav"), dir).Exit, 0);
    const std::string offset = std::to_string(static_cast<long>(c.Offset));
    const testing::LumisRun generated = Lumis(std::string("generate ") + Sent + c.IqNoise + "--iq-carrier " + offset +
                                                " --iq-format " + c.Format + " " + dir.File("wedge.pgm") + " " +
                                                dir.File("b.sigmf-data"),
                                            dir);
    ASSERT_EQ(generated.Exit, 0) << generated.Err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("b.sigmf-meta")));
    const double audio = DecodedWedgeError(dir.File("a.wav"), dir);
    const double iq = DecodedWedgeError("iq:" + dir.File("b.sigmf-data") + ",carrier=" + offset, dir);
    EXPECT_LE(audio, c.Clean) << c.Noise;
    EXPECT_LE(iq, audio * 1.05 + 0.02) << c.IqNoise << " at " << offset << " in " << c.Format << ": audio " << audio;
  }
}

// rtl_sdr's bytes from a pipe, the rate and carrier given; the carrier as
// a frequency once the centre is known.
TEST(IqInput, EightBitSamplesFromAPipeAreReceived) {
  TempDir dir;
  WriteWedge(dir, 40);
  const testing::LumisRun generated =
      Lumis(std::string("generate ") + Sent + "--iq-rate 240000 --iq-carrier 12000 " + dir.File("wedge.pgm") + " " + dir.File("band.cu8"), dir);
  ASSERT_EQ(generated.Exit, 0) << generated.Err;
  EXPECT_EQ(std::filesystem::file_size(dir.File("band.cu8")) % 2, 0u);
  const std::string pipe = " < <(cat '" + dir.File("band.cu8") + "')";
  for (const std::string input : {"iq:-,rate=240000,format=cu8,carrier=12000", "iq:-,carrier=7812000,centre=7800000,rate=240000"}) {
    const testing::LumisRun run = Lumis(std::string("decode ") + Received + input + " " + dir.File("out.fig") + pipe, dir);
    ASSERT_EQ(run.Exit, 0) << input << ": " << run.Err;
    EXPECT_LE(testing::WedgeError(testing::ReadPicture(FormatFig, dir.File("out.fig")), false), 0.3) << input;
  }
}

TEST(IqInput, ReceiveTakesAnIqRecording) {
  TempDir dir;
  WriteWedge(dir, 40);
  ASSERT_EQ(Lumis(std::string("generate ") + Sent + "--iq-carrier -20000 --iq-centre 4610000 " + dir.File("wedge.pgm") + " " +
                    dir.File("band.sigmf"),
                dir)
                .Exit,
            0);
  std::filesystem::create_directory(dir.File("pictures"));
  const testing::LumisRun run = Lumis("receive --lpm 240 --compression 1:1 --format fig --input iq:" +
                                        dir.File("band.sigmf-data") + ",carrier=4590000,fast --out " + dir.File("pictures"),
                                    dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("pictures"))) {
    ++pictures;
    EXPECT_LE(testing::WedgeError(testing::ReadPicture(FormatFig, entry.path().string()), false), 0.3) << run.Out;
  }
  EXPECT_EQ(pictures, 1) << run.Out;
}

// Three stations in one 250 kHz stream, the middle one sending the wedge
// reversed: three receivers at once, each picture its own station's (any
// of the neighbours' signal in it would show against the wedge).
TEST(IqInput, ThreeStationsInOneStreamGiveThreePicturesAtOnce) {
  TempDir dir;
  WriteWedge(dir, 40);
  WriteWedge(dir, 40, true);
  const std::string wedge = dir.File("wedge.pgm"), reversed = dir.File("reversed.pgm");
  const testing::LumisRun generated =
      Lumis(std::string("generate ") + Sent + "--snr 20 --iq-centre 7800000 --iq-carrier -100000 --iq-carrier 6000 --iq-carrier 110000 " +
                "--iq-format cs16 " + wedge + " " + reversed + " " + wedge + " " + dir.File("band.sigmf-data"),
            dir);
  ASSERT_EQ(generated.Exit, 0) << generated.Err;
  // Carriers as frequencies and as an offset.
  const testing::LumisRun run = Lumis("receive --lpm 240 --compression 1:1 --format fig --input iq:" +
                                          dir.File("band.sigmf-data") + ",fast --carrier 7700 --carrier 6 --carrier 7910 --out " +
                                          dir.Dir(),
                                      dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  struct Channel {
    const char* Folder;
    bool Reversed;
  };
  for (const Channel c : {Channel{"7700kHz", false}, Channel{"6kHz", true}, Channel{"7910kHz", false}}) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File(c.Folder))) {
      ++pictures;
      const testing::ReadBack picture = testing::ReadPicture(FormatFig, entry.path().string());
      EXPECT_NEAR(static_cast<int>(picture.Rows.size()), 40 * 192 / 256, 2) << c.Folder;
      EXPECT_LE(testing::WedgeError(picture, c.Reversed), 0.3) << c.Folder;
      // Each picture is logged with its folder.
      EXPECT_NE(run.Out.find(entry.path().string()), std::string::npos) << run.Out;
    }
    EXPECT_EQ(pictures, 1) << c.Folder << ": " << run.Out;
  }
  // A carrier outside the stream, or without an IQ input, is refused.
  EXPECT_EQ(Lumis("receive --input iq:" + dir.File("band.sigmf-data") + " --carrier 7700 --carrier 7990 --out " + dir.Dir(), dir).Exit, 1);
  EXPECT_EQ(Lumis("receive --input raw:-,rate=8000 --carrier 7700 < /dev/null", dir).Exit, 2);
}

// Two copies of one broadcast merged: the picture and its record beside
// it, every row from one copy or the other.
TEST(IqInput, CombineMergesTheCopiesOfOneBroadcast) {
  TempDir dir;
  WriteWedge(dir, 40);
  ASSERT_EQ(Lumis(std::string("generate ") + Sent + "--snr 15 --iq-carrier -50000 --iq-carrier 40000 --iq-format cs16 " +
                      dir.File("wedge.pgm") + " " + dir.File("two.sigmf-data"),
                  dir)
                .Exit,
            0);
  const testing::LumisRun run = Lumis("receive --lpm 240 --compression 1:1 --format fig --input iq:" +
                                          dir.File("two.sigmf-data") + ",fast --carrier -50 --carrier 40 --combine --out " +
                                          dir.Dir(),
                                      dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  std::vector<std::filesystem::path> merged;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
    if (entry.path().extension() == ".FIG") merged.push_back(entry.path());
  ASSERT_EQ(merged.size(), 1u) << run.Out;
  const testing::ReadBack picture = testing::ReadPicture(FormatFig, merged[0].string());
  EXPECT_NEAR(static_cast<int>(picture.Rows.size()), 30, 2);
  // No worse than the copies, whose noise is alike.
  double copies = 99;
  for (const char* folder : {"-50kHz", "40kHz"})
    for (const auto& entry : std::filesystem::directory_iterator(dir.File(folder)))
      copies = std::min(copies, testing::WedgeError(testing::ReadPicture(FormatFig, entry.path().string()), false));
  EXPECT_LE(testing::WedgeError(picture, false), copies + 0.05);
  const std::filesystem::path recordName = std::filesystem::path(merged[0]).replace_extension(".json");
  std::ifstream record(recordName);
  ASSERT_TRUE(record.good());
  const std::string text((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
  for (const char* key : {"\"rows_taken\"", "\"carrier\": \"-50kHz\"", "\"carrier\": \"40kHz\"", "\"snr_db\""})
    EXPECT_NE(text.find(key), std::string::npos) << text;
  unsigned rows = 0, fromA = 0, fromB = 0;
  const std::size_t at = run.Out.find("combined ");
  ASSERT_NE(at, std::string::npos) << run.Out;
  const std::size_t colon = run.Out.find(": ", at);
  ASSERT_EQ(std::sscanf(run.Out.c_str() + colon, ": %u rows, %u from -50kHz (%*f dB), %u from 40kHz", &rows, &fromA, &fromB), 3)
      << run.Out;
  EXPECT_EQ(rows, picture.Rows.size());
  EXPECT_EQ(fromA + fromB, rows);
  // Copies of one broadcast, not of an IQ input's one carrier.
  EXPECT_EQ(Lumis("receive --input iq:" + dir.File("two.sigmf-data") + " --carrier 40 --combine", dir).Exit, 2);
}

// One broadcast on two frequencies, each copy through its own two-path
// fading channel (the usual moderate ionospheric one: 1 ms apart, 0.5 Hz
// Doppler spread) at 10 dB: the merged picture is clearly better than the
// better copy.
TEST(IqInput, CombinedFadingCopiesAreClearlyBetterThanTheBetterCopy) {
  TempDir dir;
  WriteWedge(dir, 160);
  const testing::LumisRun generated =
      Lumis(std::string("generate ") + Sent + "--fading moderate --snr 10 --iq-carrier -50000 --iq-carrier 40000 " +
                "--iq-format cs16 " + dir.File("wedge.pgm") + " " + dir.File("two.sigmf-data"),
            dir);
  ASSERT_EQ(generated.Exit, 0) << generated.Err;
  const testing::LumisRun run = Lumis("receive --lpm 240 --compression 1:1 --format fig --input iq:" +
                                          dir.File("two.sigmf-data") + ",fast --carrier -50 --carrier 40 --combine --out " +
                                          dir.Dir(),
                                      dir);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  std::vector<double> copies;
  for (const char* folder : {"-50kHz", "40kHz"})
    for (const auto& entry : std::filesystem::directory_iterator(dir.File(folder)))
      copies.push_back(testing::WedgeError(testing::ReadPicture(FormatFig, entry.path().string()), false));
  ASSERT_EQ(copies.size(), 2u) << run.Out;
  double merged = 99;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
    if (entry.path().extension() == ".FIG") merged = testing::WedgeError(testing::ReadPicture(FormatFig, entry.path().string()), false);
  const double better = std::min(copies[0], copies[1]);
  std::printf("fading copies' mean level error %.3f and %.3f, merged %.3f (%.0f %% of the better)\n", copies[0],
              copies[1], merged, 100 * merged / better);
  EXPECT_LT(merged, 0.8 * better) << run.Out;
}

// SoapySDR is loaded by a live radio's input only, and a radio that is not
// there is named with the device layer's own reason.
TEST(IqInput, OnlyALiveRadioLoadsTheDeviceLayer) {
  TempDir dir;
  WriteWedge(dir, 20);
  ASSERT_EQ(Lumis(std::string("generate ") + Sent + dir.File("wedge.pgm") + " " + dir.File("band.cu8"), dir).Exit, 0);
  const testing::LumisRun decoded = testing::RunLumis(
      std::string("decode ") + Received + "iq:" + dir.File("band.cu8") + ",rate=250000 " + dir.File("out.png"), dir,
      "export LD_DEBUG=files");
  EXPECT_EQ(decoded.Exit, 0);
  EXPECT_NE(decoded.Err.find("libc.so.6"), std::string::npos);  // the loader's record is there
  EXPECT_EQ(decoded.Err.find("libSoapySDR"), std::string::npos);
  const testing::LumisRun radio = testing::RunLumis(
      "receive --input soapy:driver=lumis-test-none,centre=4600000 --out " + dir.Dir(), dir, "export LD_DEBUG=files");
  EXPECT_EQ(radio.Exit, 1);
  EXPECT_NE(radio.Err.find("libSoapySDR"), std::string::npos);
  EXPECT_NE(radio.Err.find("lumis receive: the radio 'driver=lumis-test-none' cannot be opened"), std::string::npos)
      << radio.Err;
}

// What cannot be received is refused with a message that says why, before
// anything is written.
TEST(IqInput, MalformedMetadataAndImpossibleRatesAreRefused) {
  TempDir dir;
  dir.Write("band.cu8", std::vector<std::uint8_t>(4000, 128));
  dir.Write("band.sigmf-data", std::vector<std::uint8_t>(4000, 128));
  const auto meta = [&](const std::string& text) {
    std::ofstream(dir.File("band.sigmf-meta"), std::ios::trunc) << text;
  };
  struct Case {
    std::string Meta;  // empty: none
    std::string Input;
    const char* Says;
  };
  const std::string data = dir.File("band.sigmf-data"), raw = dir.File("band.cu8");
  for (const Case& c : {Case{"", "iq:" + data, "band.sigmf-meta"},
                        Case{"{\"global\": {\"core:datatype\": \"cu8\", ", "iq:" + data, "not JSON"},
                        Case{"{\"global\": {\"core:datatype\": \"rf32_le\"}}", "iq:" + data, "rf32_le"},
                        Case{"{\"global\": {\"core:datatype\": \"cu8\", \"core:sample_rate\": -1}}", "iq:" + data,
                             "sample_rate"},
                        Case{"{\"global\": {\"core:datatype\": \"cu8\"}}", "iq:" + data, "rate=N"},
                        Case{"{\"global\": {\"core:datatype\": \"cu8\", \"core:sample_rate\": 4000}}", "iq:" + data,
                             "impossible IQ rate 4000"},
                        Case{"", "iq:" + raw, "rate=N"},
                        Case{"", "iq:" + raw + ",rate=7999", "impossible IQ rate 7999"},
                        Case{"", "iq:" + raw + ",rate=900000000", "impossible IQ rate 900000000"},
                        Case{"", "iq:" + raw + ",rate=250000,carrier=123000", "leaves the band"},
                        Case{"", "iq:" + raw + ",rate=250000,carrier=4610000", "centre="}}) {
    std::filesystem::remove(dir.File("band.sigmf-meta"));
    if (!c.Meta.empty()) meta(c.Meta);
    const testing::LumisRun run = Lumis("decode " + c.Input + " " + dir.File("out.png"), dir);
    EXPECT_EQ(run.Exit, 1) << c.Input << " " << c.Meta;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << c.Input << " " << c.Meta << ": " << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
  }
  // The desktop takes the same input, and refuses it alike.
  const testing::LumisRun desktop = Lumis("--input iq:" + raw + ",rate=7999", dir);
  EXPECT_EQ(desktop.Exit, 2);
  EXPECT_NE(desktop.Err.find("impossible IQ rate 7999"), std::string::npos) << desktop.Err;
  // Nor does the transmitter write what could not be received.
  for (const std::string& args : {std::string("--iq-rate 4000 "), std::string("--iq-carrier 200000 "),
                                  std::string("--rate 11025 "), std::string("--white 3500 ")}) {
    const testing::LumisRun run = Lumis("generate --test-chart " + args + dir.File("x.sigmf-data"), dir);
    EXPECT_EQ(run.Exit, 2) << args;
    EXPECT_FALSE(run.Err.empty()) << args;
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.sigmf-data"))) << args;
  }
}

}  // namespace
}  // namespace lumis
