/*
 * Builds the risk tables of one account from figures its credit-limit record already holds, for
 * steps -10 to +10. SetAccount or Rebind ties the report to the record and registers a
 * changed-positions reader; DoCalc then reads the account's figures, works through the positions
 * and ends with the SPX levels. The first run after a reset takes every position, later runs just
 * the changed ones, so m_results carries over between runs. OnAccountUpdate merely raises a flag,
 * and the binding is held in atomics it can read.
 */
#include "app/positions/options/PMAReportTarv6.h"

#include <cmath>

#include <fmt/printf.h>

#include "app/marketdata/securities/Security.h"
#include "app/positions/options/PMAReportServices.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/pubsub/ps6/Tarv6Position.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr char kTarv6LogSource[] = "PMA";
// Step s is stored at s + 10: -10 at entry 0, 0 at entry 10, +10 at entry 20.
constexpr int kTarv6MaxStep = 10;
// A volatility taken when none can be had, in percent.
constexpr double kTarv6FallbackVolatility = 23;
// 100 x sqrt(252), cut after the fourth decimal as the server's own figures
// are.
constexpr double kTarv6PercentDailyToAnnual = 1587.4507;
constexpr double kTarv6StepInDailyMoves = 0.3;

struct Tarv6AttributeName {
  uint32_t bit;
  const char *text;
};
// The table's order is the order of the text, which is why 0x800 stands first.
constexpr Tarv6AttributeName kTarv6AttributeNames[] = {
    {0x800, "Account Stopped"},
    {0x001, "Req Pos For Sell Long"},
    {0x002, "Credit Limit Check Disabled"},
    {0x004, "Net Mkt Exp Chk Disabled"},
    {0x008, "Concentration Exp Chk Disabled"},
    {0x010, "Liq Only Chk Active"},
    {0x020, "Fat Finger Chk Disabled"},
};

// Rejects NaN and infinity as well as zero and negative values.
bool IsUsableTarv6Figure(double value) { return std::isfinite(value) && value > 0; }

std::string Tarv6Root(const std::string &symbol) {
  const size_t blank = symbol.find(' ');
  return blank == std::string::npos ? symbol : symbol.substr(0, blank);
}

} // namespace

CPMAReportTarv6::CPMAReportTarv6(PMAReportServices &services) : m_services(services) {}

CPMAReportTarv6::~CPMAReportTarv6() { Unsubscribe(); }

// Bits without a table entry add nothing. For example, 0x801 gives "Account Stopped; Req Pos For
// Sell Long".
std::string CPMAReportTarv6::AttributesText(uint32_t attributes) {
  std::string text;
  for (const Tarv6AttributeName &name : kTarv6AttributeNames) {
    if (!(attributes & name.bit))
      continue;
    if (!text.empty())
      text += "; ";
    text += name.text;
  }
  return text;
}

void CPMAReportTarv6::Unbind(CCreditLimitProcessor *processor) {
  // Taking the pointer out in one exchange makes the report unbound for concurrent readers before
  // any unregistering starts, and makes a second call harmless.
  dov::CTarv6Account *account = m_account.exchange(nullptr);
  // Without its processor the account record may be gone: nothing of it is
  // touched then.
  if (account && processor && m_changeReader != 0)
    account->RemoveChangedPositionsReader(m_changeReader);
  m_changeReader = 0;
  // Once the unsubscribe returns no update call for this report runs.
  if (m_subscribed.exchange(false) && account && processor)
    processor->UnsubscribeAccountSink(this, account);
}

bool CPMAReportTarv6::HasChangedPositionsWaiting() const {
  dov::CTarv6Account *account = m_account.load();
  return account && m_changeReader != 0 && account->HasChangedPositions(m_changeReader);
}

void CPMAReportTarv6::Unsubscribe() {
  // Through the processor the report subscribed at; null once that one is
  // gone, and with it the sink's registration.
  Unbind(GetSinkProcessor());
}

// Choosing the same account again keeps binding and figures and just recalculates.
void CPMAReportTarv6::SetAccount(const std::string &account) {
  if (account != m_accountName) {
    m_accountName = account;
    Unsubscribe();
    // Another account's positions have other indexes: nothing of the old
    // figures may stand beside the new ones.
    m_results = Tarv6RiskResults();
    Bind();
  }
  // Stands when DoCalc returns early; otherwise ComputeTitle replaces it.
  m_title = "Tarv6 Risk Analysis - " + account;
  DoCalc();
}

bool CPMAReportTarv6::Bind() {
  CCreditLimitProcessor *processor = m_services.GetCreditLimitProcessor();
  dov::CTarv6Account *record = processor ? m_services.FindCreditAccount(*processor, m_accountName) : nullptr;
  if (!record)
    return false;
  // The reader must exist before DoCalc reads the position count, or a change between the two
  // would be missed.
  m_changeReader = record->AddChangedPositionsReader();
  m_account.store(record);
  // Pointer and flag are set before subscribing because OnAccountUpdate drops a call that finds
  // either unset.
  m_subscribed.store(true);
  processor->SubscribeAccountSink(this, record);
  return true;
}

// Does nothing while a record is bound or before an account is chosen. True means a new binding
// whose tables are still empty, so DoCalc has to follow.
bool CPMAReportTarv6::Rebind() {
  if (m_account.load() || m_accountName.empty())
    return false;
  // Whatever the old binding left would stand beside the new account's
  // figures, whose positions have other indexes.
  Unsubscribe();
  m_results = Tarv6RiskResults();
  return Bind();
}

uint32_t CPMAReportTarv6::PositionCount() const {
  dov::CTarv6Account *account = m_account.load();
  // The processor is checked before the record is touched, since the record does not outlive it.
  return account && GetSinkProcessor() ? account->GetPositionCount() : 0;
}

void CPMAReportTarv6::OnAccountUpdate(dov::CTarv6Account *account) {
  const dov::CTarv6Account *bound = m_account.load();
  if (!m_subscribed.load() || !bound || !account)
    return;
  // Records are matched by key, not by address. No figure is computed here; that stays with
  // DoCalc.
  if (bound->GetKey() == account->GetKey())
    m_updatePending.store(true);
}

void CPMAReportTarv6::DoCalc() {
  // No price is calculated with it here, but without a calculator the old figures and title stay
  // as they are.
  if (!m_services.GetSharedCalculator())
    return;
  dov::CTarv6Account *account = m_account.load();
  // The records belong to the processor's engine: once that processor is
  // gone the binding is dropped rather than read.
  if (account && !GetSinkProcessor()) {
    BugOutLog(2, kTarv6LogSource, __LINE__,
              "CPMAReportTarv6::DoCalc: credit-limit processor of '%s' is gone; account released",
              m_accountName.c_str());
    // Ends in the same state as Unbind with a null processor, without a call on the record. The
    // null pointer lets Rebind bind again.
    m_account.store(nullptr);
    m_subscribed.store(false);
    m_changeReader = 0;
    account = nullptr;
  }
  if (!account)
    return;

  m_results.errorSymbols.clear();
  if (m_results.spxLevels.empty())
    m_results.spxLevels.assign(Tarv6RiskResults::kSteps, 0);
  bool first = false;
  // Empty means fresh results and selects the full pass below. The vector must have its size
  // before ComputeAccountFigures writes into it by index.
  if (m_results.netExposureChanges.empty()) {
    m_results.netExposureChanges.assign(Tarv6RiskResults::kSteps, 0);
    first = true;
  }
  // Comes before the title, whose equity figure adds the profit or loss read here.
  ComputeAccountFigures(*account);
  ComputeTitle(*account);

  if (first) {
    // Whatever arrives after the count was read waits in the changed set.
    const uint32_t count = account->GetPositionCount();
    // A position that also waits in the changed set is processed again on the next run; that is
    // harmless because ProcessPosition replaces figures instead of adding to them.
    for (uint32_t index = 0; index < count; ++index) {
      if (const dov::CTarv6PositionData *position = account->GetPosition(index))
        ProcessPosition(*position);
    }
  } else {
    // Each index is looked up in the live table: one taken out of the set
    // is never passed over, even when its position came after a count.
    uint32_t index = 0;
    while (account->TakeChangedPosition(m_changeReader, index)) {
      if (const dov::CTarv6PositionData *position = account->GetPosition(index))
        ProcessPosition(*position);
    }
  }
  ComputeSpxLevels();
}

void CPMAReportTarv6::ComputeAccountFigures(dov::CTarv6Account &account) {
  // Entries are changes against step 0, so step 0 itself is set to 0 without asking the account.
  for (int step = -kTarv6MaxStep; step <= kTarv6MaxStep; ++step)
    m_results.netExposureChanges[step + kTarv6MaxStep] = step == 0 ? 0 : account.GetNetExposureChange(step);
  m_results.concentrationExposure = account.GetConcentrationExposure();
  m_results.profitLoss = account.GetProfitAndLoss();
  m_results.profitLossDown15 = account.GetProfitAndLossDown15();
  m_results.profitLossUp15 = account.GetProfitAndLossUp15();
  // Needs profitLoss from above: a net exposure of 1500 at step 0 and a profit of 400 leave 1100.
  m_results.premiumPotential = account.GetNetExposure(0) - m_results.profitLoss;
}

void CPMAReportTarv6::ComputeTitle(dov::CTarv6Account &account) {
  const std::string attributes = AttributesText(account.GetAttributes());
  const int64_t equity = account.GetEquity();
  std::string suffix;
  // Equity is shown with the day's result added: 100000 and a loss of 2500 give 97500. Zero equity
  // leaves the part out, whatever the profit or loss.
  if (equity != 0)
    suffix = " Equity $" + dov::FormatWholeNumber(static_cast<double>(equity) + m_results.profitLoss, true);
  if (!attributes.empty())
    suffix += " - Attributes -> " + attributes;
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  m_title = fmt::sprintf("Tarv6 Risk Analysis - %s - as of %02i:%02i:%02i.%03i %s", m_accountName, now.wHour,
                         now.wMinute, now.wSecond, now.wMilliseconds, suffix);
}

void CPMAReportTarv6::ProcessPosition(const dov::CTarv6PositionData &position) {
  const std::string &symbol = position.GetKey();
  // One copy of the step map: its records come from one update.
  const std::map<uint32_t, dov::Tarv6ScenarioEntry> steps = position.ScenarioEntries();
  const auto stepZero = steps.find(0);
  // The baseline for the differences below; a missing step 0 counts as 0.
  const double profitLossAtZero = stepZero == steps.end() ? 0 : stepZero->second.second;

  Tarv6PositionFigures &figures = m_results.figures[symbol];
  const int64_t previous = position.GetPreviousPosition();
  figures.previousPosition = static_cast<double>(previous);
  // Both parts become double before the addition, so the sum cannot overflow as an integer.
  figures.currentPosition = static_cast<double>(previous) + static_cast<double>(position.GetTodayQuantity());
  figures.multiplier = position.Multiplier();
  figures.previousPositionCost = position.GetPreviousPositionCost();
  figures.todayProceeds = position.GetTodayProceeds();
  figures.profitLoss = position.GetProfitAndLoss();
  figures.profitLossUp15 = position.GetProfitAndLossUp15();
  figures.profitLossDown15 = position.GetProfitAndLossDown15();
  figures.marketPrice = position.GetMarketPrice();
  // With 200 at step 0 and -800 at the worst step the change is -1000. The premium potential below
  // uses the same baseline: 200 less a current profit of 50 is 150.
  figures.worstLossChange = position.GetWorstStepProfitAndLoss() - profitLossAtZero;
  figures.premiumPotential = profitLossAtZero - figures.profitLoss;

  const bool option = position.IsOption();
  // An option's step move is measured against its underlying's price, not its own premium.
  const double base = option ? position.GetUnderlyingPrice() : figures.marketPrice;
  double volatility = kTarv6FallbackVolatility;
  if (base > 0) {
    // Turns the price move of one step back into an annual percentage. A move of 0.45 on 100 is
    // 0.0045; times 1587.4507 that is about 7.14, and divided by 0.3 about 23.8 percent.
    volatility = position.GetStepPriceMove() / base * kTarv6PercentDailyToAnnual / kTarv6StepInDailyMoves;
    // Written as a negated comparison so that NaN also falls back.
    if (!(volatility > 0) || !std::isfinite(volatility))
      volatility = kTarv6FallbackVolatility;
  }

  // The symbol is marked as an error, but its figures are still stored.
  if (figures.multiplier == 0) {
    BugOutLog(3, kTarv6LogSource, __LINE__, "CPMAReportTarv6::DoCalc: Multiplier for %s is zero", symbol.c_str());
    m_results.errorSymbols.insert(symbol);
  }

  std::vector<double> &prices = m_results.stepPrices[symbol];
  std::vector<double> &changes = m_results.stepChanges[symbol];
  std::vector<int64_t> &quantities = m_results.stepQuantities[symbol];
  // Refilled with zeros each time, so a step missing from this update does not keep its earlier
  // value.
  prices.assign(Tarv6RiskResults::kSteps, 0);
  changes.assign(Tarv6RiskResults::kSteps, 0);
  quantities.assign(Tarv6RiskResults::kSteps, 0);
  for (int step = -kTarv6MaxStep; step <= kTarv6MaxStep; ++step) {
    // The map has unsigned keys, so negative steps are found under their wrapped value: -1 is
    // 4294967295, -10 is 4294967286.
    const auto found = steps.find(static_cast<uint32_t>(step));
    if (found == steps.end())
      continue;
    const int at = step + kTarv6MaxStep;
    prices[at] = found->second.price;
    changes[at] = step == 0 ? 0 : found->second.second - profitLossAtZero;
    quantities[at] = found->second.quantity;
  }

  if (option) {
    const std::string root = Tarv6Root(symbol);
    const double deliverable = position.GetDeliverableMultiplier();
    // Kept per root, so the option processed last decides. Zero, negative or NaN becomes 1.
    m_results.deliverableMultiplier[root] = deliverable > 0 ? deliverable : 1.0;
    std::string key = symbol;
    // Option symbols with a spelled-out side are looked up with underscores, as "ABC CALL 50"
    // becomes "ABC_CALL_50"; others keep their text. The tables stay keyed by the original symbol.
    if (symbol.find(" CALL ") != std::string::npos || symbol.find(" PUT ") != std::string::npos) {
      for (char &c : key)
        c = c == ' ' ? '_' : c;
    }
    // Without a security the step tables above remain filled, but this run links the option to no
    // underlying.
    const Security *security = m_services.FindOrAdd(key, 0);
    if (!security)
      return;
    std::string underlying = security->GetUnderlyingSymbol();
    if (underlying.empty())
      underlying = symbol.find(' ') == std::string::npos ? std::string() : root;
    m_results.underlyingOf[symbol] = underlying;
    m_results.symbolsOf[underlying].insert(symbol);
    // Options and their underlying share this entry; the position processed last sets it.
    m_results.volatility[underlying] = volatility;
    return;
  }
  // A position that is no option is its own underlying, and such positions alone get an underlying
  // row.
  m_results.underlyingOf[symbol] = symbol;
  m_results.symbolsOf[symbol].insert(symbol);
  m_results.volatility[symbol] = volatility;
  m_results.underlyingRows.insert(symbol);
  m_results.changedUnderlyingRows.insert(symbol);
}

// A missing security or price ends the method and leaves the earlier levels, zeros on the first
// run. A missing volatility still marks SPX as an error, but the levels are computed with the
// fallback.
void CPMAReportTarv6::ComputeSpxLevels() {
  static constexpr char kSpx[] = "SPX";
  const Security *spx = m_services.FindOrAdd(kSpx, 0);
  if (!spx) {
    BugOutLog(3, kTarv6LogSource, __LINE__, "CPMAReportTarv6::DoCalc: Couldn't get security for '%s'", kSpx);
    m_results.errorSymbols.insert(kSpx);
    return;
  }
  const double price = spx->GetMarkPrice();
  if (!IsUsableTarv6Figure(price)) {
    BugOutLog(3, kTarv6LogSource, __LINE__, "CPMAReportTarv6::DoCalc: Couldn't get last price for '%s'", kSpx);
    m_results.errorSymbols.insert(kSpx);
    return;
  }
  double volatility = 0;
  // Looked up again as the index kind, because the volatility is asked of that security while the
  // price came from kind 0.
  const Security *index = m_services.FindOrAdd(kSpx, 2);
  if (!index || !m_services.CalcImpliedVolatility(*index, volatility) || !IsUsableTarv6Figure(volatility)) {
    BugOutLog(3, kTarv6LogSource, __LINE__, "CPMAReportTarv6::DoCalc: Couldn't get volatility for '%s'", kSpx);
    m_results.errorSymbols.insert(kSpx);
    volatility = kTarv6FallbackVolatility;
  }
  // At a price of 5000 and 20 percent, a daily move is about 63 and a step 0.3 of it, about 18.9;
  // the levels then run from about 4811 to 5189.
  const double step = volatility * price / (std::sqrt(252.0) * 100) * kTarv6StepInDailyMoves;
  for (int k = -kTarv6MaxStep; k <= kTarv6MaxStep; ++k)
    m_results.spxLevels[k + kTarv6MaxStep] = price + k * step;
}

} // namespace qel
