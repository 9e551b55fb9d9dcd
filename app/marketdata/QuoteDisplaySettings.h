#pragma once
// Which quote feeds and books the user wants shown, and which of them the
// router entitles the user to. A feed is enabled only when it is both shown
// and entitled. The show flags live in the settings file; the entitlements
// live in memory and start false in every run.
#include <array>
#include <cstdint>
#include <string>

namespace qel {

class QuoteDisplaySettings {
public:
  // Show flags, in record order.
  enum Show : int {
    kShowQuotes,
    kShowCanadaLevel1,
    kShowForeignLevel1,
    kShowOTCMarketsL1,
    kShowPointNClick,
    kPinkBook,
    kArcaBook,
    kNsdqBook,
    kTorontoBook,
    kMexicanBook,
    kShowOptionQuotes,
    kShowFXQuotes,
    kShowSpxIndexQuotes,
    kShowNasdaqIndexQuotes,
    kIEXTops,
    kShowCount
  };
  // Entitlements, in record order (after the show flags).
  enum Entitlement : int {
    kBaseQuoteAuth,
    kEntStockQuotes,
    kEntCanadaLevel1,
    kEntOTCMarketsL1,
    kEntForeignLevel1,
    kEntPointNClick,
    kEntArcaBook,
    kEntNsdqBook,
    kEntPinkBook,
    kEntMexicanBook,
    kEntTorontoBook,
    kEntOptionQuotes,
    kEntFXQuotes,
    kEntSpxIndexQuotes,
    kEntNasdaqIndexQuotes,
    kEntIEXTops,
    kEntitlementCount
  };

  QuoteDisplaySettings() = default;

  // Reads the show flags (writing them back as 0 or 1), clears the
  // entitlements and writes "Rir"/"QuoteAuthMsg" = 0.
  void Load();
  // Entitles the feeds whose letters occur in the text; a feed whose letter
  // is missing is also switched off. True when any entitlement changed.
  bool ApplyQuoteAuthorization(std::string text);

  bool HasEnabledStockFeed() const;
  bool HasEnabledOptionFxIndexFeed() const;
  bool AnyStockFeedShown() const;

  bool IsShown(Show flag) const { return m_show[flag] != 0; }
  bool IsEntitled(Entitlement flag) const { return m_entitled[flag] != 0; }

  // Each stores the flag and writes its key at once as 1 or 0.
  void SetShowQuotes(bool on) { SetShow(kShowQuotes, on); }
  void SetShowCanadaLevel1(bool on) { SetShow(kShowCanadaLevel1, on); }
  void SetShowForeignLevel1(bool on) { SetShow(kShowForeignLevel1, on); }
  void SetShowOtcMarketsL1(bool on) { SetShow(kShowOTCMarketsL1, on); }
  void SetShowPointNClick(bool on) { SetShow(kShowPointNClick, on); }
  void SetPinkBook(bool on) { SetShow(kPinkBook, on); }
  void SetArcaBook(bool on) { SetShow(kArcaBook, on); }
  void SetNsdqBook(bool on) { SetShow(kNsdqBook, on); }
  void SetTorontoBook(bool on) { SetShow(kTorontoBook, on); }
  void SetMexicanBook(bool on) { SetShow(kMexicanBook, on); }
  void SetShowOptionQuotes(bool on) { SetShow(kShowOptionQuotes, on); }
  void SetShowFXQuotes(bool on) { SetShow(kShowFXQuotes, on); }
  void SetShowSpxIndexQuotes(bool on) { SetShow(kShowSpxIndexQuotes, on); }
  void SetShowNasdaqIndexQuotes(bool on) { SetShow(kShowNasdaqIndexQuotes, on); }
  void SetIEXTops(bool on) { SetShow(kIEXTops, on); }

private:
  void SetShow(Show flag, bool on);
  bool Both(Entitlement e, Show s) const { return IsEntitled(e) && IsShown(s); }

  std::array<uint8_t, kShowCount> m_show{};
  std::array<uint8_t, kEntitlementCount> m_entitled{};
};

} // namespace qel
