#pragma once
// Pair templates: everything a user sets up for one pair, stored as one line
// of 56 comma-separated fields in the settings file (section "ArbOrder2", key
// "Window" and a number from 0 to 2999), and the document's register of the
// templates keyed by that settings key.
//
// A stored line is read at most 511 characters deep and each field at most
// 31 characters, so a template is saved only when its line and every field
// fit (otherwise nothing is written and the user is told): what is stored
// reads back whole. Numbers in a line go through range-checked readers: a
// field that is no number of its kind, or past its type, is logged and leaves
// its member at the default. Texts cannot hold commas.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/tools/pairs/PairServices.h"

namespace qel {

class PairSecurities;
class PairUserNotices;
class ArbTemplateCollection;

inline constexpr char kArbTemplateSection[] = "ArbOrder2";
inline constexpr int kArbTemplateKeyCount = 3000; // "Window0".."Window2999"
inline constexpr size_t kArbTemplateLineMax = 511;
inline constexpr size_t kArbTemplateFieldMax = 31;
inline constexpr int kArbTemplateFieldCount = 56;

// "Window" and the number.
std::string MakeArbWindowKey(int number);
// The number of a key "Window0".."Window2999" (the prefix in any case, as
// the settings file compares keys); nullopt for any other key.
std::optional<int> ReadArbWindowKey(std::string_view key);

class ArbTemplateItem {
public:
  ArbTemplateItem() { SetSymbol(""); }

  // Fills the symbol texts and the option members; an option symbol needs
  // root, call/put word, date, strike and open/close word, else it is logged
  // and the previous symbol texts stay.
  void SetSymbol(const std::string &text);
  std::string GetSymbol() const { return m_symbol; }
  std::string GetUnderscoreSymbol() const { return m_underscoreSymbol; }
  std::string GetDisplaySymbol() const { return m_displaySymbol; }
  bool operator==(const ArbTemplateItem &) const = default;

  uint8_t m_toCover = 0;
  int32_t m_side = 0; // '1' buy .. '6' sell short exempt; 0 none
  int32_t m_quantityType = 0;
  double m_quantityAmount = 0;
  int32_t m_quantityMaxForOBOA = 0;
  int32_t m_roundingForOBOA = 0;
  int32_t m_priceType = 0;
  int32_t m_centsUpOrDown = 0;
  double m_percentUpOrDown = 0;
  uint8_t m_autoFx = 0;
  std::string m_forcedCurrency;
  uint8_t m_fxSpot = 0;
  std::string m_symbol;
  std::string m_root;
  std::string m_underscoreSymbol;
  std::string m_displaySymbol;
  int32_t m_contractSize = 1;
  uint8_t m_isOption = 0;
  int32_t m_putCall = 0;
  int32_t m_expiryDay = 0;
  int32_t m_expiryMonth = 0;
  int32_t m_expiryYear = 0;
  double m_strike = 0;
  uint8_t m_openClose = 0;
};

class ArbTemplate {
public:
  explicit ArbTemplate(const std::string &windowKey);

  // Every member to its default but WindowKey.
  void Clear();

  // --- the stored line
  std::string Format() const;
  std::string GetLine() const { return Format(); }
  // 0, or -1 for a missing text.
  int Parse(const char *text);
  // Why the line cannot be stored whole (empty when it can): a line over 511
  // characters or a field over 31.
  std::string CheckStorable() const;

  // --- small queries
  std::string FormatDescription() const;
  std::string GetShortLegSymbol() const;
  std::string GetDriverSymbol() const;
  // Both legs' securities, with WindowKey as the subscriber.
  void SubscribeLegs(PairSecurities &securities) const;

  // --- storage
  // Writes the line under WindowKey; false (reported) when refused.
  bool Save(const PairRoles &host) const;
  // Empties the key in the file and drops the template; false when the key
  // is not held or the write failed (reported).
  static bool Remove(ArbTemplateCollection &collection, const std::string &key);
  // Reads the section once and loads every non-empty line; the number of
  // templates loaded.
  static int LoadAll(ArbTemplateCollection &collection);

  bool operator==(const ArbTemplate &) const = default;

  std::string m_windowKey;
  std::string m_description;
  std::string m_firm1;
  std::string m_firm2;
  std::string m_locateCode;
  uint8_t m_accountIdCode1 = 0;
  uint8_t m_accountIdCode2 = 0;
  std::string m_route2;
  std::string m_route1;
  std::string m_customer2;
  std::string m_customer1;
  std::string m_maxShow1;
  std::string m_maxShow2;
  double m_multiplier1 = 1.0;
  double m_multiplier2 = 1.0;
  int32_t m_bidAskLastSymbol1 = 0;
  int32_t m_bidAskLastSymbol2 = 0;
  double m_cashComponentSymbol1 = 0;
  double m_cashComponentSymbol2 = 0;
  int32_t m_minusDividedBy = 0;
  int32_t m_sellFirstBuyFirstOrTogether = 0;
  int32_t m_comparison = 0;
  int32_t m_improvePriceIfSpreadPermits = 0;
  int32_t m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 0;
  double m_alwaysBidOfferMaxPct = 0;
  double m_requiredSpread = 0;
  int32_t m_totalSharesSymbol1 = 0;
  uint8_t m_confirm = 0;
  ArbTemplateItem m_item1;
  ArbTemplateItem m_item2;
  int32_t m_fxTypeSymbol1 = 0;
  double m_fxRateSymbol1 = 0;
  int32_t m_fxTypeSymbol2 = 0;
  double m_fxRateSymbol2 = 0;
  double m_fxRateModifierSymbol1 = 0;
  double m_fxRateModifierSymbol2 = 0;
};

// Logs, sends a notice of error level 4 (with the template's description when
// a template is given) and shows a system-modal error box; the box's answer.
int ArbTemplateError(PairUserNotices &notices, const std::string &message, const ArbTemplate *arbTemplate);

class ArbTemplateCollection {
public:
  explicit ArbTemplateCollection(const PairRoles &host) : m_host(host) {}
  ArbTemplateCollection(const ArbTemplateCollection &) = delete;
  ArbTemplateCollection &operator=(const ArbTemplateCollection &) = delete;

  // Files the template under its WindowKey; the one already there when the
  // key is taken (the given one is then dropped).
  ArbTemplate *Add(std::unique_ptr<ArbTemplate> arbTemplate);
  ArbTemplate *Find(const std::string &windowKey) const;
  // "Window" and the smallest free number; empty when all 3000 are used.
  std::string NextFreeWindowKey() const;
  bool ContainsSymbol(const std::string &symbol) const { return m_symbols.count(symbol) != 0; }
  void AddSymbol(const std::string &symbol);
  // Drops the template (ArbTemplate::Remove writes the file first).
  bool Erase(const std::string &windowKey);

  const std::map<std::string, std::unique_ptr<ArbTemplate>> &Templates() const { return m_templates; }
  const PairRoles &GetHost() const { return m_host; }

private:
  PairRoles m_host;
  std::map<std::string, std::unique_ptr<ArbTemplate>> m_templates;
  std::set<std::string> m_symbols;
};

} // namespace qel
