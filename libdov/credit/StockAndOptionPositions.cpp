/*
 * Turns option symbols and quantities into the position records of one account and underlying, and
 * derives the counts, strikes and names that margin work needs from them. AddOptionPosition parses
 * and checks its input completely before it touches the list, then either merges into the holding
 * with the same leg name or appends a new record. The leg name is thus the identity of a holding,
 * and the 1-based index handed out follows its place in the list. The count methods share one
 * truncating conversion that relies on the bounds checked when a position is added. The owner also
 * caches the stock requirement and stops its worker thread before it goes away.
 */
#include "libdov/credit/StockAndOptionPositions.h"

#include <fmt/printf.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NumberReaders.h"

namespace dov {

namespace {

// Passed to BugOutLog as the source name with each message logged here.
constexpr const char *kPositionsSource = "Shared\\DovCPlusPlus\\Option__Position";
// Used in both directions: the parser searches it for a month's name and the text methods index it
// with month - 1, so the order matters. The parser's comparison is exact, so months are recognised
// in capitals.
constexpr const char *kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The record keeps its figures in single precision: a value past a float
// would not survive the conversion.
bool FitsSingle(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

// The derived counts are whole shares, lots and contracts of a record whose
// quantities AddOptionPosition bounds; a record built by hand past that
// range counts nothing rather than wrapping.
int32_t TruncatedCount(double value) {
  // The cast drops the fraction, so values up to just under INT32_MAX + 1 still fit; both limits
  // are exact in a double. Casting a value outside them, or a NaN, would be undefined behaviour,
  // hence the check comes first.
  QEL_ASSERT(std::isfinite(value) && value > INT32_MIN - 1.0 && value < INT32_MAX + 1.0, return 0);
  return static_cast<int32_t>(value);
}

// Drops trailing zeros and then a bare point: "150.0000" becomes "150" and "22.5000" becomes
// "22.5".
std::string TrimmedNumber(std::string text) {
  // Without a point the zeros are significant: stripping them would turn "150" into "15".
  if (text.find('.') == std::string::npos)
    return text;
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  return text;
}

} // namespace

// Sets the current and the original quantity to the same value, and leaves the index at -1 until
// the owner lists the record.
OptionPositionRecord::OptionPositionRecord(std::string root, float strike, int32_t expiry, int32_t putCall,
                                           int32_t quantity, float price, float deliverable, float multiplier,
                                           StockAndOptionPositions *owner)
    : m_szSymbol(std::move(root)), m_fStrike(strike), m_nPutCall(putCall), m_nQuantity(quantity),
      m_nOriginalQuantity(quantity), m_fPrice(price), m_fDeliverableMultiplier(deliverable), m_fMultiplier(multiplier),
      m_pOwner(owner) {
  // The cut happens before a leg name is ever built, so names and comparisons use the shortened
  // root.
  if (m_szSymbol.size() > 7)
    m_szSymbol.resize(7);
  // The highest YYMM is 9912, so 10000 and above must carry a day: 250117 gives date 250117 and
  // month 2501. A plain 2501 leaves the date at 0, which the other methods take as "day unknown".
  if (expiry >= 10000) {
    m_nExpDate = expiry;
    m_nExpYYMM = expiry / 100;
  } else {
    m_nExpYYMM = expiry;
  }
}

// Builds the text on the first call and keeps it in m_text; changes made to the strike or expiry
// after that do not show. The quantity is not part of it, so merging positions leaves the text
// right.
const std::string &OptionPositionRecord::GetText() const {
  if (!m_text.empty())
    return m_text;
  // 2501 splits into month 1 and year 25, and the day is the last two digits of the full date.
  const int month = m_nExpYYMM % 100;
  const int year = m_nExpYYMM / 100;
  const int day = m_nExpDate % 100;
  std::string expiry;
  if (m_nExpDate != 0 && day != 0)
    expiry = fmt::sprintf("%02d", day);
  expiry += (month >= 1 && month <= 12) ? kMonths[month - 1] : "";
  expiry += fmt::sprintf("%02d", year);
  // Four decimals are printed and then trimmed, so 150 shows as "150" and 22.5 as "22.5".
  const std::string strike = TrimmedNumber(fmt::sprintf("%.4f", static_cast<double>(m_fStrike)));
  m_text = fmt::sprintf("%s %s %s %s", m_szSymbol, m_nPutCall == kCall ? "CALL" : "PUT", expiry, strike);
  return m_text;
}

// Meant for aligned columns: "PUT " is padded to the width of "CALL", and a month outside 1 to 12
// prints as three dots. Unlike GetText it is rebuilt on each call.
std::string OptionPositionRecord::GetDescription() const {
  std::string out = m_szSymbol + " " + (m_nPutCall == kPut ? "PUT " : "CALL") + " ";
  if (m_nExpDate % 100 > 0)
    out += fmt::sprintf("%02d", m_nExpDate % 100);
  const int month = m_nExpYYMM % 100;
  out += (month >= 1 && month <= 12) ? kMonths[month - 1] : "...";
  out += fmt::sprintf("%02d", m_nExpYYMM / 100);
  out += fmt::sprintf("\t%5.2f", static_cast<double>(m_fStrike));
  return out;
}

// A strike of 60 on a deliverable of 1.5 is 40 per standard share. The check for 0 also keeps the
// division defined.
float OptionPositionRecord::GetAdjustedStrike() const {
  if (m_fDeliverableMultiplier == 0.0f || m_fDeliverableMultiplier == 1.0f)
    return m_fStrike;
  return m_fStrike / m_fDeliverableMultiplier;
}

// The quantities stay in single precision, as the record's figures are: a
// deliverable such as 0.7 makes 10 contracts exactly 7 lots there, where
// the double product of the stored float falls just short of it.
int32_t OptionPositionRecord::GetShareQuantity() const {
  const float multiplier = m_fMultiplier == 0.0f ? 100.0f : m_fMultiplier;
  return TruncatedCount(static_cast<float>(m_nQuantity) * multiplier);
}

// Same product as GetShareQuantity, scaled by the deliverable before the single truncation at the
// end. For -3 contracts at 1.5 that is -450 shares, -4.5 lots, and so -4.
int32_t OptionPositionRecord::GetStandardLots() const {
  float shares = static_cast<float>(m_nQuantity) * (m_fMultiplier == 0.0f ? 100.0f : m_fMultiplier);
  if (m_fDeliverableMultiplier != 0.0f)
    shares *= m_fDeliverableMultiplier;
  return TruncatedCount(shares / 100.0f);
}

// Yields YYMMDD or YYMM, so keys of dated and undated positions differ in size and never match,
// even within one month.
int32_t OptionPositionRecord::GetExpirationKey() const { return m_nExpDate > 0 ? m_nExpDate : m_nExpYYMM; }

// Compares with the adjusted strike, so the stock price is per standard share: a put struck at 60
// with a deliverable of 1.5 is 5 out of the money at 45.
double OptionPositionRecord::GetOutOfTheMoney(double stockPrice) const {
  const double strike = GetAdjustedStrike();
  if (m_nPutCall == kPut)
    return stockPrice >= strike ? stockPrice - strike : 0;
  if (m_nPutCall == kCall)
    return strike >= stockPrice ? strike - stockPrice : 0;
  return 0;
}

// Goes the other way from GetStandardLots, undoing the deliverable first and the multiplier
// second, with a truncation after each step. The 0.001 lifts quotients that fall just short of a
// whole number. 3 lots at a deliverable of 1.5 need 2 contracts; 3 lots at a multiplier of 10 need
// 30.
int32_t OptionPositionRecord::ContractsForLots(int32_t lots) const {
  int32_t contracts = lots;
  // A deliverable of 0 counts as a standard one here as in the lots, rather
  // than dividing by it.
  if (m_fDeliverableMultiplier != 1.0f && m_fDeliverableMultiplier != 0.0f)
    contracts = TruncatedCount(contracts / static_cast<double>(m_fDeliverableMultiplier) + 0.001);
  if (m_fMultiplier != 100.0f && m_fMultiplier != 0.0f)
    contracts = TruncatedCount(contracts * 100.0 / static_cast<double>(m_fMultiplier) + 0.001);
  return contracts;
}

// AddOptionPosition compares these names to find an existing holding, so a change of format
// changes which positions are merged.
std::string OptionPositionRecord::GetLegName() const {
  std::string root = m_szSymbol;
  // The cast to unsigned char is required: toupper is undefined for negative values other than
  // EOF, which a plain char may hold.
  for (char &c : root)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Formatted from the stored number, not from the caller's text, so "150" and "150.0" end up with
  // one name.
  const std::string strike = TrimmedNumber(fmt::sprintf("%lf", static_cast<double>(m_fStrike)));
  const char putCall = m_nPutCall == kPut ? 'P' : 'C';
  // Without a day the name carries four digits, with a day six, so the two forms stay separate
  // holdings. Zero padding keeps the widths fixed.
  if (m_nExpDate < 1)
    return fmt::sprintf("%s_%c_%04d_%s", root, putCall, m_nExpYYMM, strike);
  return fmt::sprintf("%s_%c_%06d_%s", root, putCall, m_nExpDate, strike);
}

// The order matters: the flag is raised first so that the join does not wait for a full solve, and
// the join ends before the members the worker uses are destroyed. Destroying a std::thread that is
// still joinable would terminate the program.
StockAndOptionPositions::~StockAndOptionPositions() {
  m_bAbort = 1;
  JoinWorker();
}

void StockAndOptionPositions::JoinWorker() {
  // False when no worker was started or it was joined already, so calling this repeatedly does no
  // harm.
  if (m_hThread.joinable())
    m_hThread.join();
}

// Keeps its result until m_dStockReqPerShare is set back to 0; a new price, quantity or factor has
// no effect before that. A result of 0 is not held and is worked out again on the next call.
double StockAndOptionPositions::GetStockRequirementPerShare() {
  if (m_dStockReqPerShare != 0)
    return m_dStockReqPerShare;
  const double factor = m_dStockFactor == 0 ? 1.0 : std::fabs(m_dStockFactor);
  const double price = m_dStockPrice;
  // Long stock at 40 needs 10 a share. For short stock the steps are a flat 2.5 below a price of
  // 2.5, a flat 5 up to about 16.67, and 30 % from there, which is where 30 % of the price reaches
  // 5. A short at 20 needs 6.
  if (m_nStockQty > 0)
    m_dStockReqPerShare = 0.25 * price * factor;
  else if (price < 2.5)
    m_dStockReqPerShare = 2.5 * factor;
  else if (price < 16.666666)
    m_dStockReqPerShare = 5 * factor;
  else
    m_dStockReqPerShare = 0.3 * price * factor;
  return m_dStockReqPerShare;
}

// Each refusal logs and returns 0 before the list is changed, so a failed call leaves the record
// as it was.
int StockAndOptionPositions::AddOptionPosition(const std::string &symbol, int32_t quantity, double price,
                                               double deliverable, double multiplier) {
  std::istringstream words(symbol.substr(0, 128));
  std::string root, kindWord, expiryText, strikeText;
  // The words are filled in order, so an empty strike text is enough to tell that one of the four
  // is missing. Words after the fourth are ignored.
  words >> root >> kindWord >> expiryText >> strikeText;
  if (strikeText.empty()) {
    BugOutLog(1, kPositionsSource, __LINE__,
              "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\", %d, %.2f) Invalid Symbol2 for Options "
              "security",
              m_szAccount.c_str(), m_szSymbol.c_str(), symbol.c_str(), quantity, price);
    return 0;
  }
  const NumberOr<double> strike = ReadNonNegativePrice(strikeText, "strike");
  if (!strike) {
    BugOutLog(1, kPositionsSource, __LINE__, "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\") %s",
              m_szAccount.c_str(), m_szSymbol.c_str(), symbol.c_str(), strike.error().Describe().c_str());
    return 0;
  }
  // The record's figures are single precision and its counts whole shares
  // in 32 bits: what does not fit is refused rather than narrowed.
  const char *badFigure = !FitsSingle(*strike)                        ? "strike"
                          : !FitsSingle(price)                        ? "price"
                          : !FitsSingle(deliverable)                  ? "deliverable multiplier"
                          : !FitsSingle(multiplier) || multiplier < 0 ? "multiplier"
                                                                      : nullptr;
  // The chain above stops at the first figure that does not fit, and only that one is named in the
  // log.
  if (badFigure) {
    BugOutLog(1, kPositionsSource, __LINE__,
              "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\", %d, %g, %g, %g) %s out of range",
              m_szAccount.c_str(), m_szSymbol.c_str(), symbol.c_str(), quantity, price, deliverable, multiplier,
              badFigure);
    return 0;
  }
  size_t at = 0;
  int day = 0;
  bool hasDay = false;
  // Takes at most two digits as the day and leaves `at` on the month's first letter. "20JAN17"
  // gives day 20 and "JAN17" gives none.
  while (at < expiryText.size() && at < 2 && expiryText[at] >= '0' && expiryText[at] <= '9') {
    day = day * 10 + (expiryText[at] - '0');
    hasDay = true;
    ++at;
  }
  int month = 0;
  const std::string monthText = expiryText.substr(at, 3);
  for (int m = 0; m < 12; ++m)
    if (monthText == kMonths[m])
      month = m + 1;
  at += monthText.size();
  // Two digits of year: a longer one would overflow the packed expiry. An
  // expiry without a year reads as year 0, as it always has.
  const std::string_view yearText = std::string_view(expiryText).substr(std::min(at, expiryText.size()));
  const NumberOr<int32_t> year =
      yearText.empty() ? NumberOr<int32_t>(0, 0) : ReadInt32InRange(yearText, "expiry year", 0, 99);
  if (!year) {
    BugOutLog(1, kPositionsSource, __LINE__, "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\") %s",
              m_szAccount.c_str(), m_szSymbol.c_str(), symbol.c_str(), year.error().Describe().c_str());
    return 0;
  }
  // With a day, "20JAN17" packs to 17 x 10000 + 1 x 100 + 20 = 170120; "JAN17" packs to 1701.
  const int32_t expiry = hasDay ? *year * 10000 + month * 100 + day : *year * 100 + month;
  const int32_t putCall =
      kindWord == "CALL" ? OptionPositionRecord::kCall : (kindWord == "PUT" ? OptionPositionRecord::kPut : 0);
  // A deliverable multiplier is positive; the server's "none" stands for a
  // standard deliverable.
  const float deliverableValue = deliverable > 0 ? static_cast<float>(deliverable) : 1.0f;
  // Built before the search so that its name goes through the same root cut and single-precision
  // strike as the stored ones. If a holding is found, this record is simply dropped.
  auto record = std::make_unique<OptionPositionRecord>(root, static_cast<float>(*strike), expiry, putCall, quantity,
                                                       static_cast<float>(price), deliverableValue,
                                                       static_cast<float>(multiplier), this);

  OptionPositionRecord *holding = nullptr;
  const std::string legName = record->GetLegName();
  for (const auto &existing : m_Options)
    if (existing->GetLegName() == legName)
      holding = existing.get();
  // Added in 64 bits, because two valid 32-bit quantities can overflow when summed.
  const int64_t total = holding ? int64_t{holding->m_nQuantity} + quantity : int64_t{quantity};
  // Whole shares and lots of the holding must stay countable in 32 bits.
  const double sharesPerContract = (multiplier == 0 ? 100.0 : static_cast<double>(static_cast<float>(multiplier))) *
                                   std::max(1.0, static_cast<double>(deliverableValue));
  if (std::fabs(static_cast<double>(total) * sharesPerContract) > INT32_MAX) {
    BugOutLog(1, kPositionsSource, __LINE__,
              "StockAndOptionPositions[%5s-%-5s]::AddOptionPosition(\"%s\", %d) quantity %lld out of range",
              m_szAccount.c_str(), m_szSymbol.c_str(), symbol.c_str(), quantity, static_cast<long long>(total));
    return 0;
  }
  if (holding) {
    // One row of the linear program covers one name: the holding takes the
    // whole quantity, so the solution covers all of it.
    BugOutLog(2, kPositionsSource, __LINE__, "Duplicate position, BaseSymbol %s %s ExpDate_YYMM %d  Strike %lf\r\n",
              holding->m_szSymbol.c_str(), holding->m_nPutCall == OptionPositionRecord::kPut ? "Put" : "Call",
              holding->m_nExpYYMM, static_cast<double>(holding->m_fStrike));
    // Only the quantities change; price, deliverable and multiplier stay those of the first
    // position. Adding -5 to 3 leaves -2, and a holding that nets to 0 stays listed, so indexes
    // already given out remain valid.
    holding->m_nQuantity = static_cast<int32_t>(total);
    holding->m_nOriginalQuantity = static_cast<int32_t>(total);
    return holding->m_nIndex;
  }
  // Set before the push, hence the + 1; it equals the list size returned below.
  record->m_nIndex = static_cast<int32_t>(m_Options.size()) + 1;
  m_Options.push_back(std::move(record));
  return static_cast<int>(m_Options.size());
}

} // namespace dov
