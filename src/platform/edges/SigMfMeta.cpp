/*
 * Reads and writes the JSON metadata of a sample recording and works out the names of its two
 * files. LoadSigMfMeta reads a whole file and hands the text to ParseSigMfMeta, which checks one
 * field after another and stops at the first bad one with the reason in error. SigMfMetaText goes
 * the other way and builds the text from a SigMfMeta. The datatype is required in reading, while
 * the rate and the frequency may be absent.
 */
#include "platform/edges/SigMfMeta.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lumis::edges {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  // The sizes are compared first because the subtraction is unsigned and would wrap for a name
  // shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A name with none of these endings is its own stem, so "take" and "take.sigmf-meta" both lead to
// "take.sigmf-data".
std::string Stem(const std::string& name) {
  for (const char* tail : {".sigmf-data", ".sigmf-meta", ".sigmf"})
    if (EndsWith(name, tail)) return name.substr(0, name.size() - std::string(tail).size());
  return name;
}

// The largest rate and frequency taken: beyond them a number is a mistake.
constexpr double LargestNumber = 1e12;

}  // namespace

bool IsSigMfName(const std::string& name) {
  return EndsWith(name, ".sigmf-data") || EndsWith(name, ".sigmf-meta") || EndsWith(name, ".sigmf");
}
std::string SigMfDataName(const std::string& name) { return Stem(name) + ".sigmf-data"; }
std::string SigMfMetaName(const std::string& name) { return Stem(name) + ".sigmf-meta"; }

bool ParseSigMfMeta(const std::string& text, SigMfMeta& meta, std::string& error) {
  // With exceptions turned off, text that does not parse comes back as a discarded value and
  // nothing is thrown.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "it is not JSON";
    return false;
  }
  // Here and below, contains() comes before [] because looking up a missing key in a const object
  // is undefined behaviour in this library.
  if (!doc.is_object() || !doc.contains("global") || !doc["global"].is_object()) {
    error = "it has no \"global\" object";
    return false;
  }
  const nlohmann::json& global = doc["global"];
  if (!global.contains("core:datatype") || !global["core:datatype"].is_string()) {
    error = "its \"global\" says no \"core:datatype\"";
    return false;
  }
  const std::string datatype = global["core:datatype"].get<std::string>();
  const std::optional<IqFormat> format = IqFormatOfSigMf(datatype);
  if (!format) {
    error = "its datatype \"" + datatype + "\" is none of cu8, ci16_le and cf32_le";
    return false;
  }
  if (global.contains("core:num_channels") &&
      !(global["core:num_channels"].is_number_integer() && global["core:num_channels"].get<long long>() == 1)) {
    error = "it holds more than one channel";
    return false;
  }
  SigMfMeta read;
  read.Format = *format;
  if (global.contains("core:sample_rate")) {
    const nlohmann::json& rate = global["core:sample_rate"];
    // A rate that is not a number becomes -1 and fails the same test. 2400000.0 passes and
    // 2400000.5 does not; the upper limit also keeps the cast to long long in range.
    const double value = rate.is_number() ? rate.get<double>() : -1.0;
    if (!(value > 0.0 && value <= LargestNumber && value == std::floor(value))) {
      error = "its \"core:sample_rate\" (" + rate.dump() + ") is no whole number of samples a second";
      return false;
    }
    read.Rate = static_cast<long long>(value);
  }
  if (doc.contains("captures")) {
    const nlohmann::json& captures = doc["captures"];
    if (!captures.is_array()) {
      error = "its \"captures\" is no list";
      return false;
    }
    // The first capture's frequency holds from the start.
    if (!captures.empty() && captures[0].is_object() && captures[0].contains("core:frequency")) {
      const nlohmann::json& frequency = captures[0]["core:frequency"];
      // Only the size is limited, so zero and negative frequencies pass.
      if (!frequency.is_number() || !(std::fabs(frequency.get<double>()) <= LargestNumber)) {
        error = "its \"core:frequency\" (" + frequency.dump() + ") is no frequency";
        return false;
      }
      read.CentreHz = frequency.get<double>();
    }
  }
  // Assigned after all the checks, so a refused text leaves the caller's meta as it was.
  meta = read;
  return true;
}

bool LoadSigMfMeta(const std::string& path, SigMfMeta& meta, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the SigMF metadata '" + path + "'";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!ParseSigMfMeta(text.str(), meta, error)) {
    error = "the SigMF metadata '" + path + "' is refused: " + error;
    return false;
  }
  return true;
}

std::string SigMfMetaText(const SigMfMeta& meta, const std::string& description) {
  nlohmann::json global = {{"core:datatype", SigMfDatatype(meta.Format)},
                           {"core:version", "1.0.0"},
                           {"core:num_channels", 1},
                           {"core:recorder", "lumis"},
                           {"core:description", description}};
  // A rate of 0 stands for none, so the key is left out; written as 0 it would be refused by
  // ParseSigMfMeta.
  if (meta.Rate > 0) global["core:sample_rate"] = meta.Rate;
  nlohmann::json capture = {{"core:sample_start", 0}};
  if (meta.CentreHz) capture["core:frequency"] = *meta.CentreHz;
  const nlohmann::json doc = {{"global", global}, {"captures", nlohmann::json::array({capture})},
                              {"annotations", nlohmann::json::array()}};
  return doc.dump(2) + "\n";
}

}  // namespace lumis::edges
