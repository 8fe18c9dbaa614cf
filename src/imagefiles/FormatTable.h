// The format table: one row for each picture format, with all that the
// program knows of it. PictureFile runs a row's reader and writer; the
// name and extension lookups and the command line's usage texts read the
// rows. A new format is a codec and a row here.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "core/Palette.h"
#include "imagefiles/FileBytes.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFile.h"
#include "imagefiles/PictureFormat.h"
#include "imagefiles/RowIo.h"

namespace lumis {

struct PictureFormatRow {
  PictureFormat Format;
  // What a save appends; a name ending in it (any letter case) asks for the
  // format where ByName says so.
  std::string_view Extension;
  // The command line's name for it (receive --format); empty for a format
  // that an option chooses instead (the grey PNG: --grey).
  std::string_view Name;
  // What the usage says it is.
  std::string_view Help;
  bool ByName;   // a command-line file name's extension chooses it
  bool Desktop;  // one of the program's own formats: the viewer opens it
  FileResult (*Read)(FileBytes& bytes, const PictureStart& start, const RowSink& sink, PictureSize* refused);
  FileResult (*Write)(FileBytes& bytes, const PictureLayout& layout, const Palette& palette,
                      const std::function<void()>& beforeRows, const RowSource& source);
};

// Every row, in the order the usage texts list them.
std::span<const PictureFormatRow> PictureFormatRows();

// The row of a format; nullptr for a number that is none.
const PictureFormatRow* FormatRow(PictureFormat format);

}  // namespace lumis
