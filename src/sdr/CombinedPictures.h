// lumis receive --combine: the pictures of two or three copies of one
// broadcast, as each copy's receiver saves them, merged into one picture
// once every copy has given its picture, and a line saying how many rows
// came from which copy and how good each was.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imagefiles/PictureFormat.h"
#include "sdr/SignalLog.h"

namespace lumis::sdr {

struct CopyPicture {
  std::string File;  // as the copy's receiver saved it
  double StartSeconds = 0.0;  // where its first row began in the input
  double RowSeconds = 0.0;    // the input's time a row takes
};

class CombinedPictures {
 public:
  // The copies' names (for the report) and signal logs; the merged
  // pictures go into `directory` in `format`.
  CombinedPictures(std::vector<std::string> names, std::vector<std::shared_ptr<SignalLog>> logs, PictureFormat format,
                   std::string directory);

  // Copy `copy` has saved a picture (from any copy's thread). A copy whose
  // partners are far behind or ahead gives its picture alone; the merge
  // waits for all. False with `error` set when the merged picture could not
  // be written.
  bool Add(std::size_t copy, const CopyPicture& picture, std::string& error);

 private:
  bool Merge(std::string& error);

  std::vector<std::string> names_;
  std::vector<std::shared_ptr<SignalLog>> logs_;
  PictureFormat format_;
  std::string directory_;
  std::mutex lock_;
  std::vector<std::unique_ptr<CopyPicture>> waiting_;
};

}  // namespace lumis::sdr
