/*
 * Turns symbols into base-27 root numbers. A symbol is first renamed if it is one of two Dow
 * names, then cut to its root and put in upper case. That root is looked up in a cache, and only
 * on a miss are its letters weighted and summed. Option roots go through one shared parser, so
 * both option codes see the same root and class letter. The caches have no lock and only grow.
 */
#include "libdov/pubsub/common/RootCodes.h"

#include <cctype>
#include <strings.h>

namespace dov {

uint32_t RootLetterValue(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z')
    return u - 'A' + 1;
  if (u >= 'a' && u <= 'z')
    return u - 'a' + 1;
  return 0;
}

std::string_view RenameRootSymbol(std::string_view symbol) {
  // The size test comes first because a string_view need not end in a zero byte. Only the whole
  // symbol matches, so "DOWJONES_X" passes unchanged.
  if (symbol.size() == 8 && strncasecmp(symbol.data(), "DOWJONES", 8) == 0)
    return "DJX";
  if (symbol.size() == 6 && strncasecmp(symbol.data(), "DOWDTX", 6) == 0)
    return "DTX";
  return symbol;
}

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

uint16_t StockRootCode::GetCode(std::string_view symbol) {
  symbol = RenameRootSymbol(symbol);
  std::string root;
  for (size_t i = 0; i < symbol.size() && i < 3; ++i) {
    const char c = symbol[i];
    if (IsBlank(c) || c == '_')
      break;
    // A digit takes the value of A, so "A1" becomes "AA" and gives 729 + 27 = 756.
    if (IsDigit(c))
      root += 'A';
    else if (IsLetter(c))
      root += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else
      return 0;
  }
  if (root.empty())
    return 0;
  if (const auto it = m_cache.find(root); it != m_cache.end())
    return it->second;
  // Powers of 27, aligned left: "F" gives 6 * 729 = 4374. The largest sum, "ZZZ", is 26 * 757 =
  // 19682 and fits 16 bits.
  static constexpr uint32_t kWeights[3] = {729, 27, 1};
  uint32_t code = 0;
  for (size_t i = 0; i < root.size(); ++i)
    code += RootLetterValue(root[i]) * kWeights[i];
  m_cache.emplace(root, static_cast<uint16_t>(code));
  return static_cast<uint16_t>(code);
}

OptionRootCode::Key OptionRootCode::ReadKey(std::string_view symbol) {
  Key key;
  symbol = RenameRootSymbol(symbol);
  size_t i = 0;
  bool at_bar = false;
  for (; i < symbol.size() && i < 7; ++i) {
    const char c = symbol[i];
    if (IsBlank(c) || c == '_')
      break;
    if (c == '|') {
      at_bar = true;
      break;
    }
    if (!IsDigit(c) && !IsLetter(c))
      return key;
    // Unlike in stock roots, a digit stays a digit here and later adds 0, yet it still holds its
    // position.
    key.root += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // The class letter counts only while it is still among the first seven
  // characters of the symbol.
  if (at_bar && i + 1 < symbol.size() && i + 1 < 7 && symbol[i + 1] >= 'A' && symbol[i + 1] <= 'X')
    key.class_letter = symbol[i + 1];
  key.valid = !key.root.empty();
  return key;
}

uint32_t OptionRootCode::ClassWeightCode(const std::string &root, char class_letter) {
  // Each weight is 27 times its plain counterpart, which leaves the lowest place free for the
  // class letter.
  static constexpr uint32_t kWeights[5] = {14348907, 531441, 19683, 729, 27};
  uint32_t code = 0;
  for (size_t i = 0; i < root.size() && i < 5; ++i)
    code += RootLetterValue(root[i]) * kWeights[i];
  return code + (class_letter ? RootLetterValue(class_letter) : 0);
}

uint32_t OptionRootCode::PlainWeightCode(const std::string &root) {
  static constexpr uint32_t kWeights[5] = {531441, 19683, 729, 27, 1};
  uint32_t code = 0;
  for (size_t i = 0; i < root.size() && i < 5; ++i)
    code += RootLetterValue(root[i]) * kWeights[i];
  return code;
}

namespace {

std::string CacheKey(const OptionRootCode::Key &key) {
  // No root can contain "_", so "IBM|C" stored as "IBM_C" cannot collide with a plain root.
  return key.class_letter ? key.root + "_" + key.class_letter : key.root;
}

} // namespace

uint32_t OptionRootCode::GetClassCode(std::string_view symbol) {
  const Key key = ReadKey(symbol);
  if (!key.valid)
    return 0;
  const std::string cache_key = CacheKey(key);
  if (const auto it = m_classCache.find(cache_key); it != m_classCache.end())
    return it->second;
  const uint32_t code = ClassWeightCode(key.root, key.class_letter);
  m_classCache.emplace(cache_key, code);
  return code;
}

uint32_t OptionRootCode::GetCode(std::string_view symbol) {
  const Key key = ReadKey(symbol);
  if (!key.valid)
    return 0;
  const std::string cache_key = CacheKey(key);
  // This cache is separate because the same key "IBM" stands for 4831812 here and 130458924 in the
  // class cache.
  if (const auto it = m_plainCache.find(cache_key); it != m_plainCache.end())
    return it->second;
  const uint32_t code = key.class_letter ? ClassWeightCode(key.root, key.class_letter) : PlainWeightCode(key.root);
  m_plainCache.emplace(cache_key, code);
  return code;
}

} // namespace dov
