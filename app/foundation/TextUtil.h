#pragma once
// Text helpers shared by windows and model objects: trimming of text read from
// files and messages, letter-counter ids, wild-card filters, and cutting texts
// into lists and joining them back.
#include <set>
#include <string>
#include <vector>

namespace qel {

// Removes trailing blanks and line feeds, and trailing tabs unless the tab is
// the first character (a trailing carriage return stays); then drops leading
// blanks, control characters and bytes of 128 and up, but never the last
// character. Returns the text.
std::string &TrimText(std::string &text);

// The next id after a prefix character and a counter in A to Z: the last
// letter goes up by one, carrying into the letters before it, and all Z wraps
// to all A ("FAAAA" gives "FAAAB", "KZZZZ" gives "KAAAA"). A text shorter
// than two characters is given back unchanged.
std::string IncrementLetterId(const std::string &id);

// Case-insensitive match of a filter with "?" (any one character) and "*"
// (any run, also empty). Both are taken up to 255 characters.
bool WildcardMatch(const std::string &pattern, const std::string &text);

// The text from position up to the first delimiter character; position moves
// past the token and that delimiter and becomes -1 when nothing is left (or
// was already beyond the text). Without delimiters the whole text is one token.
std::string NextToken(const std::string &text, const std::string &delimiters, int &position);

// Tokens (NextToken) with surrounding white space removed. A text that ends
// with a delimiter, and an empty text, give a last empty token.
std::vector<std::string> SplitText(const std::string &text, const std::string &delimiters, bool skip_empty);
std::set<std::string> SplitTextToSet(const std::string &text, const std::string &delimiters);

// The comma-separated items of a text, untrimmed; empty items are dropped.
void SplitCommaList(const std::string &text, std::vector<std::string> &list);

// Trimmed items joined by the separator. With a maximum (0 or more) the text
// is cut to it, back to the last separator within, and no further item is
// taken. A trailing separator is removed.
std::string JoinTrimmedStrings(const std::vector<std::string> &items, const std::string &separator, bool skip_empty,
                               int max_length = -1);

std::string JoinWithUnderscore(const std::string &a, const std::string &b);

// The text without leading and trailing white space (spaces, tabs, line ends).
std::string TrimmedCopy(const std::string &text);
// The text with its letters in upper case.
std::string UpperCopy(std::string text);

} // namespace qel
