/*
 * Answers questions about formats by walking the format table, so a format's extension and name
 * are kept in one place. Lookups by file name share one search that differs in which rows it
 * admits, and the usage texts share one joining routine. Both follow the table's order, so the
 * first matching row wins and the lists come out in that order.
 */
#include "imagefiles/PictureFormat.h"

#include <cctype>
#include <vector>

#include "imagefiles/FormatTable.h"

namespace lumis {

std::string_view PictureExtension(PictureFormat format) {
  const PictureFormatRow* row = FormatRow(format);
  return row != nullptr ? row->Extension : std::string_view();
}

namespace {

// With `desktop` set, just the rows marked Desktop can match; without it, every row with ByName
// can. `format` is written on a match alone.
bool FormatAmong(const std::string& name, bool desktop, PictureFormat& format) {
  const std::size_t dot = name.rfind('.');
  // A slash after the last dot means the dot belongs to a directory: "a.b/pic" has no extension.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
  std::string ext = name.substr(dot);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF. The table's extensions must be in capitals, dot included, to match.
  for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const PictureFormatRow& row : PictureFormatRows()) {
    if (row.ByName && (row.Desktop || !desktop) && ext == row.Extension) {
      format = row.Format;
      return true;
    }
  }
  return false;
}

// The rows `pick` takes, each as `text` gives it, joined.
template <class Pick, class Text>
std::string Listed(std::string_view separator, std::string_view last, Pick pick, Text text) {
  std::vector<std::string> items;
  for (const PictureFormatRow& row : PictureFormatRows())
    if (pick(row)) items.push_back(text(row));
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Three items get `separator` before the second and `last` before the third; two items get
    // `last` alone, and one gets neither.
    if (i > 0) list += i + 1 == items.size() ? last : separator;
    list += items[i];
  }
  return list;
}

bool Named(const PictureFormatRow& row) { return !row.Name.empty(); }

}  // namespace

bool FormatOfName(const std::string& name, PictureFormat& format) { return FormatAmong(name, true, format); }

bool CommandLineFormatOfName(const std::string& name, PictureFormat& format) {
  return FormatAmong(name, false, format);
}

bool FormatOfCommandLineName(std::string_view name, PictureFormat& format) {
  for (const PictureFormatRow& row : PictureFormatRows()) {
    // The match is exact, letter case included. Rows without a name are passed over, or an empty
    // argument would select one.
    if (!row.Name.empty() && row.Name == name) {
      format = row.Format;
      return true;
    }
  }
  return false;
}

std::string CommandLineExtensions() {
  return Listed(", ", " or ", [](const PictureFormatRow& row) { return row.ByName; },
                [](const PictureFormatRow& row) {
                  std::string ext(row.Extension);
                  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                  return ext;
                });
}

std::string CommandLineFormatNames(std::string_view separator, std::string_view last) {
  // Drops the dot, so ".GIF" gives "GIF"; a named row must have an extension, as substr(1) throws
  // on an empty one.
  return Listed(separator, last, Named, [](const PictureFormatRow& row) { return std::string(row.Extension.substr(1)); });
}

std::string CommandLineNames(std::string_view separator, std::string_view last) {
  return Listed(separator, last, Named, [](const PictureFormatRow& row) { return std::string(row.Name); });
}

}  // namespace lumis
