// Usage texts wrapped to their columns, so that a text built from a table
// reads like the hand-written ones around it.
#pragma once

#include <cstddef>
#include <string>

namespace lumis::cli {

// `text` in lines of at most `width` columns, the first starting at column
// `first`, each further one indented by `indent`; a word longer than a
// line stands alone. The last line ends in a newline too.
std::string Wrapped(const std::string& text, std::size_t first, std::size_t indent, std::size_t width);

}  // namespace lumis::cli
