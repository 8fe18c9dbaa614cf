// IQ samples from files and pipes in each format, SigMF metadata read and
// refused, and the iq: input's options.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <vector>

#include "platform/edges/InputChoice.h"
#include "platform/edges/IqFormat.h"
#include "platform/edges/IqReader.h"
#include "platform/edges/SigMfMeta.h"
#include "support/TempDir.h"

namespace lumis::edges {
namespace {

using Iq = std::vector<std::complex<float>>;

// Every pair the reader gives until the input ends.
Iq ReadAll(IqInput& input) {
  Iq all;
  for (;;) {
    // Three pairs at a time, so the ten pairs sent through the pipe below need at least four
    // reads. A read that gives fewer only appends what it gave, and the loop goes on until Ended.
    std::complex<float> iq[3];
    const std::ptrdiff_t n = input.Read(iq, 3);
    if (n == IqInput::Ended) return all;
    all.insert(all.end(), iq, iq + n);
  }
}

// The bytes by hand: rtl_sdr's 0 and 255 are the ends, 127.5 the middle;
// 16-bit two's complement little-endian over 32768; IEEE floats
// little-endian (0.5 is 3F000000, -2 is C0000000).
TEST(IqFormat, EachFormatsBytesAreTheValuesTheyStandFor) {
  struct Case {
    IqFormat Format;
    std::vector<std::uint8_t> Bytes;
    Iq Values;
  };
  // Two bytes make a pair in Cu8, four in Cs16, eight in Cf32, the real part first. In Cu8, 128
  // gives (128 - 127.5) / 127.5 = 0.5 / 127.5. In Cs16, the bytes 00 80 are 0x8000, which is
  // -32768 and so -1, and FF FF is -1 / 32768.
  const Case cases[] = {
      {IqFormat::Cu8, {0, 255, 128, 127}, {{-1.0f, 1.0f}, {0.5f / 127.5f, -0.5f / 127.5f}}},
      {IqFormat::Cs16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0xFF, 0xFF}, {{-1.0f, 32767 / 32768.0f}, {0.5f, -1 / 32768.0f}}},
      {IqFormat::Cf32, {0, 0, 0, 0x3F, 0, 0, 0, 0xC0}, {{0.5f, -2.0f}}},
  };
  for (const Case& c : cases) {
    // DecodeIq is told only the number of pairs, so a row whose bytes and values disagree would
    // have it read past the end of Bytes. The check stops the test first.
    ASSERT_EQ(c.Bytes.size(), c.Values.size() * IqPairBytes(c.Format));
    Iq decoded(c.Values.size());
    DecodeIq(c.Format, c.Bytes.data(), c.Values.size(), decoded.data());
    EXPECT_EQ(decoded, c.Values) << IqFormatName(c.Format);
    std::vector<std::uint8_t> encoded(c.Bytes.size());
    EncodeIq(c.Format, c.Values.data(), c.Values.size(), encoded.data());
    // Cu8 is compared only in the decoding direction here; its encoding is checked at the two
    // clipped ends below.
    if (c.Format != IqFormat::Cu8) {
      EXPECT_EQ(encoded, c.Bytes) << IqFormatName(c.Format);
    }
  }
  // A float that is no number is silence, not poison for the filters.
  const std::uint8_t nan[8] = {0, 0, 0xC0, 0x7F, 0, 0, 0x80, 0x7F};
  std::complex<float> v;
  // Read little-endian, the first four bytes are 7FC00000, a NaN, and the last four 7F800000,
  // infinity. Both parts have to come out as zero.
  DecodeIq(IqFormat::Cf32, nan, 1, &v);
  EXPECT_EQ(v, std::complex<float>(0.0f, 0.0f));
  // Out of range values are clipped when written.
  const std::complex<float> loud(3.0f, -3.0f);
  std::uint8_t bytes[4];
  // The ends are not symmetric: 3 becomes 32767 (FF 7F) and -3 becomes -32768 (00 80).
  EncodeIq(IqFormat::Cs16, &loud, 1, bytes);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes, bytes + 4)), (std::vector<std::uint8_t>{0xFF, 0x7F, 0x00, 0x80}));
  EncodeIq(IqFormat::Cu8, &loud, 1, bytes);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 0);
}

TEST(IqFileReader, PairsComeBackWholeHoweverThePipeCutsThem) {
  testing::TempDir dir;
  const std::string fifo = dir.File("iq.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::uint8_t> bytes;
  // Forty bytes are ten Cs16 pairs. They climb from 0 to 234, so the later high bytes are above
  // 127 and give negative samples too.
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 6));
  bytes.push_back(9);  // a byte of a pair with no partner: dropped
  // Opening a pipe for writing waits until a reader opens it, and the reader's open may wait
  // likewise, so the two ends need separate threads.
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    for (std::size_t at = 0, k = 0; at < bytes.size(); ++k) {
      // The pieces run 1, 2, 3, 4, 5 bytes and start over, so the cuts fall inside pairs and
      // inside single 16-bit values.
      const std::size_t n = std::min<std::size_t>(1 + k % 5, bytes.size() - at);
      out.write(reinterpret_cast<const char*>(bytes.data() + at), static_cast<std::streamsize>(n));
      // Without the flush the stream would gather the bytes in its own buffer and the uneven
      // pieces would not reach the pipe as separate writes.
      out.flush();
      at += n;
    }
  });
  IqFileReader reader(fifo, IqFormat::Cs16, 48000);
  ASSERT_TRUE(reader.Open()) << reader.Error();
  // The input ends once the writer's stream goes out of scope and closes the pipe, which is why
  // the join comes after the reading.
  const Iq got = ReadAll(reader);
  writer.join();
  // The odd byte left at the end does not count as a read error.
  EXPECT_TRUE(reader.Error().empty()) << reader.Error();
  ASSERT_EQ(got.size(), 10u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Rebuilds a sample from its low and high byte, apart from DecodeIq. For pair 5 the imaginary
    // part is bytes 132 and 138: 138 * 256 + 132 = 35460, which as a signed 16-bit value is
    // -30076, or about -0.918.
    const auto value = [&](std::size_t b) {
      return static_cast<float>(static_cast<std::int16_t>(bytes[b] | (bytes[b + 1] << 8))) / 32768.0f;
    };
    EXPECT_EQ(got[i], std::complex<float>(value(4 * i), value(4 * i + 2))) << i;
  }
}

// A recording goes back to its first sample for the next reception; a
// pipe cannot.
TEST(IqFileReader, ARecordingRewindsAPipeDoesNot) {
  testing::TempDir dir;
  dir.Write("band.cu8", {0, 255, 128, 127, 10, 20});
  IqFileReader reader(dir.File("band.cu8"), IqFormat::Cu8, 8000);
  ASSERT_TRUE(reader.Open()) << reader.Error();
  ASSERT_TRUE(reader.CanRewind());
  const Iq first = ReadAll(reader);
  ASSERT_EQ(first.size(), 3u);
  // The reader has already reported Ended here, so rewinding has to undo the end as well as the
  // position.
  ASSERT_TRUE(reader.Rewind());
  EXPECT_EQ(ReadAll(reader), first);
  const std::string fifo = dir.File("iq.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The stream is a temporary, closed at the end of the statement, so the reader gets one Cu8 pair
  // and then the end.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "ab"; });
  IqFileReader pipe(fifo, IqFormat::Cu8, 8000);
  ASSERT_TRUE(pipe.Open());
  EXPECT_FALSE(pipe.CanRewind());
  EXPECT_FALSE(pipe.Rewind());
  ReadAll(pipe);
  writer.join();
}

TEST(SigMfMeta, ReadsTheRateTheDatatypeAndTheCentre) {
  SigMfMeta meta;
  std::string error;
  // The rate is written with a decimal point but has a whole value, so it is accepted; 250000.5 in
  // the next test is not.
  ASSERT_TRUE(ParseSigMfMeta(R"({"global": {"core:datatype": "ci16_le", "core:sample_rate": 2048000.0,
      "core:version": "1.0.0"}, "captures": [{"core:sample_start": 0, "core:frequency": 7880000}],
      "annotations": []})", meta, error)) << error;
  EXPECT_EQ(meta.Format, IqFormat::Cs16);
  EXPECT_EQ(meta.Rate, 2048000);
  ASSERT_TRUE(meta.CentreHz.has_value());
  EXPECT_EQ(*meta.CentreHz, 7880000.0);
  // Only the datatype is needed.
  ASSERT_TRUE(ParseSigMfMeta(R"({"global": {"core:datatype": "cu8"}})", meta, error)) << error;
  EXPECT_EQ(meta.Format, IqFormat::Cu8);
  // The same meta held 2048000 and a centre from the parse before. Zero and an empty centre show
  // that a parse leaves no old values behind, and that a rate of 0 means none was given.
  EXPECT_EQ(meta.Rate, 0);
  EXPECT_FALSE(meta.CentreHz.has_value());
  // What the program writes, it reads back.
  SigMfMeta written;
  written.Format = IqFormat::Cf32;
  written.Rate = 250000;
  written.CentreHz = -1.5;
  ASSERT_TRUE(ParseSigMfMeta(SigMfMetaText(written, "test"), meta, error)) << error;
  EXPECT_EQ(meta.Format, IqFormat::Cf32);
  EXPECT_EQ(meta.Rate, 250000);
  // The fallback of 0 differs from -1.5, so a centre lost on the way fails the comparison instead
  // of reading an empty optional.
  EXPECT_EQ(meta.CentreHz.value_or(0), -1.5);
}

TEST(SigMfMeta, MalformedMetadataIsRefusedWithWhatIsWrong) {
  struct Case {
    const char* Text;
    const char* Says;
  };
  // The rows go from text that is not complete JSON, through a missing or wrongly typed "global"
  // and datatype, to a single bad field. A rate must be a positive whole number, and more than one
  // channel is refused even when the datatype is known.
  for (const Case c : {Case{"", "not JSON"}, Case{"{\"global\": {\"core:datatype\": \"cu8\"", "not JSON"},
                       Case{"[1, 2]", "\"global\""}, Case{"{\"global\": 3}", "\"global\""},
                       Case{"{\"global\": {}}", "core:datatype"},
                       Case{"{\"global\": {\"core:datatype\": 8}}", "core:datatype"},
                       Case{"{\"global\": {\"core:datatype\": \"ri16_le\"}}", "ri16_le"},
                       Case{"{\"global\": {\"core:datatype\": \"cu8\", \"core:sample_rate\": 0}}", "sample_rate"},
                       Case{"{\"global\": {\"core:datatype\": \"cu8\", \"core:sample_rate\": -48000}}", "sample_rate"},
                       Case{"{\"global\": {\"core:datatype\": \"cu8\", \"core:sample_rate\": 250000.5}}", "sample_rate"},
                       Case{"{\"global\": {\"core:datatype\": \"cu8\", \"core:sample_rate\": \"fast\"}}", "sample_rate"},
                       Case{"{\"global\": {\"core:datatype\": \"cu8\", \"core:num_channels\": 2}}", "channel"},
                       Case{"{\"global\": {\"core:datatype\": \"cu8\"}, \"captures\": {}}", "captures"},
                       Case{"{\"global\": {\"core:datatype\": \"cu8\"}, \"captures\": [{\"core:frequency\": \"x\"}]}",
                            "frequency"}}) {
    SigMfMeta meta;
    // Declared afresh for each row, so a message left by an earlier row cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(ParseSigMfMeta(c.Text, meta, error)) << c.Text;
    EXPECT_NE(error.find(c.Says), std::string::npos) << c.Text << ": " << error;
  }
}

TEST(InputChoice, ReadsTheIqInputsOptionsInAnyOrder) {
  InputChoice choice;
  std::string error;
  ASSERT_TRUE(ParseInputChoice("iq:-,rate=2048000,format=cu8,carrier=-12500.5", choice, error)) << error;
  EXPECT_EQ(choice.Kind, InputKind::Iq);
  EXPECT_EQ(choice.Name, "-");
  // No pace was given: the name "-" is Fast by itself, while the plain file name further down gets
  // RealTime.
  EXPECT_EQ(choice.Pace, Pacing::Fast);
  EXPECT_EQ(choice.Iq.Rate, 2048000);
  EXPECT_EQ(choice.Iq.Format, IqFormat::Cu8);
  EXPECT_EQ(choice.Iq.CarrierHz, -12500.5);
  EXPECT_FALSE(choice.Iq.CentreHz.has_value());
  ASSERT_TRUE(ParseInputChoice("iq:a,b.sigmf-data,fast,centre=4610000,format=cf32", choice, error)) << error;
  // The comma stays in the name because what follows it, "b.sigmf-data", is not an option; the
  // name ends where the first option, "fast", begins.
  EXPECT_EQ(choice.Name, "a,b.sigmf-data");
  EXPECT_EQ(choice.Pace, Pacing::Fast);
  // The choice is reused, so the 2048000 of the parse before must be gone. As in the metadata, 0
  // means that no rate was given.
  EXPECT_EQ(choice.Iq.Rate, 0);
  EXPECT_EQ(choice.Iq.Format, IqFormat::Cf32);
  EXPECT_EQ(choice.Iq.CentreHz.value_or(0), 4610000.0);
  ASSERT_TRUE(ParseInputChoice("iq:band.cu8", choice, error)) << error;
  EXPECT_EQ(choice.Pace, Pacing::RealTime);
  EXPECT_FALSE(choice.Iq.Format.has_value());
  // Refused are an empty name, a rate that is zero, negative or a word, an unknown format, an
  // empty number, one too large for a double (1e999) and one with a unit after it.
  for (const char* bad : {"iq:", "iq:,rate=8000", "iq:-,rate=0", "iq:-,rate=fast", "iq:-,rate=-8000",
                          "iq:-,format=cs8", "iq:-,carrier=", "iq:-,carrier=1e999", "iq:-,centre=7MHz"}) {
    EXPECT_FALSE(ParseInputChoice(bad, choice, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// A live radio: its device arguments keep their commas; the tuning and
// the rate are ours.
TEST(InputChoice, ReadsARadiosDeviceArgumentsAndItsTuning) {
  InputChoice choice;
  std::string error;
  ASSERT_TRUE(ParseInputChoice("soapy:driver=rtlsdr,serial=00000001,centre=4600000,carrier=8100", choice, error)) << error;
  // A radio has the same kind as a file or pipe of samples; only the Radio flag tells them apart.
  EXPECT_EQ(choice.Kind, InputKind::Iq);
  EXPECT_TRUE(choice.Iq.Radio);
  EXPECT_EQ(choice.Name, "driver=rtlsdr,serial=00000001");
  EXPECT_EQ(choice.Pace, Pacing::Fast);
  IqStream stream;
  ASSERT_TRUE(ResolveIqStream(choice, stream, error)) << error;
  EXPECT_TRUE(stream.Radio);
  // The text gave no rate. For a radio the default fills it, whereas a recording without one is
  // refused.
  EXPECT_EQ(stream.Rate, DefaultRadioRate);
  EXPECT_EQ(stream.CentreHz.value_or(0), 4600000.0);
  ASSERT_TRUE(ParseInputChoice("soapy:driver=airspyhf,rate=192000", choice, error)) << error;
  EXPECT_EQ(choice.Iq.Rate, 192000);
  // Where to tune it must be said.
  EXPECT_FALSE(ResolveIqStream(choice, stream, error));
  EXPECT_NE(error.find("centre="), std::string::npos) << error;
  // A radio needs device arguments, and the options format and realtime, one naming a file's
  // sample format and the other a pace, are not accepted for it.
  for (const char* bad : {"soapy:", "soapy:,centre=1", "soapy:driver=rtlsdr,format=cu8", "soapy:driver=rtlsdr,realtime"}) {
    EXPECT_FALSE(ParseInputChoice(bad, choice, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(InputChoice, AnIqRecordingsMetadataFillsWhatTheOptionsLeaveOpen) {
  testing::TempDir dir;
  {
    // The inner block closes the stream, so the metadata is on disk before ResolveIqStream reads
    // it.
    std::ofstream meta(dir.File("band.sigmf-meta"));
    meta << R"({"global": {"core:datatype": "ci16_le", "core:sample_rate": 250000},
               "captures": [{"core:sample_start": 0, "core:frequency": 4600000}]})";
  }
  InputChoice choice;
  std::string error;
  IqStream stream;
  // The data file, the metadata file and the bare recording name all lead to the same pair of
  // files, and DataName is the data file each time.
  for (const char* name : {"band.sigmf-data", "band.sigmf-meta", "band.sigmf"}) {
    ASSERT_TRUE(ParseInputChoice("iq:" + dir.File(name), choice, error)) << error;
    ASSERT_TRUE(ResolveIqStream(choice, stream, error)) << error;
    EXPECT_EQ(stream.DataName, dir.File("band.sigmf-data"));
    EXPECT_EQ(stream.Format, IqFormat::Cs16);
    EXPECT_EQ(stream.Rate, 250000);
    EXPECT_EQ(stream.CentreHz.value_or(0), 4600000.0);
  }
  // A carrier's frequency or its offset.
  double offset = 0;
  // With the centre at 4600000, the frequency 4610000 gives 10000, while -20000 is taken as an
  // offset already and passes through unchanged.
  ASSERT_TRUE(CarrierOffset(stream, 4610000, offset, error)) << error;
  EXPECT_EQ(offset, 10000.0);
  ASSERT_TRUE(CarrierOffset(stream, -20000, offset, error)) << error;
  EXPECT_EQ(offset, -20000.0);
  // The options win.
  ASSERT_TRUE(ParseInputChoice("iq:" + dir.File("band.sigmf-data") + ",rate=500000,format=cu8,centre=0", choice, error));
  ASSERT_TRUE(ResolveIqStream(choice, stream, error)) << error;
  EXPECT_EQ(stream.Rate, 500000);
  EXPECT_EQ(stream.Format, IqFormat::Cu8);
  // The fallback of 1 tells a centre given as 0 from none at all: an explicit 0 still replaces the
  // metadata's 4600000.
  EXPECT_EQ(stream.CentreHz.value_or(1), 0.0);
  // Without metadata the rate must be given, and a frequency needs the centre.
  ASSERT_TRUE(ParseInputChoice("iq:" + dir.File("band.cu8"), choice, error));
  EXPECT_FALSE(ResolveIqStream(choice, stream, error));
  EXPECT_NE(error.find("rate=N"), std::string::npos) << error;
  ASSERT_TRUE(ParseInputChoice("iq:" + dir.File("band.cu8") + ",rate=48000", choice, error));
  // No band.cu8 was written to the directory, so resolving succeeds from the name and the options,
  // without the samples.
  ASSERT_TRUE(ResolveIqStream(choice, stream, error)) << error;
  EXPECT_FALSE(CarrierOffset(stream, 4610000, offset, error));
  EXPECT_NE(error.find("centre="), std::string::npos) << error;
  // Missing or broken metadata is named.
  {
    std::ofstream meta(dir.File("broken.sigmf-meta"));
    meta << "{\"global\": ";
  }
  // The first name has no metadata file beside it, the second has one cut off in the middle.
  // Parsing accepts both, since the metadata is read only when the stream is resolved.
  for (const char* name : {"none.sigmf-data", "broken.sigmf-data"}) {
    ASSERT_TRUE(ParseInputChoice(std::string("iq:") + dir.File(name), choice, error));
    EXPECT_FALSE(ResolveIqStream(choice, stream, error)) << name;
    EXPECT_NE(error.find(".sigmf-meta"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lumis::edges
