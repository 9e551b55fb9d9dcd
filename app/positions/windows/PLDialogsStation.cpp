/*
 * Turns the questions of two dialogs into lookups on the document's services, working out the
 * answer anew on each call and keeping no results of its own. Settings go through the rows
 * declared at the top. A null role becomes a plain negative answer: false, a null pointer, an
 * empty optional, or a log entry where nothing can be returned. The longest path is
 * PositionLines(), which joins a customer's items with their securities to give the margin window
 * one line per holding.
 */
#include "app/positions/windows/PLDialogsStation.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentCommandState.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/log/BugOut.h"
#include "platform/core/File.h"
#include "platform/core/UserFile.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {
namespace {

// The FX ticket's last pair.
constexpr TextSettingRow kPLDialogsLastCurrencyRow = TextRow("FxTrade", "LastCurrency", "EUR/USD");
// The list look of the windows a P/L window opens: background, and the font
// (its size in tenths of a point).
constexpr NumberSettingRow kPLDialogsColorRow = NumberRow("PLWindow", "PLColor", "14811135", 0, 0xFFFFFF);
constexpr TextSettingRow kPLDialogsTypeFaceRow = TextRow("PLWindow", "TypeFace", "MS Sans Serif");
// The default of 80 means 8 points, and the limits of 10 and 1000 mean 1 and 100 points.
constexpr NumberSettingRow kPLDialogsPointSizeRow = NumberRow("PLWindow", "PointSize", "80", 10, 1000);
// Holds a number up to 1000 rather than a switch, so ListLook() takes any value above 0, such as
// 700, as bold.
constexpr NumberSettingRow kPLDialogsBoldRow = NumberRow("PLWindow", "FontBold", "0", 0, 1000);
constexpr NumberSettingRow kPLDialogsItalicRow = NumberRow("PLWindow", "FontItalic", "0", 0, 1);
// The time-stamp pattern of saved Reg-T report names.
constexpr TextSettingRow kPLDialogsRegtReportExtRow = TextRow("PLWindow", "RegtReportExt");

} // namespace

// The first three arguments are kept as references and must outlive this object. The sources
// struct is copied, but the objects its pointers name are not, so those must stay alive too.
PLDialogsStation::PLDialogsStation(const BaseCurrencyPairsSlot &baseCurrency, FoundationHost &foundation,
                                   QuoteSources &quotes, Sources sources)
    : m_baseCurrency(baseCurrency), m_foundation(foundation), m_quotes(quotes), m_sources(sources) {}

std::string PLDialogsStation::BaseCurrency() { return m_baseCurrency.Get(); }

double PLDialogsStation::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  // The qel:: prefix is required: inside the class the bare name finds this two-argument member
  // and hides the free function. MakeUsdPairSymbol() below has the same need.
  return qel::GetCurrencyConversionRate(&m_foundation, from, to, 0);
}

bool PLDialogsStation::IsFxTradeAvailable() {
  return m_sources.commands && m_sources.commands->EnableState().fxEnabled;
}

std::string PLDialogsStation::LastCurrencyPair() { return ReadSetting(kPLDialogsLastCurrencyRow); }

std::string PLDialogsStation::MakeUsdPairSymbol(const std::string &currency) {
  return qel::MakeUsdPairSymbol(m_foundation, currency);
}

void PLDialogsStation::OpenFxTrade(const std::string &pair, const std::string &account) {
  // A missing window port and a ticket that did not open end in the same log entry; the caller
  // gets no result either way.
  if (!m_sources.windows ||
      !m_sources.windows->Open(kFxTradeWindowKind, FxTradeRequest{.pair = pair, .fill = {.account = account}}).opened)
    BugOutLog(2, "CustomerPL", __LINE__, "CMoneyBalancesDlg::OnDblClkList() no FX ticket opened: %s %s", pair.c_str(),
              account.c_str());
}

PLListLook PLDialogsStation::ListLook() {
  PLListLook look;
  look.background = static_cast<plat::ColorRef>(ReadSetting(kPLDialogsColorRow));
  look.font = plat::FontSpec{.face = ReadSetting(kPLDialogsTypeFaceRow),
                             .height = plat::PointFontPixels(ReadSetting(kPLDialogsPointSizeRow)),
                             .bold = ReadSetting(kPLDialogsBoldRow) > 0,
                             .italic = ReadSetting(kPLDialogsItalicRow) != 0};
  return look;
}

bool PLDialogsStation::HasCreditProcessor() {
  return m_sources.riskServices && m_sources.riskServices->GetCreditLimitProcessor();
}

dov::CreditCheckAccount *PLDialogsStation::FindCreditAccount(const std::string &account) {
  // Each link of the chain from services to processor to engine may be null, and the first null
  // one ends the lookup. An empty account name is never looked up.
  CCreditLimitProcessor *processor =
      m_sources.riskServices ? m_sources.riskServices->GetCreditLimitProcessor() : nullptr;
  dov::CCreditLimitCheck *engine = processor ? processor->GetEngine() : nullptr;
  return engine && !account.empty() ? engine->FindAccount(account) : nullptr;
}

std::optional<std::vector<MarginPositionLine>> PLDialogsStation::PositionLines(const std::string &account) {
  CustomerPosition *customer = m_sources.positions ? m_sources.positions->FindCustomer(account.c_str()) : nullptr;
  // An unknown customer gives no value at all, while a known customer without usable items gives
  // an empty list, so callers can tell the two apart.
  if (!customer)
    return std::nullopt;
  Securities *securities = m_quotes.GetSecurities();
  std::vector<MarginPositionLine> lines;
  for (const auto &[symbol, item] : customer->Items()) {
    // Without a securities collection each item is skipped here, which makes the result an empty
    // list.
    Security *security = securities && item ? securities->FindOrAdd(symbol, nullptr, 0, false) : nullptr;
    if (!security)
      continue;
    const int64_t held = item->GetStartQuantity() + item->GetTodayNetQuantity();
    // The sum is checked while still 64 bits wide, because the cast below would change a larger
    // value: 2147483647 is kept, 2147483648 is logged and left out. A sum of 0 passes and still
    // makes a line.
    if (held < std::numeric_limits<int32_t>::min() || held > std::numeric_limits<int32_t>::max()) {
      BugOutLog(1, "CustomerPL", __LINE__, "PLDialogsStation::PositionLines(%s) %s quantity %lld left out",
                account.c_str(), symbol.c_str(), static_cast<long long>(held));
      continue;
    }
    const SecurityFacts facts = QuoteFactsOf(*security);
    MarginPositionLine line{.quoteSymbol = symbol, .quantity = static_cast<int32_t>(held), .price = facts.last};
    if (security->IsOption()) {
      line.option = true;
      // For an option the quote symbol becomes the underlying's and the price becomes the mark
      // instead of the last; the option's own key survives only in the description.
      line.quoteSymbol = security->GetUnderlyingSymbol();
      line.price = facts.mark;
      // The option's key with blanks: "ROOT CALL DDMMMYY STRIKE".
      line.description = symbol;
      std::replace(line.description.begin(), line.description.end(), '_', ' ');
      line.multiplier = security->GetMultiplier();
      const std::optional<SecurityFacts> underlying =
          QuoteFactsOf(securities->FindOrAdd(line.quoteSymbol, nullptr, 0, false));
      // An underlying without facts counts as a last price of 0, so the option's line is still
      // delivered.
      line.underlyingLast = underlying ? underlying->last : 0;
    }
    // Drops an option whose underlying symbol is empty, since its line would have nothing to be
    // quoted by.
    if (!line.quoteSymbol.empty())
      lines.push_back(std::move(line));
  }
  return lines;
}

std::string PLDialogsStation::RegtReportExt() { return TrimmedCopy(ReadSetting(kPLDialogsRegtReportExtRow)); }

void PLDialogsStation::WriteRegtReportExt(const std::string &format) {
  WriteSetting(kPLDialogsRegtReportExtRow, format);
}

std::string PLDialogsStation::WorkingFolder() { return plat::GetCurrentDirectory(); }

bool PLDialogsStation::SaveTextFile(const std::string &path, const std::string &text) {
  // The write reports failure as text, so an empty string is the success case.
  const std::string refusal = plat::WriteUserFile(path, text);
  if (refusal.empty())
    return true;
  BugOutLog(1, "PLDialogsStation", __LINE__, "PLDialogsStation::SaveTextFile() %s", refusal.c_str());
  return false;
}

} // namespace qel
