// The panels under the customer P/L window's lists: the equity figures
// ("AccountDetails"), the station's own credit limit ("QEL Credit Limit  ")
// and the two panels of the credit-limit server's figures. The first two
// follow every rebuild; the server's follow RebuildCreditServerPanel.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionAccessors.h"
#include "app/positions/windows/CustomerPL2.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

std::string CustomerPL2Whole(double v) { return dov::FormatWholeNumber(v, true); }

// "x|AAA[10]|BBB[5]" -> "AAA;BBB": the symbols after each '|' up to '['.
std::string CustomerPL2ConcentrationSymbols(const std::string &text) {
  // The server's "None" counts as no symbols, the same as an empty text.
  if (text.empty() || text == "None")
    return {};
  std::string joined;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', bar + 1)) {
    // For "x|AAA[10]|BBB[5]" the first bar is at 1, the bracket at 5 and the next bar at 9, so the
    // piece is the 3 characters from 2: "AAA". The next bar is looked up too because a symbol
    // without a bracket would otherwise run on into the one after it.
    const size_t end = text.find('[', bar + 1);
    const size_t next = text.find('|', bar + 1);
    // npos is the largest size_t, so a mark that is not found loses the comparison; stop is npos
    // only if both are missing, and then the piece runs to the end of the text.
    const size_t stop = std::min(end, next);
    const std::string piece = text.substr(bar + 1, stop == std::string::npos ? std::string::npos : stop - bar - 1);
    if (!joined.empty())
      joined += ';';
    joined += piece;
  }
  return joined;
}

// A percentage as a whole number followed by "%"; "_" alone for none.
std::string CustomerPL2Percent(double v) {
  // The formatted text is tested and not the value, so whatever the formatter shows as "_" goes
  // without a percent sign.
  const std::string text = CustomerPL2Whole(v);
  return text == "_" ? text : text + "%";
}

} // namespace

// Gathers in one struct what FillCreditServerPanel shows. Most figures come in pairs, with and
// without open orders, and each pair must keep its sides apart because they go to separate
// columns.
CustomerPLServerFigures CustomerPLServerFiguresOf(const dov::CTarv6Account &account) {
  namespace read = dov::tarv6read;
  CustomerPLServerFigures f;
  f.buyingPowerIncl = read::GetMarginLimitInclOpen(account);
  f.buyingPowerExcl = read::GetMarginLimitExclOpen(account);
  f.adjustment = read::GetEquityAdjustment(account);
  f.usedIncl = read::GetMarginRequirementInclOpen(account);
  f.usedExcl = read::GetMarginRequirementExclOpen(account);
  f.equity = read::GetEquityPart(account);
  f.equityAdjustment = read::GetEquityPart2(account);
  f.remainingIncl = GetMarginRemainingInclOpen(account);
  f.remainingExcl = GetMarginRemainingExclOpen(account);
  f.usedPctIncl = GetMarginUsedPercentInclOpen(account);
  f.usedPctExcl = GetMarginUsedPercentExclOpen(account);
  f.worstStress = GetWorstScenarioChange(account);
  f.concentrationRisk = read::GetConcentrationBase(account);
  f.concentrationText = read::GetConcentrationText(account);
  return f;
}

void CCustomerPL2::AnchorPanels() {
  // The note lines, the currency label and "Calc Reg-T" are anchored with
  // the window's own controls.
  for (const plat::ControlTemplate &control : Template().controls) {
    const bool own =
        control.id == kNoteLine || control.id == kNoteLine2 || control.id == kCurrencyLabel || control.id == kCalcRegT;
    // Only controls placed below 280 in the template belong to the panels; those with a negative
    // id are passed over.
    if (control.id >= 0 && control.y > 280 && !own)
      SizingHeader().AddControl(control.id, 0, 0, 100, 100);
  }
}

void CCustomerPL2::UpdateEquityPanels(const CustomerPLTotals &t,
                                      const std::vector<const CustomerPosition *> &calculated) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // The totals scaled by this rate are turned from dollars into the base currency. Percentages are
  // left unscaled, since the rate would cancel out.
  const double r = m_station.CurrencyRate("USD", m_baseCurrency);
  // Chooses between two readings of the day. With a beginning equity of 1,000, a current one of
  // 1,200 and a P/L of 150, the original display shows 150 and 1,150, the other 200 and 1,200.
  const bool original = m_switches.originalPandLDisplay;
  const double change = t.currentEquity - t.beginEquity;
  s.SetText(kBeginEquityValue, CustomerPL2Whole(r * t.beginEquity));
  s.SetText(kCurrentPLValue, CustomerPL2Whole(r * (original ? t.profitLoss : change)));
  s.SetText(kCurrentEquityValue, CustomerPL2Whole(r * (original ? t.profitLoss + t.beginEquity : t.currentEquity)));
  // Dividing by the absolute value keeps the sign of the change when the beginning equity is
  // negative: from -1,000 to -800 is +20, not -20. A beginning equity of 0 would divide by zero
  // and shows "N/A".
  s.SetText(kPctChangeValue, t.beginEquity == 0 ? "N/A" : CustomerPL2Whole(change / std::fabs(t.beginEquity) * 100));
  s.SetText(kLmvValue, CustomerPL2Whole(r * t.longMarketValue));
  s.SetText(kSmvValue, CustomerPL2Whole(r * t.shortMarketValue * -1));
  s.SetText(kCashValue, CustomerPL2Whole(t.cash));

  // One account or a group: its own record and limits; several accounts
  // without a group have neither.
  std::string single;
  if (m_group)
    single = m_group->GetName();
  else if (m_accounts.size() == 1)
    single = *m_accounts.begin();
  if (!single.empty() && m_creditView)
    s.SetText(kDeliveryValue, m_creditView->DeliveryInstruction(single));

  // A group uses its own limits, a lone account those of its customer record. This stays null for
  // several accounts or an unknown customer, and the panel then falls back to the buying power.
  CustomerPosition *limits = m_group;
  if (!limits && m_accounts.size() == 1) {
    CustomerPositionCollection *positions = m_station.PLPositions();
    limits = positions ? positions->FindCustomer(m_accounts.begin()->c_str()) : nullptr;
  }
  bool figures = false;
  double limit = 0, gross = 0, adjustment = 0;
  if (limits) {
    // The caller lists the positions it has already calculated. Any other must be calculated here,
    // before GetLiquidity is read below.
    if (std::find(calculated.begin(), calculated.end(), limits) == calculated.end())
      limits->CalculateLiquidity(nullptr);
    adjustment = limits->GetStartingGross();
    // The adjustment widens the limit whatever its sign: -200 with a gross limit of 1,000 gives
    // 1,200. A gross limit of 0 means that no limit is set, and then the adjustment alone does not
    // produce one.
    const double sum = std::fabs(adjustment) + limits->Limits().gross;
    if (limits->Limits().gross != 0 && sum > 0) {
      figures = true;
      limit = sum;
      gross = limits->GetLiquidity();
    }
  }
  const bool serverInUse = m_creditView && m_creditView->IsCreditServerInUse();
  const int panel[] = {kQelCreditBox,   kBuyingPowerLabel, kBuyingPowerValue, kGrossPosLabel, kGrossPosValue,
                       kRemainingLabel, kRemainingValue,   kStartAdjLabel,    kStartAdjValue};
  // Must come before the texts are set: it shows the whole panel again, and the branch without a
  // limit then hides the parts it does not use.
  for (const int id : panel)
    s.Show(id, !serverInUse);
  if (!serverInUse) {
    if (figures) {
      s.SetText(kBuyingPowerLabel, "Gross Limit :");
      s.SetText(kBuyingPowerValue, CustomerPL2Whole(r * limit));
      s.SetText(kGrossPosLabel, t.excludesOpenOrders ? "Gross Positions* :" : "Gross Positions :");
      s.SetText(kGrossPosValue, CustomerPL2Whole(r * gross));
      s.SetText(kRemainingLabel, "Remaining Limit :");
      // Goes negative when the gross positions exceed the limit.
      s.SetText(kRemainingValue, CustomerPL2Whole(r * (limit - gross)));
      s.SetText(kStartAdjValue, CustomerPL2Whole(r * adjustment));
      s.SetText(kNoteLine2,
                std::string(t.excludesOpenOrders ? "An '*' indicates Credit Limit for that Account or Group EXCLUDES "
                                                   "open orders."
                                                 : "") +
                    " For more details on credit limits, go to P/L / AccountDetail screen.");
    } else {
      s.SetText(kBuyingPowerLabel, "Buying Power :");
      s.SetText(kBuyingPowerValue, CustomerPL2Whole(r * t.buyingPower));
      for (const int id : {int(kGrossPosLabel), int(kGrossPosValue), int(kRemainingLabel), int(kRemainingValue),
                           int(kStartAdjLabel), int(kStartAdjValue)})
        s.Show(id, false);
      s.SetText(kGrossPosValue, "N/A");
      s.SetText(kRemainingValue, "N/A");
    }
  }

  s.Show(kQelRisk, true);
  // For several accounts without a group single is empty, so the account is never marked and the
  // button stays hidden.
  const bool marked = !single.empty() && m_commandView && m_commandView->IsRiskAnalysisAccount(single);
  s.Show(kTarv6Risk, m_creditView && m_creditView->IsPMAEnabled() && marked);
}

// Picks the one name the server can be asked about. A group must be a customer or allocation
// account of this station; a lone account must be known to the credit view and have a position
// record. In all other cases the panel keeps its present text.
void CCustomerPL2::RebuildCreditServerPanel() {
  if (!m_creditView || m_closed)
    return;
  std::string account;
  if (m_group) {
    const std::string name = m_group->GetName();
    if (m_station.IsMyCustomer(name) || m_station.IsMyAllocationAccount(name))
      account = name;
  } else if (m_accounts.size() == 1) {
    const std::string &only = *m_accounts.begin();
    CustomerPositionCollection *positions = m_station.PLPositions();
    if (m_creditView->IsKnownAccount(only) && positions && positions->FindCustomer(only.c_str()))
      account = only;
  }
  if (!account.empty())
    FillCreditServerPanel(account, m_switches.hideAccountsWithNoTrades);
}

void CCustomerPL2::FillCreditServerPanel(const std::string &account, bool hideNoTrades) {
  if (!m_creditView || !HasSurface())
    return;
  const std::optional<CustomerPLServerFigures> found = m_creditView->ServerFigures(account);
  if (!found)
    return;
  const CustomerPLServerFigures &f = *found;
  // Returns before any control is written, so the earlier figures stay on display for an account
  // without usage or adjustment.
  if (hideNoTrades && f.usedIncl == 0 && f.adjustment == 0)
    return;
  plat::ControlSurface &s = Surface();
  const std::string base = m_station.BaseCurrency();
  // An empty base currency counts as dollars.
  const double r = m_station.CurrencyRate("USD", base.empty() ? "USD" : base);
  struct Column {
    int64_t power;
    double used, remaining, percent;
    int dayBP, bpUsed, bpRemaining, bpPct;
  };
  // Both columns run through the same steps; the first includes open orders, the second leaves
  // them out.
  const Column columns[] = {
      {f.buyingPowerIncl, f.usedIncl, f.remainingIncl, f.usedPctIncl, kDayBPIncl, kBPUsedIncl, kBPRemainingIncl,
       kBPPctIncl},
      {f.buyingPowerExcl, f.usedExcl, f.remainingExcl, f.usedPctExcl, kDayBPExcl, kBPUsedExcl, kBPRemainingExcl,
       kBPPctExcl},
  };
  for (const Column &c : columns) {
    s.SetText(c.bpUsed, CustomerPL2Whole(r * c.used));
    // A sum of -1 is taken as no buying power: the two amounts are written as 0 and the percentage
    // as "_". The used amount was written before this test and stands in either case.
    if (static_cast<double>(c.power) + f.adjustment == -1) {
      s.SetText(c.dayBP, CustomerPL2Whole(0));
      s.SetText(c.bpRemaining, CustomerPL2Whole(0));
      s.SetText(c.bpPct, "_");
      continue;
    }
    s.SetText(c.dayBP, CustomerPL2Whole(r * (static_cast<double>(c.power) + f.adjustment)));
    s.SetText(c.bpRemaining, CustomerPL2Whole(r * c.remaining));
    s.SetText(c.bpPct, CustomerPL2Percent(c.percent));
  }
  const int64_t sum = f.equity + f.equityAdjustment;
  // An equity of 0 gives 0 even when there is an adjustment, so 0 with 500 does not show 500. The
  // percentages below use this value as their divisor.
  const double qe = f.equity == 0 || sum == 0 ? 0 : static_cast<double>(sum);
  const std::string equity = CustomerPL2Whole(r * qe);
  s.SetText(kStressEquityValue, equity == "_" ? equity : equity + " ");
  s.SetText(kNetMarketRiskValue, CustomerPL2Whole(r * f.worstStress));
  s.SetText(kConcentrationValue, CustomerPL2Whole(r * f.concentrationRisk));
  // Left blank when there is no equity to divide by. The sign is dropped: a worst change of -250
  // on an equity of 1,000 reads as 25%.
  s.SetText(kNetMarketRiskPct, qe == 0 ? "" : CustomerPL2Percent(std::fabs(f.worstStress / qe * 100)));
  s.SetText(kConcentrationPct, qe == 0 ? "" : CustomerPL2Percent(std::fabs(f.concentrationRisk / qe * 100)));
  s.SetText(kConcentrationSymbols, CustomerPL2ConcentrationSymbols(f.concentrationText));
}

} // namespace qel
