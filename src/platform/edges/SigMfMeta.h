// SigMF metadata (NAME.sigmf-meta beside the samples in NAME.sigmf-data): the
// JSON that says what the samples are: their datatype, their rate and the
// frequency the radio was tuned to.
#pragma once

#include <optional>
#include <string>

#include "platform/edges/IqFormat.h"

namespace lumis::edges {

struct SigMfMeta {
  IqFormat Format = IqFormat::Cf32;
  long long Rate = 0;  // 0: not given
  std::optional<double> CentreHz;
};

// Whether a name is one of a SigMF recording's files (.sigmf-data,
// .sigmf-meta) or its stem (.sigmf); the two file names of it.
bool IsSigMfName(const std::string& name);
std::string SigMfDataName(const std::string& name);
std::string SigMfMetaName(const std::string& name);

// Reads the metadata's text; false with `error` saying what is wrong.
bool ParseSigMfMeta(const std::string& text, SigMfMeta& meta, std::string& error);
// Reads the metadata file; false with `error` set.
bool LoadSigMfMeta(const std::string& path, SigMfMeta& meta, std::string& error);
// The metadata's text for samples of `meta`, with a description.
std::string SigMfMetaText(const SigMfMeta& meta, const std::string& description);

}  // namespace lumis::edges
