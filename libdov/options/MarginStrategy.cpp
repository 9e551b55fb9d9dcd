/*
 * Prices one unit of an option strategy: a constructor takes the kind, legs and stock share count,
 * ComputeMarginCost turns them into five parts and their sum, and Dump prints the result. The
 * formulas read strikes and prices by leg position, so the order in which legs are passed is part
 * of the input. The account's positions supply the stock price and the flags that choose how stock
 * is charged. Nothing recomputes the cost when a field changes, so ComputeMarginCost has to run
 * again before Dump or GetValue. The committed figures are cleared and printed here, but not
 * worked out.
 */
#include "libdov/options/MarginStrategy.h"

#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "libdov/log/BugOut.h"

namespace dov {

namespace {

constexpr const char *kStrategySource = "Shared/DovCPlusPlus/MinimumMarginAnalysis";

struct KindRow {
  uint32_t kind;
  const char *byName; // the by-name constructor's text; null: not recognised
};

// These texts match MarginStrategyName except for kCondor, which is recognised as "LongCondor" but
// printed as "Condor". The two rows with a null text have a printed name too, yet cannot be chosen
// by name.
constexpr KindRow kKindRows[] = {
    {kCoveredPut, "CoveredPut"},
    {kCoveredCall, "CoveredCall"},
    {kShortStraddle, "ShortStraddle"},
    {kLongSpread, "LongSpread"},
    {kShortSpread, "ShortSpread"},
    {kConversion, "Conversion"},
    {kReverseConversion, "ReverseConversion"},
    {kCollar, "Collar"},
    {kShortButterfly, "ShortButterfly"},
    {kLongButterfly, "LongButterfly"},
    {kLongButterflyCalendar, nullptr},
    {kShortBox, "ShortBox"},
    {kLongBox, "LongBox"},
    {kOffsetPut, "OffsetPut"},
    {kOffsetCall, "OffsetCall"},
    {kStrangle, nullptr},
    {kSingle, "Single"},
    {kIronButterfly, "IronButterfly"},
    {kShortIronButterfly, "ShortIronButterfly"},
    {kShortIronButterflyCalendar, "ShortIronButterflyCalendar"},
    {kCondor, "LongCondor"},
    {kLongCondorCalendar, "LongCondorCalendar"},
    {kShortIronCondor, "ShortIronCondor"},
    {kShortIronCondorCalendar, "ShortIronCondorCalendar"},
};

// Shares per contract: a multiplier of 0 stands for the standard 100.
double SharesPerContract(const OptionStrategyLeg &leg) {
  return leg.m_fMultiplier == 0.0f ? 100.0 : static_cast<double>(leg.m_fMultiplier);
}

bool SameTextIgnoringCase(const char *a, const std::string &b) {
  size_t i = 0;
  // The cast to unsigned char matters because tolower is undefined for negative char values other
  // than EOF.
  for (; a[i] != '\0'; ++i)
    if (i >= b.size() ||
        std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  // Rejects a longer b: "Singles" agrees with "Single" up to its end but has one character left
  // over.
  return i == b.size();
}

// "1234567.89" -> "1,234,567.89"; a sign stays in front of the digits.
std::string GroupThousands(const std::string &text) {
  const size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  size_t point = text.find('.');
  if (point == std::string::npos)
    point = text.size();
  std::string out = text.substr(0, start);
  // A comma goes in where the digits left before the point are a multiple of three. For
  // "1234567.50" the point is at 7, so commas precede indexes 1 and 4. The i > start test keeps
  // "-100.00" from becoming "-,100.00".
  for (size_t i = start; i < point; ++i) {
    if (i > start && (point - i) % 3 == 0)
      out += ',';
    out += text[i];
  }
  out += text.substr(point);
  return out;
}

} // namespace

const std::string &MarginStrategyName(uint32_t kind) {
  // Constant texts; callers compare the returned objects by identity.
  static const std::array<std::string, 25> kNames = {
      "CoveredPut",
      "CoveredCall",
      "ShortStraddle",
      "LongSpread",
      "ShortSpread",
      "Conversion",
      "ReverseConversion",
      "Collar",
      "ShortButterfly",
      "LongButterfly",
      "LongButterflyCalendar",
      "ShortBox",
      "LongBox",
      "OffsetPut",
      "OffsetCall",
      "Strangle",
      "Single",
      "IronButterfly",
      "ShortIronButterfly",
      "ShortIronButterflyCalendar",
      "Condor",
      "LongCondorCalendar",
      "ShortIronCondor",
      "ShortIronCondorCalendar",
      "??",
  };
  for (size_t bit = 0; bit < kNames.size() - 1; ++bit)
    if (kind == (1u << bit))
      return kNames[bit];
  return kNames.back();
}

MarginStrategy::MarginStrategy(uint32_t kind, StockAndOptionPositions *positions, int32_t stockAlloc,
                               OptionStrategyLeg *leg1, int32_t qty1, OptionStrategyLeg *leg2, int32_t qty2,
                               OptionStrategyLeg *leg3, int32_t qty3, OptionStrategyLeg *leg4, int32_t qty4)
    : m_pPositions(positions) {
  Reset();
  m_nKind = kind;
  m_nStockAlloc = stockAlloc;
  OptionStrategyLeg *legs[4] = {leg1, leg2, leg3, leg4};
  const int32_t quantities[4] = {qty1, qty2, qty3, qty4};
  for (int i = 0; i < 4; ++i) {
    if (legs[i] && quantities[i] == 0) {
      // A leg of no contracts covers nothing, and every later step would
      // divide by its count: it is left out of the strategy.
      BugOutLog(3, kStrategySource, __LINE__, "MarginStrategy %s leg %d %s has 0 contracts, skipped",
                MarginStrategyName(kind).c_str(), i + 1, legs[i]->GetDescription().c_str());
      // The slot stays null and later legs keep their own index, because the formulas address legs
      // by position.
      continue;
    }
    m_pLeg[i] = legs[i];
    // A quantity passed with a null leg is dropped, so a slot without a leg holds 0 contracts.
    m_nAllocQty[i] = legs[i] ? quantities[i] : 0;
  }
}

MarginStrategy::MarginStrategy(const std::string &kindName, StockAndOptionPositions *positions)
    : m_pPositions(positions) {
  Reset();
  // An unmatched text leaves the 0 set by Reset. The legs also stay empty, to be filled in by the
  // caller.
  for (const KindRow &row : kKindRows)
    if (row.byName && SameTextIgnoringCase(row.byName, kindName))
      m_nKind = row.kind;
}

// Keeps m_pPositions and m_strNote, and does not take the strategy out of any leg's m_Strategies.
void MarginStrategy::Reset() {
  m_nKind = 0;
  m_nStockAlloc = 0;
  m_fMarginCost = 0;
  for (int i = 0; i < 4; ++i) {
    m_pLeg[i] = nullptr;
    m_nAllocQty[i] = 0;
    m_nCommittedQty[i] = 0;
  }
  m_fCommitted = 0;
  m_nCommittedStock = 0;
  m_nNumber = -1;
  m_fStk = m_fLongMkt = m_fShortMkt = m_fPremium = m_fBias = 0;
}

void MarginStrategy::ComputeMarginCost() {
  // The parts are summed up leg by leg below, so they must start at 0 for a second call to give
  // the same result.
  m_fStk = m_fLongMkt = m_fShortMkt = m_fPremium = m_fBias = 0;

  // Figures of each leg (0 where the strategy has no such leg).
  double q[4] = {}, m[4] = {}, d[4] = {}, k[4] = {}, p[4] = {}, r[4] = {};
  for (int i = 0; i < 4; ++i) {
    const OptionStrategyLeg *leg = m_pLeg[i];
    if (!leg)
      continue;
    q[i] = m_nAllocQty[i];
    m[i] = SharesPerContract(*leg);
    d[i] = leg->m_fDeliverableMultiplier;
    k[i] = leg->GetAdjustedStrike();
    p[i] = leg->m_fPrice;
    // The leg's naked requirement per share, e.g. 1200 / 100 = 12. It is read, not computed, so
    // m_fSingleMargin must be set beforehand for straddles and strangles. The divisor is never 0,
    // since a multiplier of 0 became 100.
    r[i] = static_cast<double>(leg->m_fSingleMargin) / m[i];
    // The sign of the quantity decides the side: long legs add a cost, short legs with a positive
    // price add a negative amount, a credit. Prices are floored at 0.02 for long legs and -0.01
    // for short ones.
    if (q[i] > 0)
      m_fLongMkt = static_cast<float>(m_fLongMkt + q[i] * std::max(p[i], 0.02) * m[i]);
    else if (q[i] < 0)
      m_fShortMkt = static_cast<float>(m_fShortMkt + q[i] * std::max(p[i], -0.01) * m[i]);
  }

  const double s = m_pPositions ? m_pPositions->m_dStockPrice : 0;
  const bool regT = m_pPositions && m_pPositions->m_bRegT;
  const bool fullValue = m_pPositions && m_pPositions->m_bFullValue;
  if (m_nStockAlloc != 0 && m_pPositions) {
    // Converting before abs keeps the lowest int32_t from overflowing. Long and short stock both
    // give a positive cost.
    const double shares = std::abs(static_cast<double>(m_nStockAlloc));
    // Full value is tested first, so it wins when both flags are set.
    if (fullValue)
      m_fStk = static_cast<float>(s * shares);
    else if (regT)
      m_fStk = static_cast<float>(s * 0.5 * shares);
    else
      m_fStk = static_cast<float>(shares * m_pPositions->GetStockRequirementPerShare());
  }

  // The first leg's count scales the kind's part for the whole strategy; the counts of the other
  // legs enter only through their market values.
  const double n = std::abs(q[0]);
  const double x = s * d[0]; // the stock delivered against L1
  // Set by kinds that work out their own stock charge, so that the account-wide modes can be
  // applied again after the switch.
  bool stockOverride = false;
  switch (m_nKind) {
  case kCoveredPut:
  case kCoveredCall:
  case kLongButterfly:
  case kLongBox:
  case kCondor:
  case kLongCondorCalendar:
    m_fPremium = 0;
    break;
  case kShortStraddle:
    // The larger of the two requirements plus the price of the other leg: with 10 and 12 a share
    // and a first leg priced 1.5, two contracts give 2 x (12 + 1.5) x 100 = 2700.
    m_fPremium = static_cast<float>(r[0] > r[1] ? n * (r[0] + p[1]) * m[0] : n * (r[1] + p[0]) * m[0]);
    break;
  case kStrangle:
    m_fPremium = static_cast<float>(n * std::max(r[0], r[1]) * m[0]);
    break;
  case kLongSpread:
    m_fPremium = 0;
    // A flat amount, scaled by neither contracts nor shares: strikes 55 and 50 add 0.05.
    m_fBias = static_cast<float>((k[0] - k[1]) / 100);
    break;
  case kShortSpread:
    m_fPremium = static_cast<float>(std::abs(k[0] - k[1]) * m[0] * n);
    break;
  case kConversion:
    m_fPremium = static_cast<float>((x - k[0]) * m[0] * n);
    m_fStk = static_cast<float>(k[0] * 0.1 * m[0] * n);
    stockOverride = true;
    break;
  case kReverseConversion:
    m_fPremium = static_cast<float>((k[0] - x) * m[0] * n);
    m_fStk = static_cast<float>(k[0] * 0.1 * m[0] * n);
    stockOverride = true;
    break;
  case kCollar:
    m_fPremium = 0;
    // L1 supplies the cap strike and L2 the lower one. With the stock at 60 and strikes 55 and 45,
    // the second term is 15 + 4.5 - 5 = 14.5, so 0.25 x 55 = 13.75 a share is charged.
    m_fStk = static_cast<float>(
        m[0] * std::min(0.25 * k[0], std::max(0.0, x - k[1]) + 0.1 * k[1] - std::max(0.0, x - k[0])) * n);
    stockOverride = true;
    break;
  case kShortButterfly:
    // Calls use the gap between the first two strikes, puts the gap between the second and third.
    m_fPremium =
        static_cast<float>(m_pLeg[0] && m_pLeg[0]->m_nPutCall == OptionStrategyLeg::kCall ? n * m[0] * (k[1] - k[0])
                                                                                          : n * m[0] * (k[2] - k[1]));
    break;
  case kIronButterfly:
    m_fPremium = static_cast<float>(n * (k[1] - k[0]) * m[0]);
    break;
  case kShortIronButterfly:
  case kShortIronButterflyCalendar:
    // Adjusted strikes are scaled back by both deliverables: 90 and 100 at 0.5 each give 10 x 0.5
    // x 0.5 = 2.5 a share.
    m_fPremium = static_cast<float>(n * (k[1] - k[0]) * d[1] * d[0] * m[0]);
    break;
  case kShortIronCondor:
  case kShortIronCondorCalendar:
    // Only the wider of the two spreads is charged: strikes 45, 50, 55, 65 count 10 a share, not
    // 15.
    m_fPremium = static_cast<float>(n * m[0] * std::max((k[1] - k[0]) * d[1] * d[0], (k[3] - k[2]) * d[3] * d[2]));
    break;
  case kShortBox:
    m_fPremium = static_cast<float>(n * (k[3] - k[0]) * d[3] * d[0] * m[0]);
    break;
  case kOffsetPut:
    m_fPremium = 0;
    m_fStk = static_cast<float>(n * m[0] * std::min(0.25 * x, x - k[0] + 0.1 * k[0]));
    stockOverride = true;
    break;
  case kOffsetCall:
    m_fPremium = 0;
    m_fStk = static_cast<float>(n * m[0] * std::min(0.3 * x, k[0] - x + 0.1 * k[0]));
    stockOverride = true;
    break;
  case kSingle:
    ComputeSingleOptionPremium(s, n, m[0], d[0], k[0], p[0]);
    break;
  default: // LongButterflyCalendar and unknown kinds: no kind part
    break;
  }
  // The account's flags replace the kind's own stock charge. The shares are taken as contracts
  // times multiplier at the delivered price x, not from m_nStockAlloc.
  if (stockOverride) {
    if (fullValue)
      m_fStk = static_cast<float>(x * m[0] * n);
    else if (regT)
      m_fStk = static_cast<float>(x * 0.5 * m[0] * n);
  }

  // Added up in float in this fixed order; another order could round differently, and the unit
  // test compares the sum exactly.
  float total = m_fShortMkt;
  total += m_fLongMkt;
  total += m_fStk;
  total += m_fPremium;
  total += m_fBias;
  m_fMarginCost = total;
}

// A short option alone costs its naked requirement: the premium counted here
// cancels the credit of its short market value. A long one costs its market
// value, and the stock Single only its stock part.
void MarginStrategy::ComputeSingleOptionPremium(double s, double n, double m1, double d1, double k1, double p1) {
  m_fPremium = 0;
  const OptionStrategyLeg *leg = m_pLeg[0];
  // Tests the sign of the whole position, while the market value used the sign of m_nAllocQty. The
  // two must agree for the credit to cancel.
  if (!leg || leg->m_nQuantity >= 0)
    return;
  const double d = d1 == 0 ? 1.0 : d1;
  const double f = std::max(0.0, (0.2 * s - leg->GetOutOfTheMoney(s)) * d);
  const double g = leg->m_nPutCall == OptionStrategyLeg::kPut ? 0.1 * k1 : 0.1 * s * d;
  // With the stock at 45, a short 50 call priced 1 has f = 9 - 5 = 4 and g = 4.5, so the premium
  // is 450 + 100 = 550; the market value of -100 brings the total to 450.
  m_fPremium = static_cast<float>(n * m1 * std::max(f, g) + n * m1 * p1);
}

// Each leg stores this object's address, so the strategy must not move or die while the legs still
// use it. A second call would add it again.
void MarginStrategy::AttachToLegs() {
  for (int i = 0; i < 4; ++i)
    if (m_pLeg[i] && m_nAllocQty[i] != 0)
      m_pLeg[i]->m_Strategies.push_back(this);
}

std::string MarginStrategy::Dump() const {
  const std::string &name = MarginStrategyName(m_nKind);
  std::string out = fmt::sprintf("%-20s", fmt::sprintf("%s #%-3d", name, m_nNumber));
  out += " Stock_Alloc = " + fmt::sprintf("%-8d", m_nStockAlloc);
  out += fmt::sprintf("   Stk Price = %.2f", m_pPositions ? m_pPositions->m_dStockPrice : 0.0);
  out += "\tMargin_Cost = " + fmt::sprintf("%.2f", static_cast<double>(m_fMarginCost));

  if (GetBugOutTraceLevel() > 7) {
    const std::pair<const char *, float> parts[] = {
        {"longMkt: %.2f", m_fLongMkt}, {"shortMkt: %.2f", m_fShortMkt}, {"Premium: %.2f", m_fPremium},
        {"Stk: %.2f", m_fStk},         {"Bias: %.2f", m_fBias},
    };
    std::string detail;
    for (const auto &[format, value] : parts) {
      // Parts of exactly 0 are left out, so the brackets may be empty.
      if (value == 0)
        continue;
      if (!detail.empty())
        detail += "  ";
      detail += fmt::sprintf(format, static_cast<double>(value));
    }
    out += "\t[" + detail + "]";
    if (m_nKind == kSingle && m_pLeg[0])
      out += fmt::sprintf("  Margin Per Contract: %.4f",
                          static_cast<double>(m_pLeg[0]->m_fSingleMargin) / SharesPerContract(*m_pLeg[0]));
  }

  if (m_fCommitted != 0 || m_nCommittedQty[0] != 0) {
    std::string bracket = "[";
    for (int i = 0; i < 4; ++i) {
      if (m_nCommittedQty[i] == 0)
        continue;
      if (i > 0)
        bracket += ", ";
      bracket += fmt::sprintf("%d", m_nCommittedQty[i]);
    }
    if (m_nCommittedStock != 0)
      bracket += fmt::sprintf(", Stk=%d", m_nCommittedStock);
    bracket += "]";
    out += "\n\t\t";
    if (m_fCommitted != 0)
      out += fmt::sprintf("Committed = %.3f%% %s", static_cast<double>(m_fCommitted) * 100, bracket);
    else
      out += bracket;
    std::string actual = fmt::sprintf("%.2f", static_cast<double>(m_fCommitted * m_fMarginCost));
    if (actual.size() < 21)
      actual = GroupThousands(actual);
    out += "\tActual Margin Cost: $ " + actual;
  }

  out += "\n";
  if (m_strNote.size() > 1)
    out += "\t\t" + m_strNote + "\n";

  for (int i = 0; i < 4; ++i) {
    const OptionStrategyLeg *leg = m_pLeg[i];
    if (!leg || m_nAllocQty[i] == 0)
      continue;
    // Drops a single trailing zero, leaving two or three decimals: 1.25 prints as "1.25", 0.5 as
    // "0.50", 1.125 in full.
    std::string price = fmt::sprintf("%.3f", static_cast<double>(leg->m_fPrice));
    if (!price.empty() && price.back() == '0')
      price.pop_back();
    out += "\t\tAllocated_Qty = " + fmt::sprintf("%-5d", m_nAllocQty[i]) + fmt::sprintf("\t#%-3d", leg->m_nRank) +
           "\t" + leg->GetDescription() + "\tMktPrice: " + price + "\n";
  }
  out += "\n";
  return out;
}

} // namespace dov
