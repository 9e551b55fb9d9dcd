// The short reasons and long messages of credit check results, and the
// number texts they print.
#include <fmt/printf.h>

#include <cstdlib>
#include <string>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/text/NewYorkTime.h"

namespace dov {

namespace {

// A subtraction overflows only when the signs differ, so the sign of b tells the direction: with b
// negative the true difference lies above INT64_MAX, otherwise below INT64_MIN.
int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r))
    return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// A sum overflows only when both operands have the same sign, so looking at a alone is enough to
// pick the bound.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r))
    return a < 0 ? INT64_MIN : INT64_MAX;
  return r;
}

// Whole percent of the limit, truncated toward zero: 900 of 1000 gives 90, -12000 of 10000 gives
// -120. A limit below 1 gives 0, which avoids the division by zero; a quantity of 200 against a
// limit of 0 therefore prints as 0%.
int64_t Percent(int64_t value, int64_t limit) {
  if (limit < 1)
    return 0;
  // The product is formed in 128 bits because value * 100 can leave the 64-bit range even when the
  // quotient fits; the clamps below catch the quotients that do not.
  const __int128 p = static_cast<__int128>(value) * 100 / limit;
  if (p > INT64_MAX)
    return INT64_MAX;
  if (p < INT64_MIN)
    return INT64_MIN;
  return static_cast<int64_t>(p);
}

struct NyTime {
  unsigned h = 0, m = 0, s = 0;
};

// If the New York time cannot be read, the fields keep their zeros and the messages show 00:00:00
// instead of failing.
NyTime Now() {
  plat::SystemTime st;
  NyTime t;
  if (GetNewYorkSystemTime(st)) {
    t.h = st.wHour;
    t.m = st.wMinute;
    t.s = st.wSecond;
  }
  return t;
}

} // namespace

// Groups the digits by thousands and adds no currency sign, so the same text serves dollars, share
// quantities and order counts; each message supplies its own "$" where it wants one.
std::string FormatCreditMoney(int64_t value) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so that the most negative value prints whole.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    // Digits still to come after this one. A comma follows when that is a multiple of three but
    // not zero: 1234567 gets one with 6 left and one with 3 left, giving 1,234,567 and no trailing
    // comma.
    const size_t left = n - 1 - i;
    if (left > 0 && left % 3 == 0)
      out.push_back(',');
  }
  return negative ? "-" + out : out;
}

// The price is an integer count of ten-thousandths. 1234567 splits into whole 123, first 45 and
// last 67 and prints as 123.4567, while 1234500 has last 0 and stops at 123.45. Two decimals are
// therefore the minimum and four the maximum.
std::string FormatCreditPrice(int64_t ten_thousandths) {
  const uint64_t v = static_cast<uint64_t>(ten_thousandths);
  const uint64_t whole = v / 10000;
  const uint64_t first = (v % 10000) / 100;
  // Taking v % 100 directly gives the third and fourth decimals, since 10000 is itself a multiple
  // of 100.
  const uint64_t last = v % 100;
  std::string out = fmt::sprintf("%lu.%02lu", whole, first);
  if (last != 0)
    out += fmt::sprintf("%02lu", last);
  return out;
}

// Writes a tick of so many units in the last decimal place: 4 decimals and 25 units give 0.0025, 2
// and 10 give 0.10. With no decimals the units stand alone, so 0 and 1 give "1".
std::string FormatCreditTick(int64_t decimals, int64_t units) {
  std::string out;
  if (decimals > 0) {
    out = "0.";
    int64_t digits = 1;
    // Counts the digits of units, starting from 1 so that 0 to 9 count as one digit; 25 passes
    // once through the loop and gives 2.
    for (int64_t u = units; u >= 10; u /= 10)
      ++digits;
    // Pads with the places the units do not fill: 4 decimals less 2 digits is two zeros. The bound
    // of 32 keeps a huge decimals value from producing an endless text.
    for (int64_t i = 0; i < decimals - digits && i < 32; ++i)
      out.push_back('0');
  }
  return out + fmt::sprintf("%d", units);
}

// Returns string literals, so the pointer stays valid for the life of the program. Codes without a
// case, such as -12, 0 or a positive one, get the general text; ReportFailure copies the answer
// into the result's reason.
const char *CCreditLimitCheck::GetCheckResultName(int code) {
  switch (code) {
  case -1:
    return "Warning GrossLimit_IncludeOpenOrders_At_80_Percent";
  case -2:
    return "Warning GrossLimit_ExcludeOpenOrders_At_80_Percent";
  case -3:
    return "Gross Limit By Symbol Include Open Orders Exceeded";
  case -4:
    return "Gross Limit By Symbol Exclude Open Orders Exceeded";
  case -5:
    return "Loss Limit Exceeded";
  case -6:
    return "Quantity > Max Order Quantity Limit";
  case -7:
    return "Order Money > Max Order Money Limit";
  case -8:
    return "Max Interval Order Count Limit exceeded";
  case -9:
    return "Max Interval Order Money Limit exceeded";
  case -10:
    return "Sell Long Check Failed";
  case -11:
    return "Credit Limit Issue";
  case -14:
    return "Not Connected to Credit Limit System";
  case -15:
    return "Market Concentration Exposure Exceeded Equity";
  case -16:
    return "Net Market Exposure Exceeded Equity";
  case -17:
    return "Invalid Data";
  case -18:
    return "Gross Limit Include Open Orders Exceeded";
  case -19:
    return "Gross Limit Exclude Open Orders Exceeded";
  case -20:
    return "Account Stopped";
  case -21:
    return "Gross Max Money Limits Not Set";
  case -22:
    return "Liquidate Only Mode Active and Order is Establishing";
  case -23:
    return "Max Sell Quantity Exceeded";
  case -24:
    return "CUSTOMER NOT PROFILED";
  case -25:
    return "Gross Limit By Non-US Listed Symbol Include Open Orders Exceeded ValueLimit Index 0 Exceeded";
  case -26:
    return "Gross Limit By Symbol ValueLimit Index 1 Exceeded";
  case -27:
    return "Gross Limit By Symbol ValueLimit Index 2 Exceeded";
  case -28:
    return "Gross Limit By Symbol ValueLimit Index 3 Exceeded";
  case -29:
    return "Order Money > Max Market Order Money Limit";
  case -30:
    return "Gross Limit By Symbol Include Open Orders Exceeded";
  case -31:
    return "Order Layering Detected";
  case -32:
    return "Potential Wash Sale Detected";
  case -33:
    return "Max Order Count Per Side Per Symbol Exceeded";
  case -34:
    return "Customer Max Interval Order Money Limit 20X CustomerSymbolSideExchange_Interval_TotalMaxMoney Limit "
           "exceeded";
  case -35:
    return "High Odd Lot Order Frequency";
  case -36:
    return "No Market Order On IPO Symbol";
  case -37:
    return "OTCBB MAX Money Exceeded";
  case -38:
    return "PreMarket MAX Money PerSymbol PerSide Limit Exceeded";
  case -39:
    return "Aggressive Price Check Failed";
  case -40:
    return "Passive Price Check Failed";
  case -41:
    return "Cash Account ** Unable to enter order, contact trading desk to facilitate trade if possible";
  case -42:
    return "Risk Reducing Only Mode Active and Order does not reduce risk";
  case -43:
    return "Sell short exempt not allowed";
  case -44:
    return "Max Order Count Per Side Per Symbol Per Exchange Exceeded";
  case -45:
    return "Tick size validation failed";
  case -46:
    return "Series is 'closing only'";
  default:
    return "Credit Limit Error";
  }
}

// Builds the long text from the result's fields, whose meaning depends on the code: value and
// limit are mostly an amount and its bound, but for -32, -39, -40 and -45 they hold a selector,
// prices or a tick size. Whoever fills the result for a code must follow the reading used in its
// case below.
void CCreditLimitCheck::FormatCheckMessage(int code, const CreditCheckResult &r, std::string &message) {
  // Set first so that a code without a case leaves the general text and never the caller's earlier
  // message.
  message = "Credit Limit Error";
  // For these codes the value is a negative amount held against a positive limit, so the excess
  // comes from adding them: -12000 with a limit of 10000 gives -2000, where subtracting would give
  // -22000.
  const bool negative_value = code == -5 || code == -15 || code == -16;
  const std::string value = FormatCreditMoney(r.value);
  const std::string limit = FormatCreditMoney(r.limit);
  const std::string diff =
      FormatCreditMoney(negative_value ? SaturatingAdd(r.value, r.limit) : SaturatingSub(r.value, r.limit));
  int64_t pct = Percent(r.value, r.limit);
  // Turns -120 into 120 for the text. INT64_MIN has no positive counterpart, so it becomes
  // INT64_MAX rather than overflowing in the negation.
  if (negative_value && pct < 0)
    pct = pct == INT64_MIN ? INT64_MAX : -pct;
  const NyTime t = Now();
  // Both pointers refer to strings inside r, which must stay unchanged until the message is built.
  const char *sym = r.symbol.c_str();
  const char *acct = r.account.c_str();

  // Symbol margin texts share their arguments.
  auto symbol_text = [&](const char *what) {
    return fmt::sprintf("** EXCEEDING Margin Requirement by %s: Symbol Margin Requirements of %s for %s as of "
                        "%02u:%02u:%02u exceeds the MAX Margin Requirements of %s by: %s or %d%%",
                        what, value, sym, t.h, t.m, t.s, limit, diff, pct);
  };
  // The format is filled in the fixed order value, limit, excess and percent, so a text passed
  // here needs three %s and then one %d, with a literal percent sign written as %%.
  auto limit_text = [&](const char *format) { return fmt::sprintf(format, value, limit, diff, pct); };

  switch (code) {
  case -1:
  case -2:
    // The 80 is fixed wording; the percentage at the end is the one computed, so 900 against 1,000
    // reads as an 80% warning at 90% utilization.
    message = fmt::sprintf("** 80%% Margin Requirement Warning %s open Orders: Accounts Margin Requirements/Equity "
                           "(%s/%s as of %02u:%02u:%02u) is at %d%% Margin Utilization",
                           code == -1 ? "Including" : "Excluding", value, limit, t.h, t.m, t.s, pct);
    break;
  case -3:
    message = symbol_text("Symbol Including Open Orders");
    break;
  case -4:
    message = symbol_text("Symbol Excluding Open Orders");
    break;
  case -25:
    message = symbol_text("Non-US Listed Symbol Including Open Orders");
    break;
  case -26:
    message = symbol_text("Non-US Listed Symbol Excluding Open Orders");
    break;
  case -27:
    message = symbol_text("Symbol ValueLimit Index 2 Exceeded");
    break;
  case -28:
    message = symbol_text("Symbol ValueLimit Index 3 Exceeded");
    break;
  case -30:
    message = symbol_text("Specific Symbol Including Open Orders");
    break;
  case -5:
    // The limit is positive but shown as a loss, so the format puts the minus before it; the value
    // brings its own sign. -12000 against 10000 prints $ -12,000, $ -10,000, $ -2,000 and 120%.
    message = fmt::sprintf("** EXCEEDING Max Daily Account Loss Limit: Current Loss of $ %s exceeds Max Daily Account "
                           "Loss Limit of $ -%s by: $ %s or %d%%",
                           value, limit, diff, pct);
    break;
  case -6:
    message = limit_text("** EXCEEDING Max Order Quantity Limit: Current Order Quantity of %s exceeds Max Order "
                         "Quantity Limit of %s by: %s or %d%%");
    break;
  case -7:
    message = limit_text("** EXCEEDING Max Order $Value: Order $Value of $%s exceeds Max Order $Value of $%s by: $%s "
                         "or %d%%");
    break;
  case -8:
    message = limit_text("** EXCEEDS Max Number of Same Side Symbol Exchange Price Orders per Second: Number of "
                         "Orders per Second of %s exceeds Max Number of Orders per Second of %s by: %s or %d%%");
    break;
  case -9:
    message = limit_text("** EXCEEDING Max $Value of Same Side Symbol Exchange Orders per Second: $Value of Orders "
                         "per Second of $%s exceeds Max $Value of Orders per Second of $%s by: $%s or %d%%");
    break;
  case -10:
    // Uses the names alone: CheckOrderLocked raises -10 right after Start, which leaves value and
    // limit at 0.
    message = fmt::sprintf("** Account %s must have Long Position in Symbol %s to sell, this Sell Order is therefore "
                           "REJECTED",
                           acct, sym);
    break;
  case -11:
    message = fmt::sprintf("** Account %s is missing Credit Limits: Please contact Margin Department at DOV Securities",
                           acct);
    break;
  case -14:
    message = fmt::sprintf("** Account %s is Not Connected to Credit Limit Server System: Please contact Trading Desk "
                           "at DOV Securities",
                           acct);
    break;
  case -15:
    message = fmt::sprintf("** EXCEEDING Symbol Risk Concentration Exposure of Account Equity: Symbol Risk "
                           "Concentration in Symbols %s, totaling $%s exceeds accounts equity (including +/- P/L), of "
                           "$%s by: $%s or %d%% (See P/L; Market Exposure Screen for Details)",
                           sym, value, limit, diff, pct);
    break;
  case -16:
    message = fmt::sprintf("** EXCEEDING Net Market Exposure of Account Equity: Net Market Exposure of $%s exceeds "
                           "accounts equity (including +/- P/L), of $%s by: $%s or %d%% (See P/L; Market Exposure "
                           "Screen for Details)",
                           value, limit, diff, pct);
    // The arrow is added together with the detail, so an empty detail leaves no dangling " -> ".
    // This is the one message that prints detail.
    if (!r.detail.empty())
      message += " -> " + r.detail;
    break;
  case -17:
    message = fmt::sprintf("** Entered Order has Invalid Data, Symbol %s: Please contact Trading Desk at DOV "
                           "Securities; or Re-Enter Order Information",
                           sym);
    break;
  case -18:
  case -19:
    message = fmt::sprintf("** EXCEEDING MAX Margin Requirements (%s Open Orders): Account Margin Requirements which "
                           "%s open orders of $%s as of %02u:%02u:%02u; exceeds MAX Margin Requirements of $%s by: $%s "
                           "or %d%%",
                           code == -18 ? "Including" : "Excluding", code == -18 ? "includes" : "excludes", value, t.h,
                           t.m, t.s, limit, diff, pct);
    break;
  case -20:
    message = fmt::sprintf("** Account %s has been suspended or deactivated: Please contact DOV Securities", acct);
    break;
  case -21:
    message = fmt::sprintf("** Account %s Margin Requirements Not Established: Please contact Margin Department at DOV "
                           "Securities",
                           acct);
    break;
  case -22:
    message = fmt::sprintf("** Account %s is currently EXCEEDING in Liquidation/Closing ONLY mode; the Entered Order "
                           "is Establishing/Opening and is therefore REJECTED",
                           acct);
    break;
  case -23:
    message = limit_text("** Due to an OTCBB Sell Limitation the MAX Sell Quantity is currently EXCEEDING: Order "
                         "Quantity of %s Exceeds MAX Sell Quantity of %s by: %s or %d%%; and is therefore REJECTED");
    break;
  case -24:
    message = fmt::sprintf("** Account %s is not properly Profiled and EXCEEDING: Please contact DOV Securities", acct);
    break;
  case -29:
    message = limit_text("** EXCEEDING Max Market Order $Value: Order $Value of $%s exceeds Max Market Order $Value "
                         "of $%s by: $%s or %d%%");
    break;
  case -31:
    message = fmt::sprintf("** Order Layering Detected for Symbol %s at %02u:%02u:%02u", sym, t.h, t.m, t.s);
    break;
  case -32: {
    // Here value is a selector, not an amount: 1 names the lowest ask and 2 the highest bid, with
    // that price in limit as ten-thousandths (200000 prints as 20.00). With another value the
    // suffix stays empty and no price is shown.
    std::string suffix;
    if (r.value == 1)
      suffix = " against the Lowest Ask Open Order Limit Price of " + FormatCreditPrice(r.limit);
    else if (r.value == 2)
      suffix = " against the Highest Bid Open Order Limit Price of " + FormatCreditPrice(r.limit);
    // The format ends in a blank and the suffix begins with one, so the two meet as a double
    // blank; the expected text in the tests has it too.
    message =
        fmt::sprintf("** Potential Wash Sale Detected for Symbol %s at %02u:%02u:%02u %s", sym, t.h, t.m, t.s, suffix);
    break;
  }
  case -33:
    message = fmt::sprintf("** Max Order Count Per Side Per Symbol Exceeded for Symbol %s at %02u:%02u:%02u", sym, t.h,
                           t.m, t.s);
    break;
  case -34:
    message = limit_text("** EXCEEDING Max $Value of Total Orders per Second: $Value of Orders per Second of $%s "
                         "exceeds Max $Value of Total Orders per Second 20X CustSymSdExch_Int_TotMaxMoney Limit of $%s "
                         "by: $%s or %d%%");
    break;
  case -35:
    message = "High Odd Lot Order Frequency";
    break;
  case -36:
    message = "No Market Order On IPO Symbol";
    break;
  case -37:
    message = limit_text("** EXCEEDING Max $Value of OTCBB MAX Money: $Value of OTCBB Money $%s exceeds Max $Value of "
                         "OTCBB MAX Money limit of $%s by: $%s or %d%%");
    break;
  case -38:
    message = limit_text("** EXCEEDING Max $Value of PreMarket PerSymbolPerSide MAX Money: $Value of PreMarket "
                         "PerSymbolPerSide Money $%s exceeds Max $Value of PreMarket PerSymbolPerSide MAX Money limit "
                         "of $%s by: $%s or %d%%");
    break;
  case -39:
  case -40:
    // Both numbers are prices in ten-thousandths: limit holds the filter price and value the last
    // price, which is why limit is printed first. 1150000 and 1000000 read as 115.00 and 100.00.
    message = fmt::sprintf("** %s Price Check failed at %02u:%02u:%02u (against a filter price of %s with a last "
                           "price of %s). Order price must be between filter price and last price.",
                           code == -39 ? "Aggressive" : "Passive", t.h, t.m, t.s, FormatCreditPrice(r.limit),
                           FormatCreditPrice(r.value));
    break;
  case -41:
    message = fmt::sprintf("** Account %s Symbol %s Cash Account ** Unable to enter order, contact trading desk to "
                           "facilitate trade if possible",
                           acct, sym);
    break;
  case -42:
    message = fmt::sprintf("** Account %s ** Risk Reducing Only Mode Active and Order does not reduce risk", acct);
    break;
  case -43:
    message = fmt::sprintf("** Account %s ** Sell short exempt not allowed", acct);
    break;
  case -44:
    message = fmt::sprintf("** Max Order Count Per Side Per Symbol Per Exchange Exceeded for Symbol %s at "
                           "%02u:%02u:%02u",
                           sym, t.h, t.m, t.s);
    break;
  case -45:
    // For this code value carries the number of decimals and limit the tick's units, so 2 and 1
    // print as 0.01.
    message = fmt::sprintf("** Tick size validation (%s) failed at %02u:%02u:%02u", FormatCreditTick(r.value, r.limit),
                           t.h, t.m, t.s);
    break;
  case -46:
    message = fmt::sprintf("** Series %s is 'closing only', this Order is therefore REJECTED", sym);
    break;
  default:
    break;
  }
}

} // namespace dov
