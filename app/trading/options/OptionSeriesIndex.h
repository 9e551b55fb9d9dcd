#pragma once
// The option chain's series names and the two-way index of its series.
//
// A feed's option symbol is root, "_CALL_" or "_PUT_", an expiry code and the
// strike text, joined by underscores: "IBM_CALL_18JAN19_150" (day, month,
// year) or "IBM_PUT_JAN19_150" (month and year only). The index answers the
// neighbouring strike of a series within its root and expiry, and the
// neighbouring expiry within its root and strike, for the chain's stepping.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class ExpiryClassification;

// One option symbol of the feed, read apart.
struct OptionSeriesName {
  std::string root{};
  bool call = false;
  std::string expiryCode{}; // as written: "18JAN19" or "JAN19"
  int expiryKey = 0;        // year * 10000 + month * 100 + day (day 0 when not written)
  std::string strikeText{}; // as written
  double strike = 0;
};

// Reads an option symbol of the feed. None for a text that is not one: no
// root, a kind other than CALL or PUT, an expiry code other than DDMMMYY or
// MMMYY (months "JAN" to "DEC", days 1 to 31), or a strike that is not a
// non-negative price (range-checked; a refusal is logged at level 4).
std::optional<OptionSeriesName> ReadOptionSeriesName(std::string_view symbol);

// The expiry key of a "DDMMMYY" or "MMMYY" code; 0 when it is neither.
int OptionExpiryKey(std::string_view code);
// The code of a key: "18JAN19", or "JAN19" for a key without a day; empty
// for a key whose month is not 1 to 12.
std::string OptionExpiryCode(int key);

// Strikes compared with the chain's tolerance of 0.0001.
struct OptionStrikeLess {
  bool operator()(double a, double b) const { return a < b - 0.0001; }
};

class OptionSeriesIndex {
public:
  // Enters a series in both maps; false (nothing entered) when the expiry
  // code or the strike text cannot be read.
  bool Add(const std::string &root, const std::string &expiryCode, const std::string &strikeText);
  // Enters the series of a feed symbol; false when the symbol is none.
  bool AddSymbol(std::string_view symbol);

  // The neighbouring strike text of the same root and expiry, or empty when
  // the root, expiry or strike is unknown or there is no neighbour.
  std::string PrevStrike(const std::string &root, const std::string &expiryCode, const std::string &strikeText) const;
  std::string NextStrike(const std::string &root, const std::string &expiryCode, const std::string &strikeText) const;
  // The neighbouring expiry code of the same root and strike, or empty.
  std::string PrevExpiry(const std::string &root, const std::string &strikeText, const std::string &expiryCode) const;
  std::string NextExpiry(const std::string &root, const std::string &strikeText, const std::string &expiryCode) const;

  void Clear();
  bool IsEmpty() const { return m_expiriesByStrike.empty() && m_strikesByExpiry.empty(); }

private:
  std::string StepStrike(const std::string &root, const std::string &expiryCode, const std::string &strikeText,
                         bool up) const;
  std::string StepExpiry(const std::string &root, const std::string &strikeText, const std::string &expiryCode,
                         bool up) const;

  // root -> strike -> expiry keys (with the code each was entered under)
  std::map<std::string, std::map<double, std::map<int, std::string>, OptionStrikeLess>> m_expiriesByStrike;
  // root -> expiry key -> strike -> strike text
  std::map<std::string, std::map<int, std::map<double, std::string, OptionStrikeLess>>> m_strikesByExpiry;
};

// The class of an expiry as a stepped spread leg names it: "LEAP",
// "Quarterly", "Monthly", "Weekly" or "Other", tested in that order.
std::string OptionExpiryClassName(ExpiryClassification &classes, int expiryKey);

// A spread leg's series text ("IBM CALL 20MAR26 100": root, kind word, a
// DDMMMYY expiry and the strike, one blank apart) with its expiry stepped to
// the previous (direction below 0) or next one the index holds for its root
// and strike. Empty for a text of another form or when there is no
// neighbour. When the expiry's class changes, "Switched from <old> to
// <new>." is appended to the notes (on a line of its own after any text).
std::string StepOptionSeriesExpiry(const OptionSeriesIndex &index, ExpiryClassification &classes,
                                   const std::string &series, int direction, std::string &notes);
// The same with the strike, within the leg's root and expiry; no notes.
std::string StepOptionSeriesStrike(const OptionSeriesIndex &index, const std::string &series, int direction);

} // namespace qel
