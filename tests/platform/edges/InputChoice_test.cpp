/*
 * Checks the text form of the input option in both directions. A text is parsed into a choice of
 * kind, name, pace and raw rate, and a kind and name are turned back into a text that must parse
 * to the same input. Parsing only reads the text; a file that is missing comes to light when the
 * choice is opened. Refusals at either step have to come with an error message.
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
    // Forms without a rate= leave this at the default, which the raw cases then expect.
    int Rate = DefaultRawRate;
  };
  // Commas may belong to the name: only known words at the end are cut off as settings.
  // "wav:a,b.flac,realtime" gives the name "a,b.flac", while "/tmp/x,y" stays whole because "y" is
  // no setting. The raw settings are read in either order.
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
    // The rate is compared for raw input alone, since the other forms in the table don't set one.
    if (c.Kind == InputKind::Raw) {
      EXPECT_EQ(choice.RawRate, c.Rate) << c.Text;
    }
  }
  // A prefix must match in case and be followed by a name, so "wav:,fast" fails with nothing
  // before its comma. A rate of 7999 is refused where 8000 passes above, and "12k" fails for its
  // trailing letter.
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
  ASSERT_TRUE(ParseInputChoice("wav:/nonexistent/fax.wav", choice, error));
  // The parse above succeeded, so a null source here comes from the opening, and the error has to
  // name the path.
  EXPECT_EQ(OpenEdgeSource(choice, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/fax.wav"), std::string::npos) << error;
}

// The help and the messages list every form the option reads, from the
// same table.
TEST(InputChoice, TheListedFormsAreTheOnesRead) {
  const std::vector<InputForm> forms = InputForms();
  ASSERT_EQ(forms.size(), 6u);
  EXPECT_EQ(forms[0].Syntax, "serial");
  EXPECT_EQ(forms[1].Syntax, "audio[:DEVICE]");
  EXPECT_EQ(forms[2].Syntax, "wav:FILE[,realtime|,fast]");
  EXPECT_EQ(forms[3].Syntax, "raw:FILE|-[,rate=N][,realtime|,fast]");
  EXPECT_EQ(forms[4].Syntax, "iq:FILE|-[,rate=N][,format=cu8|cs16|cf32][,centre=HZ][,carrier=HZ]");
  EXPECT_EQ(forms[5].Syntax, "soapy:ARGS,centre=HZ[,rate=N][,carrier=HZ]");
  for (const InputForm& form : forms) EXPECT_FALSE(form.Help.empty()) << form.Syntax;
  EXPECT_EQ(InputFormList(),
            "serial, audio[:DEVICE], wav:FILE[,realtime|,fast], raw:FILE|-[,rate=N][,realtime|,fast], "
            "iq:FILE|-[,rate=N][,format=cu8|cs16|cf32][,centre=HZ][,carrier=HZ] or "
            "soapy:ARGS,centre=HZ[,rate=N][,carrier=HZ]");
  // An unknown prefix is answered with the whole list of forms.
  InputChoice choice;
  std::string error;
  EXPECT_FALSE(ParseInputChoice("sdr:x", choice, error));
  EXPECT_NE(error.find(InputFormList()), std::string::npos) << error;
}

// What the desktop remembers of a chosen input reads back as that input.
TEST(InputChoice, AnInputsTextReadsBackAsIt) {
  struct Case {
    InputKind Kind;
    const char* Name;
    const char* Text;
  };
  // The names hold a colon and commas of their own: "audio:hw:1,0" must split at its first colon
  // only, giving "hw:1,0".
  for (const Case c : {Case{InputKind::Serial, "", "serial"}, Case{InputKind::Audio, "", "audio"},
                       Case{InputKind::Audio, "hw:1,0", "audio:hw:1,0"},
                       Case{InputKind::Recording, "/srv/fax,1.wav", "wav:/srv/fax,1.wav"}}) {
    EXPECT_EQ(InputText(c.Kind, c.Name), c.Text);
    InputChoice choice;
    std::string error;
    ASSERT_TRUE(ParseInputChoice(c.Text, choice, error)) << c.Text << ": " << error;
    EXPECT_EQ(choice.Kind, c.Kind) << c.Text;
    if (c.Kind != InputKind::Serial) {
      EXPECT_EQ(choice.Name, c.Name) << c.Text;
    }
  }
}

}  // namespace
}  // namespace lumis::edges
