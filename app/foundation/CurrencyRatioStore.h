#pragma once
// Money in foreign currencies is valued in dollars with one ratio per
// currency: built-in defaults, overridden by "ToUSDCurrencyRatios.txt" when
// its check line proves the station wrote it, changed while the program runs
// and saved back at the end.
#include <map>
#include <string>

namespace qel {

inline constexpr const char *kCurrencyRatioFileName = "ToUSDCurrencyRatios.txt";

class CurrencyRatios {
public:
  // The defaults, then the file's ratios when its check matches.
  void Load();
  // Writes the file when there are ratios, then releases them. A file that
  // cannot be written is left as it was.
  void Save();
  // A three-character code and a ratio above 0; anything else is ignored.
  void SetRatio(const std::string &code, double ratio);
  // 0 for a code of other than three characters or one not stored.
  double Lookup(const std::string &code) const;
  const std::map<std::string, double> &Ratios() const { return m_ratios; }

private:
  std::map<std::string, double> m_ratios;
};

// The check line's text over the ratio lines exactly as written (each ending
// in carriage return and line feed). A keyed checksum: it proves the lines
// came from the station, it hides nothing.
std::string CurrencyRatioCheck(const std::string &lines);

// The ratios of a file's text when its check line matches (true); none
// otherwise. Lines that are not a code, '|' and a positive ratio are skipped.
bool ParseCurrencyRatioFile(const std::string &content, std::map<std::string, double> &ratios);

} // namespace qel
