/*
 * Checks how the text of an input option becomes an InputChoice and what happens when that choice
 * is opened. Tables of good and bad texts go through ParseInputChoice, which fills the choice or
 * returns false with a message. The last test passes a parsed choice on to OpenEdgeSource, where a
 * missing file first shows.
 */
#include <gtest/gtest.h>

#include "platform/edges/InputChoice.h"

namespace lumis::edges {
namespace {

TEST(InputChoice, ReadsEveryFormOfTheOption) {
  struct Case {
    const char* Text;
    InputKind Kind;
    const char* Name;
    Pacing Pace;
    // Forms that give no rate leave this out and so expect the default.
    int Rate = DefaultRawRate;
  };
  // A comma ends the name only where a known option follows: "wav:a,b.flac,realtime" keeps
  // a,b.flac as its name, and "wav:/tmp/x,y" keeps everything. Pace and rate may come in either
  // order.
  for (const Case c : {Case{"serial", InputKind::Serial, "", Pacing::RealTime},
                       Case{"audio", InputKind::Audio, "", Pacing::RealTime},
                       Case{"audio:USB Audio Device", InputKind::Audio, "USB Audio Device", Pacing::RealTime},
                       Case{"wav:fax.wav", InputKind::Recording, "fax.wav", Pacing::RealTime},
                       Case{"wav:fax.wav,fast", InputKind::Recording, "fax.wav", Pacing::Fast},
                       Case{"wav:a,b.flac,realtime", InputKind::Recording, "a,b.flac", Pacing::RealTime},
                       Case{"wav:/tmp/x,y", InputKind::Recording, "/tmp/x,y", Pacing::RealTime},
                       // A pipe comes as fast as its writer sends; a file is paced.
                       Case{"raw:-", InputKind::Raw, "-", Pacing::Fast},
                       Case{"raw:-,rate=12000", InputKind::Raw, "-", Pacing::Fast, 12000},
                       Case{"raw:-,realtime,rate=48000", InputKind::Raw, "-", Pacing::RealTime, 48000},
                       Case{"raw:fax.raw", InputKind::Raw, "fax.raw", Pacing::RealTime},
                       Case{"raw:a,b.raw,rate=8000,fast", InputKind::Raw, "a,b.raw", Pacing::Fast, 8000}}) {
    InputChoice choice;
    std::string error;
    ASSERT_TRUE(ParseInputChoice(c.Text, choice, error)) << c.Text << ": " << error;
    EXPECT_EQ(choice.Kind, c.Kind) << c.Text;
    EXPECT_EQ(choice.Name, c.Name) << c.Text;
    EXPECT_EQ(choice.Pace, c.Pace) << c.Text;
    // The rate is compared for raw input alone, as the other kinds take none in their text.
    if (c.Kind == InputKind::Raw) {
      EXPECT_EQ(choice.RawRate, c.Rate) << c.Text;
    }
  }
  // Refused are empty names, also before an option, unknown or capitalised kinds, and rates that
  // are empty, end in a letter or lie just outside the range: 7999 fails where 8000 passes above.
  for (const char* bad : {"", "wav:", "wav:,fast", "com1", "Serial", "file:x.wav", "raw:", "raw:,rate=8000",
                          "raw:-,rate=7999", "raw:-,rate=384001", "raw:-,rate=", "raw:-,rate=12k"}) {
    InputChoice choice;
    std::string error;
    EXPECT_FALSE(ParseInputChoice(bad, choice, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(InputChoice, AMissingRecordingIsReportedWhenOpened) {
  InputChoice choice;
  std::string error;
  // Parsing succeeds because it does not look for the file; opening then returns null and names
  // the path.
  ASSERT_TRUE(ParseInputChoice("wav:/nonexistent/fax.wav", choice, error));
  EXPECT_EQ(OpenEdgeSource(choice, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/fax.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace lumis::edges
