// The record beside a picture, read back with the JSON library as a
// gallery would read it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "station/PictureRecord.h"
#include "support/TempDir.h"

namespace lumis::station {
namespace {

PictureRecord SlotRecord() {
  PictureRecord r;
  r.File = "20270104T0230Z_NMF_Surface-analysis.png";
  r.Station = "NMF";
  // Quotes inside the name: unless the writer escapes them, the text does not parse as JSON.
  r.Chart = "Surface \"analysis\"";
  r.CarrierKhz = 8682.0;
  // In hertz, while the carrier above is in kilohertz: the dial sits 1.9 kHz below it.
  r.DialHz = 8680100.0;
  r.StartUtc = 1799029815;  // 2027-01-04 02:30:15
  r.EndUtc = 1799030535;    // 02:42:15
  r.Lpm = 120;
  r.Ioc = 576;
  r.Width = 640;
  r.Rows = 500;
  r.End = "stop tone";
  r.StartTone = true;
  // This and the next two fractions are exact in binary, so the values read back can be compared
  // without a tolerance.
  r.SlantPpm = -12.5;
  r.TuningHz = 3.5;
  r.SnrDb = 21.25;
  r.Quality = 87;
  r.Version = "1.06";
  return r;
}

TEST(PictureRecord, EveryFieldUnderItsName) {
  const nlohmann::json j = nlohmann::json::parse(RecordText(SlotRecord()));
  // The 18 names are each checked below; the count catches a field added to the text but not to
  // this test.
  EXPECT_EQ(j.size(), 18u);
  EXPECT_EQ(j["file"], "20270104T0230Z_NMF_Surface-analysis.png");
  EXPECT_EQ(j["station"], "NMF");
  EXPECT_EQ(j["chart"], "Surface \"analysis\"");
  EXPECT_EQ(j["carrier_khz"], 8682.0);
  EXPECT_EQ(j["dial_hz"], 8680100.0);
  EXPECT_EQ(j["start_utc"], "2027-01-04T02:30:15Z");
  EXPECT_EQ(j["end_utc"], "2027-01-04T02:42:15Z");
  EXPECT_EQ(j["lpm"], 120);
  EXPECT_EQ(j["ioc"], 576);
  EXPECT_EQ(j["width"], 640);
  EXPECT_EQ(j["rows"], 500);
  EXPECT_EQ(j["end"], "stop tone");
  // The StartTone flag is written as words, not as a JSON boolean.
  EXPECT_EQ(j["start"], "start tone");
  EXPECT_EQ(j["slant_ppm"], -12.5);
  EXPECT_EQ(j["tuning_hz"], 3.5);
  EXPECT_EQ(j["snr_db"], 21.25);
  EXPECT_EQ(j["quality"], 87);
  EXPECT_EQ(j["program"], "lumis 1.06");
}

TEST(PictureRecord, WhatIsNotKnownIsNull) {
  PictureRecord r;
  r.File = "20270104T023507Z.png";
  r.StartTone = false;
  r.End = "lost signal";
  const nlohmann::json j = nlohmann::json::parse(RecordText(r));
  // The parsed record is const, so looking up a name can't insert a null of its own.
  for (const char* key : {"station", "chart", "carrier_khz", "dial_hz", "tuning_hz", "snr_db", "quality"})
    EXPECT_TRUE(j[key].is_null()) << key;
  EXPECT_EQ(j["start"], "no start tone");
}

TEST(PictureRecord, TheRecordTakesThePicturesNameAndReplacesNothing) {
  EXPECT_EQ(RecordNameOf("out/2027-01-04/20270104T0230Z_NMF_A.png"), "out/2027-01-04/20270104T0230Z_NMF_A.json");
  // The dot belongs to the folder: the last part has no extension to replace, so .json is
  // appended.
  EXPECT_EQ(RecordNameOf("a.b/picture"), "a.b/picture.json");
  testing::TempDir dir;
  const std::string name = dir.File("x.json");
  ASSERT_EQ(WriteRecord(name, SlotRecord()), 0);
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(name))["rows"], 500);
  PictureRecord other = SlotRecord();
  other.Rows = 1;
  // Writing to a taken name fails, and the read after it finds the first record's 500 rows, not 1.
  EXPECT_NE(WriteRecord(name, other), 0);
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(name))["rows"], 500);
  // Missing folders are not created for the record; the write fails.
  EXPECT_NE(WriteRecord(dir.File("no/such/folder.json"), other), 0);
}

}  // namespace
}  // namespace lumis::station
