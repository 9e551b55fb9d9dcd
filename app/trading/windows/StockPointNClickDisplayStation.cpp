/*
 * Answers a stock window's questions about a symbol or an account, and passes its requests to open
 * or update other windows on to the station. Reads go from m_roles to the quote securities, the
 * customer positions or the price alerts, and copy what they find into the caller's structs.
 * Requests go through the companions, opening and windows roles. Apart from quotes, which is used
 * directly, a role may be absent: the request then does nothing, or the answer is false. Nothing
 * is cached here, so each call looks its objects up again.
 */
#include "app/trading/windows/StockPointNClickDisplayStation.h"

#include "app/foundation/NasdaqRoutingHelp.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/securities/QuoteTexts.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/positions/CustomerPosition.h"
#include "app/ui/context/LinkedCompanions.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

// The age is a signed difference in FileTime units, so a stamp later than nowUtc gives a negative
// value. An empty result means there is no usable time, which is not the same as an age of zero.
std::optional<int64_t> StockPncStatusAge(const dov::PackedTimestamp &stamp, plat::FileTime nowUtc) {
  if (stamp.IsZero())
    return std::nullopt;
  plat::SystemTime at{};
  // A year equal to kTimeOfDayYear marks a stamp without a real date, so its month and day are not
  // read.
  if (stamp.year == dov::kTimeOfDayYear) {
    // A time of the day: today's date.
    plat::SystemTime today{};
    // Today is taken from nowUtc and not from a second clock reading, so the date and the
    // subtraction below rest on the same moment.
    if (!plat::FileTimeToSystemTime(nowUtc, today))
      return std::nullopt;
    // This copies the current time of day too; the four assignments after the branch replace it,
    // so they must stay below this line.
    at = today;
  } else {
    at.wYear = stamp.year;
    at.wMonth = stamp.month;
    at.wDay = stamp.day;
  }
  at.wHour = stamp.hour;
  at.wMinute = stamp.minute;
  at.wSecond = stamp.second;
  // Hundredths become milliseconds: 37 gives 370. The cast is needed because the product is an
  // int.
  at.wMilliseconds = static_cast<uint16_t>(stamp.hundredths * 10);
  plat::FileTime stamped = 0;
  // Fields that form no valid date or time end here with no age.
  if (!plat::SystemTimeToFileTime(at, stamped))
    return std::nullopt;
  return nowUtc - stamped;
}

bool StockPointNClickDisplayStation::ReadCaption(const std::string &symbol, StockPncCaptionFacts &facts) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The cast gives null both when nothing is found and when the security is of another type, so
  // the one test of record below covers every way the lookup can fail. Nothing in facts is written
  // before that test.
  const auto *stock =
      securities ? dynamic_cast<const StockSecurity *>(securities->FindPNC(symbol.c_str(), kKindStock)) : nullptr;
  const dov::Tarv3Security *record = stock ? stock->GetStockRecord() : nullptr;
  if (!record)
    return false;
  const dov::SecurityValues &values = record->GetValues();
  facts.name = values.Snm.Text();
  facts.recordSymbol = record->Symbol();
  facts.high = values.Hi;
  facts.low = values.Lo;
  facts.bandIndicator = values.LAz;
  facts.bbc = stock->GetBBcText();
  facts.tierTag = stock->GetMarketTierTag();
  // Without an MDX1 status the three status fields keep what the caller had in them, so a reused
  // facts can still carry an earlier status. The call succeeds either way.
  if (const auto *mdx1 = record->Statuses().Find("MDX1")) {
    // The code, its name and its age all come from this one local, so they describe the same
    // status.
    const dov::XpressStatusValues status = mdx1->Snapshot();
    facts.status = status.Xsts;
    facts.statusName = GetSecurityStatusName(status.Xsts);
    // Both the stamp and now in UTC: the age does not depend on where the
    // station stands.
    facts.statusAge = StockPncStatusAge(status.Xotm, plat::GetSystemTimeAsFileTime());
  }
  facts.beforeOpen = dov::IsBeforeMarketOpen();
  return true;
}

bool StockPointNClickDisplayStation::ReadPosition(const std::string &account, const std::string &symbol,
                                                  StockPncPosition &position) {
  // An empty account is never looked up. A missing positions role, customer or item all lead to
  // the same false, with position untouched.
  CustomerIndividual *customer =
      m_roles.positions && !account.empty() ? m_roles.positions->FindCustomer(account.c_str()) : nullptr;
  CustomerPositionItem *item = customer ? customer->FindItem(symbol) : nullptr;
  if (!item)
    return false;
  // Today's figures of the net side (kind 1): period 1 today, 3 start and
  // today together; no adjustments.
  position.todayQuantity = item->GetQuantity(1, 1, 0);
  position.todayAverage = item->GetAveragePrice(1, 1, 0);
  position.startQuantity = item->GetStartQuantity();
  position.startMoney = item->GetStartMoney();
  position.todayMoney = item->GetTodayMoney(1);
  position.todayProfitLoss = item->GetProfitLoss(1, 1, 0);
  // Period 3 here, against period 1 in the line above, is what makes this figure include the start
  // position as well as today's trades.
  position.netProfitLoss = item->GetProfitLoss(1, 3, 0);
  return true;
}

bool StockPointNClickDisplayStation::IsDuringMarketHours() { return dov::IsDuringMarketHours(); }

// An unknown symbol gives false, the same answer as a stock whose primary route is something else.
bool StockPointNClickDisplayStation::IsAmexListed(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities ? securities->Find(symbol, kKindStock) : nullptr;
  return security && security->GetPrimaryRoute() == "AMEX";
}

void StockPointNClickDisplayStation::OpenLinkedChart(const std::string &key, const std::string &symbol) {
  if (m_roles.companions)
    m_roles.companions->OpenLinkedChart(key, symbol);
}

void StockPointNClickDisplayStation::OpenLinkedTimeAndSales(const std::string &key, const std::string &symbol) {
  if (m_roles.companions)
    m_roles.companions->OpenTimeAndSales(key, symbol);
}

// The branch travels as thirdText and the master's key as parentKey; FollowSymbol fills the ticket
// the same way, so the two must be changed together.
void StockPointNClickDisplayStation::ShowLinkedTicket(const std::string &key, const std::string &symbol,
                                                      const std::string &account, const std::string &branch,
                                                      const std::string &masterKey) {
  if (m_roles.companions)
    m_roles.companions->ShowStockOrderExtended(
        key, {.symbol = symbol, .account = account, .thirdText = branch, .parentKey = masterKey});
}

bool StockPointNClickDisplayStation::OpenLinkedOptionWindow(const std::string &key, const std::string &symbol) {
  // The && skips the call when there is no opening role, and the caller then gets the same false
  // as when no window opened.
  return m_roles.opening && m_roles.opening->OpenOptionPointNClick({.underlying = symbol, .linkedId = key});
}

// The links are tested one by one: with chart and ticket set, exactly two calls are made. They use
// the update and refill calls, not the opening ones used by the methods above.
void StockPointNClickDisplayStation::FollowSymbol(const std::string &key, const StockPncLinks &links,
                                                  const std::string &symbol, const std::string &account,
                                                  const std::string &branch, const std::string &masterKey) {
  if (!m_roles.companions)
    return;
  if (links.chart)
    m_roles.companions->UpdateLinkedChart(key, symbol);
  if (links.timeAndSales)
    m_roles.companions->UpdateLinkedTimeAndSales(key, symbol);
  if (links.option)
    m_roles.companions->UpdateLinkedOptionPointNClick(key, symbol);
  if (links.ticket)
    m_roles.companions->RefillStockOrderExtended(
        key, {.symbol = symbol, .account = account, .thirdText = branch, .parentKey = masterKey});
}

void StockPointNClickDisplayStation::OpenPriceAlertsManager() {
  if (m_roles.windows)
    m_roles.windows->Open(kStockAlertManagerKind);
}

void StockPointNClickDisplayStation::EditPriceAlert(const std::string &symbol) {
  if (m_roles.windows)
    m_roles.windows->Open(kStockAlertKind, symbol);
}

bool StockPointNClickDisplayStation::HasPriceAlert(const std::string &symbol) {
  // Both the alerts role and the manager it returns can be null; either way the symbol counts as
  // having no alert.
  StockAlertManager *alerts = m_roles.alerts ? m_roles.alerts->PriceAlerts() : nullptr;
  return alerts && alerts->FindAlert(symbol) != nullptr;
}

void StockPointNClickDisplayStation::DeletePriceAlerts(const std::string &symbol) {
  // With no manager there is nothing to delete, and the caller is not told.
  if (StockAlertManager *alerts = m_roles.alerts ? m_roles.alerts->PriceAlerts() : nullptr)
    alerts->DeleteAlert(symbol);
}

void StockPointNClickDisplayStation::CopyToOrderOnTheStreet(const std::string &symbol) {
  if (m_roles.windows)
    m_roles.windows->Open(kStockOrderOnTheStreetKind, symbol);
}

void StockPointNClickDisplayStation::OpenStockLocate(const std::string &symbol) {
  if (m_roles.windows)
    m_roles.windows->Open(kStockLocateKind, symbol);
}

std::string StockPointNClickDisplayStation::NasdaqRoutingHelp() { return AboutNasdaqRoutingText(); }

// Writes the text to the log and returns false, the interface's answer for a text that no client
// took.
bool StockPointNClickDisplayStation::SendToNewsClient(const std::string &text) {
  BugOutLog(4, "app\\trading\\windows\\StockPointNClickDisplayStation", __LINE__,
            "CStockPointNClick::SendSymbolToNewsWindow() no news client for '%s'", text.c_str());
  return false;
}

} // namespace qel
