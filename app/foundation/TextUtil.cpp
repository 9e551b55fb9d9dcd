#include "app/foundation/TextUtil.h"

#include <cctype>

namespace qel {

namespace {

constexpr size_t kMaxWildcardText = 255;

bool IsSkippedLeadingChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == ' ' || u < 0x20 || u == 0x7F || u >= 0x80;
}

bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string TrimWhiteSpace(const std::string &text) {
  size_t end = text.size();
  while (end > 0 && IsWhiteSpace(text[end - 1]))
    --end;
  size_t begin = 0;
  while (begin < end && IsWhiteSpace(text[begin]))
    ++begin;
  return text.substr(begin, end - begin);
}

std::string UpperPrefix(const std::string &text, size_t limit) {
  std::string out = text.substr(0, limit);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

std::string &TrimText(std::string &text) {
  size_t end = text.size();
  while (end > 0) {
    const char c = text[end - 1];
    // A lone leading tab is kept: some files use it as an empty column.
    if (c == ' ' || c == '\n' || (c == '\t' && end > 1)) {
      --end;
      continue;
    }
    break;
  }
  text.resize(end);
  if (text.empty() || !IsSkippedLeadingChar(text[0]))
    return text;
  size_t begin = 0;
  while (begin + 1 < text.size() && IsSkippedLeadingChar(text[begin]))
    ++begin;
  text.erase(0, begin);
  return text;
}

std::string IncrementLetterId(const std::string &id) {
  if (id.size() < 2)
    return id;
  std::string next = id;
  for (size_t i = next.size() - 1; i >= 1; --i) {
    const int c = static_cast<unsigned char>(next[i]) + 1;
    if (c <= 'Z') {
      next[i] = static_cast<char>(c);
      break;
    }
    // The first counter letter wraps without touching the prefix.
    next[i] = 'A';
  }
  return next;
}

bool WildcardMatch(const std::string &pattern, const std::string &text) {
  const std::string p = UpperPrefix(pattern, kMaxWildcardText);
  const std::string t = UpperPrefix(text, kMaxWildcardText);
  size_t pi = 0;
  size_t ti = 0;
  while (ti < t.size() && (pi >= p.size() || p[pi] != '*')) {
    if (pi >= p.size() || (p[pi] != t[ti] && p[pi] != '?'))
      return false;
    ++pi;
    ++ti;
  }
  // Leaving the loop above with text left means the pattern stands on a '*',
  // so the restart point is always set before a mismatch needs it.
  size_t star_pi = 0;
  size_t star_ti = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      if (++pi == p.size())
        return true;
      star_pi = pi;
      star_ti = ti + 1;
    } else if (pi < p.size() && (p[pi] == t[ti] || p[pi] == '?')) {
      ++pi;
      ++ti;
    } else {
      pi = star_pi;
      ti = star_ti++;
    }
  }
  while (pi < p.size() && p[pi] == '*')
    ++pi;
  return pi == p.size();
}

std::string NextToken(const std::string &text, const std::string &delimiters, int &position) {
  const auto length = static_cast<int>(text.size());
  if (position < 0 || position > length) {
    position = -1;
    return {};
  }
  if (delimiters.empty()) {
    position = -1;
    return text;
  }
  size_t end = text.find_first_of(delimiters, static_cast<size_t>(position));
  if (end == std::string::npos)
    end = text.size();
  std::string token = text.substr(static_cast<size_t>(position), end - static_cast<size_t>(position));
  position = static_cast<int>(end) + 1;
  if (position > length)
    position = -1;
  return token;
}

std::vector<std::string> SplitText(const std::string &text, const std::string &delimiters, bool skip_empty) {
  std::vector<std::string> tokens;
  int position = 0;
  while (position != -1) {
    std::string token = TrimWhiteSpace(NextToken(text, delimiters, position));
    if (token.empty() && skip_empty)
      continue;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::set<std::string> SplitTextToSet(const std::string &text, const std::string &delimiters) {
  std::set<std::string> tokens;
  for (auto &token : SplitText(text, delimiters, true))
    tokens.insert(std::move(token));
  return tokens;
}

void SplitCommaList(const std::string &text, std::vector<std::string> &list) {
  list.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ',') {
      ++pos;
      continue;
    }
    size_t comma = text.find(',', pos);
    if (comma == std::string::npos)
      comma = text.size();
    list.push_back(text.substr(pos, comma - pos));
    pos = comma;
  }
}

std::string JoinTrimmedStrings(const std::vector<std::string> &items, const std::string &separator, bool skip_empty,
                               int max_length) {
  std::string joined;
  for (const auto &item : items) {
    const std::string trimmed = TrimWhiteSpace(item);
    if (!trimmed.empty() || !skip_empty) {
      joined += trimmed;
      joined += separator;
    }
    if (max_length < 0 || joined.size() <= static_cast<size_t>(max_length))
      continue;
    joined.resize(static_cast<size_t>(max_length));
    // Back to a whole item: the cut is made at the separator's first
    // character, which is what single-character separators need.
    if (!separator.empty() && joined.find(separator) != std::string::npos) {
      joined.resize(joined.rfind(separator[0]));
    }
    break;
  }
  if (!separator.empty() && joined.size() >= separator.size() &&
      joined.compare(joined.size() - separator.size(), separator.size(), separator) == 0) {
    joined.resize(joined.size() - separator.size());
  }
  return joined;
}

std::string JoinWithUnderscore(const std::string &a, const std::string &b) { return a + "_" + b; }

std::string TrimmedCopy(const std::string &text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(begin, end - begin);
}

std::string UpperCopy(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

} // namespace qel
