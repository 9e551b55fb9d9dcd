#include "app/foundation/CurrencyRatioStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <fmt/printf.h>

#include "libdov/text/NumberReaders.h"
#include "platform/core/UserFile.h"

namespace qel {

namespace {

constexpr struct {
  const char *code;
  double ratio;
} kDefaultRatios[] = {
    {"AUD", 0.97109}, {"CAD", 0.971303}, {"CHF", 1.053485}, {"DKK", 0.175185}, {"EUR", 1.305935},
    {"GBP", 1.53127}, {"HKD", 0.128822}, {"JPY", 0.010027}, {"MXN", 0.07845},  {"NOK", 0.172133},
    {"NZD", 0.80456}, {"SEK", 0.152767}, {"SGD", 0.798468}, {"TRY", 0.530661}, {"ZAR", 0.101771},
};

constexpr size_t kMaxLine = 511;

// The key of the check; it only has to be the same when the file is written
// and when it is read.
constexpr uint64_t kCheckKey = 0x51454C5241544F53ull;

std::string RatioLine(const std::string &code, double ratio) { return fmt::sprintf("%s|%lf\r\n", code, ratio); }

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

} // namespace

std::string CurrencyRatioCheck(const std::string &lines) {
  // FNV-1a over the key's bytes, the text and the key again.
  uint64_t hash = 0xCBF29CE484222325ull;
  auto mix = [&hash](unsigned char c) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  };
  for (int i = 0; i < 8; ++i)
    mix(static_cast<unsigned char>(kCheckKey >> (8 * i)));
  for (char c : lines)
    mix(static_cast<unsigned char>(c));
  for (int i = 7; i >= 0; --i)
    mix(static_cast<unsigned char>(kCheckKey >> (8 * i)));
  return fmt::sprintf("%016llX", static_cast<unsigned long long>(hash));
}

void CurrencyRatios::Load() {
  m_ratios.clear();
  for (const auto &entry : kDefaultRatios)
    m_ratios.emplace(entry.code, entry.ratio);
  m_ratios["GBX"] = m_ratios["GBP"] / 100;

  // One line per currency: a few hundred at most.
  static constexpr plat::UserFileBounds kRatioFile{
      .kind = "currency ratio file", .maxBytes = 256 << 10, .maxItems = 5'000};
  const plat::UserFileText file = plat::ReadUserFile(kCurrencyRatioFileName, kRatioFile);
  if (!file || plat::LineCount(*file.text) > kRatioFile.maxItems)
    return; // the built-in ratios stand
  std::map<std::string, double> read;
  if (!ParseCurrencyRatioFile(*file.text, read))
    return;
  for (const auto &[code, ratio] : read)
    m_ratios[code] = ratio;
}

bool ParseCurrencyRatioFile(const std::string &content, std::map<std::string, double> &ratios) {
  ratios.clear();
  std::string checkInput;
  std::string storedCheck;
  bool haveCheck = false;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos)
      end = content.size();
    std::string line = content.substr(start, std::min(end - start, kMaxLine));
    start = end + 1;
    while (!line.empty() && IsTrailingSpace(line.back()))
      line.pop_back();
    if (!line.empty() && line[0] == '#') {
      storedCheck = line.substr(1);
      haveCheck = true;
      continue;
    }
    // The check runs over the lines as they were written, each ending in
    // CR LF; a file that went through a text-mode copy (CR CR LF, or LF
    // alone) reads the same.
    checkInput += line;
    checkInput += "\r\n";
    if (line.size() > 4 && line[3] == '|') {
      const dov::NumberOr<double> ratio =
          dov::ReadPrice(std::string_view(line).substr(4), "currency ratio", dov::ReadMode::kPrefix);
      if (ratio && *ratio > 0)
        ratios[line.substr(0, 3)] = *ratio;
    }
  }
  if (!haveCheck || CurrencyRatioCheck(checkInput) != storedCheck) {
    ratios.clear();
    return false;
  }
  return true;
}

void CurrencyRatios::Save() {
  if (m_ratios.empty())
    return;
  std::string lines;
  for (const auto &[code, ratio] : m_ratios)
    lines += RatioLine(code, ratio);
  const std::string text = lines + "#" + CurrencyRatioCheck(lines);
  m_ratios.clear();
  // Written beside the old file and moved over it, so a failed write never
  // leaves half a file.
  const std::string temp = std::string(kCurrencyRatioFileName) + ".new";
  if (const std::string refusal = plat::WriteUserFile(temp, text); !refusal.empty()) {
    // Only a file of ours goes: a FIFO or a link under the name is left.
    if (refusal.find("cannot be written") != std::string::npos)
      std::remove(temp.c_str());
    return;
  }
  if (std::rename(temp.c_str(), kCurrencyRatioFileName) != 0)
    std::remove(temp.c_str());
}

void CurrencyRatios::SetRatio(const std::string &code, double ratio) {
  if (code.size() != 3 || !(ratio > 0) || !std::isfinite(ratio))
    return;
  m_ratios[code] = ratio;
}

double CurrencyRatios::Lookup(const std::string &code) const {
  if (code.size() != 3)
    return 0;
  auto found = m_ratios.find(code);
  return found == m_ratios.end() ? 0 : found->second;
}

} // namespace qel
