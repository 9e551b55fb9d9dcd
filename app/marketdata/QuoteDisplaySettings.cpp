#include "app/marketdata/QuoteDisplaySettings.h"

#include "libdov/settings/IniSettings.h"

namespace qel {

namespace {

struct ShowKey {
  const char *section;
  const char *key;
};

constexpr ShowKey kShowKeys[QuoteDisplaySettings::kShowCount] = {
    {"Rir", "ShowQuotes"},          {"Rir", "ShowCanadaLevel1"},      {"Rir", "ShowForeignLevel1"},
    {"Rir", "ShowOTCMarketsL1"},    {"Rir", "ShowPointNClick"},       {"PointNClick", "PinkBook"},
    {"PointNClick", "ArcaBook"},    {"PointNClick", "NsdqBook"},      {"PointNClick", "TorontoBook"},
    {"PointNClick", "MexicanBook"}, {"Rir", "ShowOptionQuotes"},      {"Rir", "ShowFXQuotes"},
    {"Rir", "ShowSpxIndexQuotes"},  {"Rir", "ShowNasdaqIndexQuotes"}, {"PointNClick", "IEXTops"},
};

using QDS = QuoteDisplaySettings;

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

void WriteShow(int flag, bool on) { dov::WriteIniInt(kShowKeys[flag].section, kShowKeys[flag].key, on ? 1 : 0); }

} // namespace

void QuoteDisplaySettings::Load() {
  constexpr int kReadOrder[] = {0, 1, 3, 2, 4, 6, 7, 5, 8, 9, 10, 11, 12, 13, 14};
  for (int flag : kReadOrder)
    m_show[flag] = dov::GetIniInt(kShowKeys[flag].section, kShowKeys[flag].key, 0) != 0;
  for (int flag = 0; flag < kShowCount; ++flag)
    WriteShow(flag, m_show[flag]);
  m_entitled.fill(0);
  dov::WriteIniInt("Rir", "QuoteAuthMsg", 0);
}

bool QuoteDisplaySettings::ApplyQuoteAuthorization(std::string text) {
  dov::WriteIniInt("Rir", "QuoteAuthMsg", 1);
  const auto before = m_entitled;
  for (const Grant &grant : kGrants) {
    const bool granted = text.find(grant.letter) != std::string::npos;
    m_entitled[grant.entitlement] = granted;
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

bool QuoteDisplaySettings::HasEnabledOptionFxIndexFeed() const {
  return Both(kEntOptionQuotes, kShowOptionQuotes) || Both(kEntFXQuotes, kShowFXQuotes) ||
         Both(kEntSpxIndexQuotes, kShowSpxIndexQuotes);
}

bool QuoteDisplaySettings::AnyStockFeedShown() const {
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
