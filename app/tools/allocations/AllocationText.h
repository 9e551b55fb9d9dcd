#pragma once
// Text helpers the allocation readers share: the trimming the records were
// written for, and words read up to a delimiter with a length limit.
#include <cstddef>
#include <string>
#include <string_view>

namespace qel::alloc_text {

// Trailing blanks, tabs and line feeds (not carriage returns) and leading
// characters below '!' removed.
std::string_view Trim(std::string_view text);
// The text up to the delimiter (or the end), cut to at most limit
// characters; text moves past the delimiter, or to its end.
std::string NextWord(std::string_view &text, char delimiter, size_t limit);
// The text up to the next line feed (or the end); text moves past it.
std::string_view NextLine(std::string_view &text);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace qel::alloc_text
