/*
 * Keeps two sets of flags, what the user wants shown and what the router grants, and combines them
 * to say which feeds are enabled. Load must run first: it fills the show flags from the settings
 * and clears the grants. Each authorisation text then replaces all the grants and can switch show
 * flags off, but never on. Show changes are written to the settings at once, while grants stay in
 * memory.
 */
#include "app/marketdata/QuoteDisplaySettings.h"

#include "app/foundation/SettingsTable.h"

namespace qel {

namespace {

// The show flags, each read once at start-up and written back as 0 or 1; an
// entitlement the router withdraws writes its flag off.
constexpr NumberSettingRow kShowRows[QuoteDisplaySettings::kShowCount] = {
    FlagRow("Rir", "ShowQuotes", "0"),          FlagRow("Rir", "ShowCanadaLevel1", "0"),
    FlagRow("Rir", "ShowForeignLevel1", "0"),   FlagRow("Rir", "ShowOTCMarketsL1", "0"),
    FlagRow("Rir", "ShowPointNClick", "0"),     FlagRow("PointNClick", "PinkBook", "0"),
    FlagRow("PointNClick", "ArcaBook", "0"),    FlagRow("PointNClick", "NsdqBook", "0"),
    FlagRow("PointNClick", "TorontoBook", "0"), FlagRow("PointNClick", "MexicanBook", "0"),
    FlagRow("Rir", "ShowOptionQuotes", "0"),    FlagRow("Rir", "ShowFXQuotes", "0"),
    FlagRow("Rir", "ShowSpxIndexQuotes", "0"),  FlagRow("Rir", "ShowNasdaqIndexQuotes", "0"),
    FlagRow("PointNClick", "IEXTops", "0"),
};
// Whether the router's quote authorisation has come this run.
constexpr NumberSettingRow kQuoteAuthMsgRow = FlagRow("Rir", "QuoteAuthMsg", "0");

using QDS = QuoteDisplaySettings;

// Ties one letter of the authorisation text to the entitlement it grants.
struct Grant {
  char letter;
  QDS::Entitlement entitlement;
  int show; // the show flag switched off when the letter is missing; -1 none
};

// In the order the letters are examined.
constexpr Grant kGrants[] = {
    {'0', QDS::kBaseQuoteAuth, -1},
    {'A', QDS::kEntArcaBook, QDS::kArcaBook},
    {'F', QDS::kEntFXQuotes, QDS::kShowFXQuotes},
    {'G', QDS::kEntForeignLevel1, QDS::kShowForeignLevel1},
    {'I', QDS::kEntNsdqBook, QDS::kNsdqBook},
    // Without the OTC entitlement the user's OTC choice is kept.
    {'J', QDS::kEntOTCMarketsL1, -1},
    {'K', QDS::kEntPinkBook, QDS::kPinkBook},
    {'M', QDS::kEntMexicanBook, QDS::kMexicanBook},
    {'O', QDS::kEntOptionQuotes, QDS::kShowOptionQuotes},
    {'P', QDS::kEntPointNClick, QDS::kShowPointNClick},
    {'Q', QDS::kEntNasdaqIndexQuotes, QDS::kShowNasdaqIndexQuotes},
    {'S', QDS::kEntStockQuotes, QDS::kShowQuotes},
    {'T', QDS::kEntTorontoBook, QDS::kTorontoBook},
    {'V', QDS::kEntCanadaLevel1, QDS::kShowCanadaLevel1},
    {'X', QDS::kEntSpxIndexQuotes, QDS::kShowSpxIndexQuotes},
    {'Y', QDS::kEntIEXTops, QDS::kIEXTops},
};

// The flag is used directly as an index into kShowRows, so the rows must stay in the order of the
// Show enum.
void WriteShow(int flag, bool on) { WriteSetting(kShowRows[flag], on ? 1 : 0); }

} // namespace

void QuoteDisplaySettings::Load() {
  // Each flag index must occur here exactly once, or its show flag would keep its old value. The
  // order affects only the reading, since every value lands in its own slot.
  constexpr int kReadOrder[] = {0, 1, 3, 2, 4, 6, 7, 5, 8, 9, 10, 11, 12, 13, 14};
  for (int flag : kReadOrder)
    m_show[flag] = ReadSetting(kShowRows[flag]) != 0;
  for (int flag = 0; flag < kShowCount; ++flag)
    WriteShow(flag, m_show[flag]);
  m_entitled.fill(0);
  WriteSetting(kQuoteAuthMsgRow, 0);
}

// Letters are searched for anywhere in the text, so separators and order do not matter but case
// does: "0,S,A,P" and "PAS0" grant the same four. The result compares entitlements only; a show
// flag may be switched off and written even when it returns false.
bool QuoteDisplaySettings::ApplyQuoteAuthorization(std::string text) {
  WriteSetting(kQuoteAuthMsgRow, 1);
  const auto before = m_entitled;
  for (const Grant &grant : kGrants) {
    const bool granted = text.find(grant.letter) != std::string::npos;
    m_entitled[grant.entitlement] = granted;
    // A granted letter leaves the show flag as it was, so a feed switched off by an earlier text
    // stays off until it is set again.
    if (!granted && grant.show >= 0)
      SetShow(static_cast<Show>(grant.show), false);
  }
  return m_entitled != before;
}

bool QuoteDisplaySettings::HasEnabledStockFeed() const {
  // The Toronto book needs Canadian level 1, which counts on its own.
  return Both(kEntStockQuotes, kShowQuotes) || Both(kEntCanadaLevel1, kShowCanadaLevel1) ||
         Both(kEntOTCMarketsL1, kShowOTCMarketsL1) || Both(kEntForeignLevel1, kShowForeignLevel1) ||
         Both(kEntPointNClick, kShowPointNClick) || Both(kEntArcaBook, kArcaBook) || Both(kEntNsdqBook, kNsdqBook) ||
         Both(kEntPinkBook, kPinkBook) || Both(kEntMexicanBook, kMexicanBook) || Both(kEntIEXTops, kIEXTops);
}

// The Nasdaq index is not counted, so it enables nothing here by itself.
bool QuoteDisplaySettings::HasEnabledOptionFxIndexFeed() const {
  return Both(kEntOptionQuotes, kShowOptionQuotes) || Both(kEntFXQuotes, kShowFXQuotes) ||
         Both(kEntSpxIndexQuotes, kShowSpxIndexQuotes);
}

bool QuoteDisplaySettings::AnyStockFeedShown() const {
  // Relies on the Show enum keeping the stock feeds and books together from kShowQuotes to
  // kMexicanBook. kIEXTops stands after the option, currency and index flags, so it is asked
  // separately.
  for (int flag = kShowQuotes; flag <= kMexicanBook; ++flag) {
    if (m_show[flag])
      return true;
  }
  return IsShown(kIEXTops);
}

void QuoteDisplaySettings::SetShow(Show flag, bool on) {
  m_show[flag] = on;
  WriteShow(flag, on);
}

} // namespace qel
