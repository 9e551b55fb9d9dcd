// The order rules of one account, in the order they run: account state and
// size, order flow, wash sales, odd lots, price bands, margin, loss,
// exposure, concentration, risk reduction and the interval limits. The first
// rule that refuses ends the check; the margin warnings (-1, -2) do not.
//
// Money is whole dollars in int64: a figure that is not finite refuses the
// order as invalid data (-17); one too large for int64 is held at the
// largest value, which is over any limit.
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "libdov/credit/CreditCheckAccount.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/RouteClassTable.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace dov {

using namespace tarv6read;
namespace cf = creditflag;

namespace {

constexpr const char *kRulesSource = "Shared\\DovCPlusPlus\\ClientCreditLimitCheck";

// Whole dollars of a double, cut toward zero and held within int64; false
// when it is not a number.
bool ToMoney(double d, int64_t &out) {
  // Infinity is turned away here with NaN, because the branches below hold only finite values. On
  // false, out keeps whatever the caller had in it.
  if (!std::isfinite(d))
    return false;
  // The bound 9.2e18 lies a little under the largest int64 (about 9.223e18), so the cast in the
  // last branch is always in range; casting a double outside int64 would be undefined behaviour.
  if (d >= 9.2e18)
    out = std::numeric_limits<int64_t>::max();
  else if (d <= -9.2e18)
    out = std::numeric_limits<int64_t>::min();
  else
    out = static_cast<int64_t>(d);
  return true;
}

// Two int64 values can overflow only when both have the same sign, so the sign of a alone tells
// which end to hold the sum at. A limit of the largest int64 plus a positive adjustment therefore
// stays the largest value instead of turning negative.
int64_t Add(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r))
    return a < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return r;
}

int64_t Clamp128(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max())
    return std::numeric_limits<int64_t>::max();
  if (v < std::numeric_limits<int64_t>::min())
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// A price in ten-thousandths.
int64_t Ticks(double price) {
  // The small addend lifts a product that binary fractions left just under a whole number before
  // ToMoney cuts it: 123399.99999999999 becomes 123400, not 123399. A price that is not finite
  // gives 0.
  int64_t t = 0;
  ToMoney(price * 10000 + 0.00005, t);
  return t;
}

// The blanks are part of the match, so a symbol that merely contains or ends in the letters CALL
// or PUT is not taken for an option.
bool HasOptionWord(const std::string &s) {
  return s.find(" CALL ") != std::string::npos || s.find(" PUT ") != std::string::npos;
}

// The part after the last dash, so "A-B-C" gives "C". A key with no dash, or with nothing after
// it, gives an empty string.
std::string Destination(const std::string &key) {
  const size_t dash = key.rfind('-');
  return dash == std::string::npos ? std::string() : key.substr(dash + 1);
}

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

// Layering: whether one more order on the side makes the imbalance of open
// buy and sell orders worse and reach the maximum.
bool IsLayering(int64_t max, int64_t buys, int64_t sells, bool buy, int64_t &shown) {
  // The imbalance is taken before the order. With 5 buys, 3 sells and a maximum of 3, one more buy
  // moves it from 2 to 3 and is refused, while one more sell moves it to 1 and passes. The figure
  // handed back in shown is the 2 from before the order, or 0 when one side is empty.
  const int64_t imbalance = buys - sells;
  shown = (buys > 0 && sells > 0) ? std::llabs(imbalance) : 0;
  if (buy) {
    // A maximum of 1 is stricter than the general test: any open order on the opposite side is
    // enough, even when the order's own side has none yet.
    if (max == 1 && sells > 0)
      return true;
    return buys > 0 && sells > 0 && std::llabs(imbalance + 1) > std::llabs(imbalance) &&
           std::llabs(imbalance + 1) >= max;
  }
  if (max == 1 && buys > 0)
    return true;
  return buys > 0 && sells > 0 && std::llabs(imbalance - 1) > std::llabs(imbalance) && std::llabs(imbalance - 1) >= max;
}

} // namespace

// The working state of one check. CheckOrder and CheckBatchOrder fill the upper fields from their
// arguments; CheckAccountAndSize works out most of the lower ones, which the later rules read
// without computing them again. It lives on the caller's stack and points into the caller's result
// and code, so it must not outlive the call.
struct CreditCheckAccount::Order {
  std::string symbol;
  std::string key;
  int32_t quantity = 0;
  char side = 0;
  double price = 0;
  CreditCheckResult *result = nullptr;
  int *code = nullptr;
  uint32_t flags = 0;
  CreditCheckAccount *group = nullptr;
  float tick = 0;
  int decimals = 0;
  char open_close = 0;
  bool batch = false;
  // Set for batch orders only. It points to the caller's sum of margin increases, which has to be
  // carried from one order of the batch to the next.
  double *running_sum = nullptr;
  int index = 0;
  int count = 1;

  bool buy = false;
  char letter = 'S';
  uint32_t server_flags = 0;
  bool in_group = false;
  // May stay null when there is no position record for the symbol, so every rule tests it before
  // use or makes do with the symbol text.
  CTarv6PositionData *record = nullptr;
  bool option = false;
  bool stock = false;
  int64_t position = 0;
  int64_t open_buy = 0;
  int64_t open_sell = 0;
  // The part of the order that opens or enlarges a position, as opposed to closing one. The next
  // field is the same figure with the open orders on the order's side counted as if already
  // filled.
  int64_t establishing = 0;
  int64_t establishing_open = 0;
  double multiplier = 1;
  double last_price = 0;
  double money_price = 0;
  int64_t order_money = 0;
  int64_t establishing_money = 0;
  int64_t establishing_money_open = 0;
  // Kept uncut for the margin model and the batch's working amounts, so that cents are not lost
  // before they are added up.
  double order_money_exact = 0;
  bool have_symbol_requirement = false;
  double symbol_requirement = 0;

  // Returns false in every case so that a rule can refuse in one return statement. It overwrites
  // the code, and so replaces a margin warning that an earlier step left there.
  bool Fail(int c, int64_t limit, int64_t value) {
    *code = c;
    result->limit = limit;
    result->value = value;
    return false;
  }
  // A single order has index 0 and count 1 and is therefore its own last order, which lets the
  // shared rules use one test for both kinds.
  bool Last() const { return index + 1 >= count; }
};

bool CreditCheckAccount::CheckOrder(const std::string &symbol, const std::string &key, int32_t quantity, char side,
                                    double price, CreditCheckResult &result, int &code, uint32_t flags,
                                    CreditCheckAccount *group, float tick, int decimals, char open_close) {
  Order o;
  o.symbol = symbol;
  o.key = key;
  o.quantity = quantity;
  o.side = side;
  o.price = price;
  o.result = &result;
  o.code = &code;
  o.flags = flags;
  o.group = group;
  o.tick = tick;
  o.decimals = decimals;
  o.open_close = open_close;
  return RunRules(o);
}

bool CreditCheckAccount::CheckBatchOrder(const std::string &symbol, const std::string &key, int32_t quantity, char side,
                                         double price, CreditCheckResult &result, int &code, uint32_t flags,
                                         double &running_sum, int index, int count, CreditCheckAccount *group) {
  Order o;
  o.symbol = symbol;
  o.key = key;
  o.quantity = quantity;
  o.side = side;
  o.price = price;
  o.result = &result;
  o.code = &code;
  o.flags = flags;
  o.group = group;
  o.batch = true;
  o.running_sum = &running_sum;
  o.index = index;
  // A count below 1 is raised to 1.
  o.count = std::max(count, 1);
  return RunRules(o);
}

bool CreditCheckAccount::RunRules(Order &o) {
  o.result->Start(m_name, o.symbol);
  *o.code = 0;
  if (m_server) {
    o.server_flags = tarv6read::GetFlags(*m_server);
    o.in_group = !tarv6read::GetGroupName(*m_server).empty();
    // Tested before the flags are combined, so a stopped account is refused even when the caller
    // or the server asks for no checks.
    if (o.server_flags & kAccountStopped)
      return o.Fail(-20, 0, 0);
    // Server bits only ever add check flags; a flag the caller passed in is never cleared by the
    // server record.
    static constexpr std::pair<uint32_t, uint32_t> kAdded[] = {
        {0x2, cf::kNoChecks},        {0x10, cf::kLiquidationOnly}, {0x20, cf::kNoSizeLimits},
        {0x8, cf::kNoConcentration}, {0x4, cf::kNoNetExposure},    {0x100000, cf::kRiskReducingOnly}};
    for (const auto &[server_bit, check_bit] : kAdded)
      if (o.server_flags & server_bit)
        o.flags |= check_bit;
  }
  if (o.flags & cf::kNoChecks)
    return true;
  // Reduced checks imply no size limits, which switches off the order quantity and money limits
  // and also the whole of CheckIntervals.
  if (o.flags & cf::kReducedChecks)
    o.flags |= cf::kNoSizeLimits;
  // Has to run first: it finds the position record and fills the side, prices, quantities and
  // money that the other rules depend on.
  if (!CheckAccountAndSize(o))
    return false;
  if (!o.batch && !CheckFlowRules(o))
    return false;
  if (!o.batch && (!CheckWashSale(o) || !CheckOddLot(o) || !CheckPriceBands(o)))
    return false;
  if (!CheckMarginRules(o))
    return false;
  if (!CheckExposure(o) || !CheckConcentration(o))
    return false;
  if (!o.batch && !CheckRiskReducing(o))
    return false;
  // Comes last because passing it is recorded in the interval counters. An order refused by an
  // earlier rule never reaches them and uses up none of the account's allowance.
  if (!CheckIntervals(o))
    return false;
  // A margin warning lets the remaining rules run but still makes the result false. The caller
  // tells a warned order from a refused one by the code: -1 and -2 are warnings, any other
  // non-zero code is a refusal.
  return *o.code == 0;
}

bool CreditCheckAccount::CheckAccountAndSize(Order &o) {
  if (!m_engine)
    return o.Fail(-11, 0, 0);
  // A price of 0 is let through here, since an order may come without one; a price for the money
  // figures is then looked for further down.
  if (o.symbol.empty() || o.quantity < 1 || !std::isfinite(o.price) || o.price < 0)
    return o.Fail(-17, 0, 0);
  if (o.side == '6')
    return o.Fail(-43, 0, 0);

  o.buy = IsBuySide(o.side);
  o.letter = o.buy ? 'B' : 'S';
  o.record = GetOrAddPosition(o.symbol);
  const __int128 q = o.quantity;
  if (o.record) {
    o.option = o.record->IsOption();
    o.stock = IsStock(*o.record);
    o.position = GetCurrentPosition(*o.record);
    o.open_buy = GetOpenBuyQuantity(*o.record);
    o.open_sell = GetOpenSellQuantity(*o.record);
    // Short 300, a buy of 500 closes 300 and establishes 200; long 200, the whole 500 establishes.
    // Selling mirrors this: long 200, a sell of 500 establishes 300. The sums are in 128 bits so
    // that extreme positions cannot overflow before they are held within int64.
    auto establishing = [&](__int128 pos) -> int64_t {
      if (o.buy)
        return Clamp128(pos > 0 ? q : std::max<__int128>(0, pos + q));
      return Clamp128(pos < 0 ? q : std::max<__int128>(0, q - pos));
    };
    o.establishing = establishing(o.position);
    // With a short of 300 and open buys of 400 the position counts as long 100, so a further buy
    // of 500 establishes all 500 here, against 200 when only the present position is looked at.
    o.establishing_open = establishing(o.buy ? static_cast<__int128>(o.position) + o.open_buy
                                             : static_cast<__int128>(o.position) - o.open_sell);
  } else {
    // Without a record no position is known, so the whole order counts as establishing.
    o.establishing = o.establishing_open = o.quantity;
  }

  // The account's own figure wins when it is zero or more, then the group's figure read through
  // the same method, then the engine default. An own figure of 0 is a setting, not a gap: it stops
  // the search, and the limits tested below treat 0 as no limit.
  auto fallback = [&](int64_t own, int64_t (CreditCheckAccount::*reader)() const, int64_t engine_default) {
    if (own >= 0 && m_server)
      return own;
    if (o.group) {
      const int64_t g = (o.group->*reader)();
      if (g >= 0)
        return g;
    }
    return engine_default;
  };
  const int64_t max_quantity =
      fallback(GetMaxOrderQuantity(), &CreditCheckAccount::GetMaxOrderQuantity, m_engine->GetDefaultMaxOrderQuantity());
  const bool size_limits = !(o.flags & cf::kNoSizeLimits);
  // The establishing part is compared, not the order quantity, so an order that only closes a
  // position passes whatever its size: long 5000, a sell of 5000 establishes 0.
  if (max_quantity > 0 && size_limits && o.establishing > max_quantity)
    return o.Fail(-6, max_quantity, o.establishing);

  bool closing_test = false;
  if (o.record) {
    const double last = GetLastPrice(*o.record);
    const double m = GetMultiplier(*o.record);
    o.last_price = std::isfinite(last) && last > 0 ? last : 0;
    o.multiplier = std::isfinite(m) && m > 0 ? m : 1;
    closing_test = o.option;
  } else {
    // With no record the symbol text decides. The blank must not be the first character, and CALL
    // or PUT must stand between blanks, for the multiplier to become 100; " CURRENCY" gives 0.1,
    // and anything else keeps 1.
    const size_t blank = o.symbol.find(' ');
    if (blank != std::string::npos && blank != 0 && HasOptionWord(o.symbol)) {
      o.multiplier = 100;
      closing_test = true;
    } else if (o.symbol.find(" CURRENCY") != std::string::npos) {
      o.multiplier = 0.1;
    }
  }
  // An order marked 'C' as closing may still go out in a closing-only series. Batch orders carry
  // no open or close mark and are not tested.
  if (closing_test && !o.batch && o.open_close != 'C' && m_engine->IsClosingOnlySeries(o.symbol))
    return o.Fail(-46, 0, 0);

  double engine_last = m_engine->GetLastPrice(o.symbol);
  if (!std::isfinite(engine_last) || engine_last < 0)
    engine_last = 0;
  // The order of preference is the order's own price, the record's last price, then the engine's
  // last price.
  o.money_price = o.price > 0 ? o.price : (o.last_price > 0 ? o.last_price : engine_last);
  if (!(o.money_price > 0)) {
    if (o.batch) {
      if (o.flags & cf::kMarketOrder)
        return o.Fail(-17, 0, 0);
      // A batch order that is not a market order goes on with an assumed price, 2.0 for an option
      // symbol and 50.0 otherwise, so that the rest of the batch can still be valued.
      o.money_price = HasOptionWord(o.symbol) ? 2.0 : 50.0;
    } else if (!m_engine->IsIpoSymbol(o.symbol)) {
      // A symbol without a price is refused here unless it is an IPO symbol. That one goes on with
      // money figures of 0, so that the later test on a zero price can refuse it with its own
      // code, -36.
      return o.Fail(-17, 0, 0);
    }
  }
  if (!(o.last_price > 0))
    o.last_price = engine_last;
  // A sell is valued at the last price rather than at its limit, unless the two differ by 90
  // percent or more. With a last price of 10, a sell at 12 is valued at 10 (0.2 away) and a sell
  // at 20 stays at 20 (1.0 away).
  if (!o.buy && o.last_price > 0 && std::fabs(o.money_price - o.last_price) / o.last_price < 0.9)
    o.money_price = o.last_price;

  bool skip_option_quantity = false;
  // With this server bit sells may not take the account short. Side '5' is refused outright; for
  // sides '2' and '4' a stock is tested against its own symbol and a call against its underlying,
  // while a put is not tested.
  if ((o.server_flags & 0x400) && !o.buy) {
    if (o.side == '5')
      return o.Fail(-10, 0, o.quantity);
    if (o.side == '2' || o.side == '4') {
      if (!o.record) {
        skip_option_quantity = true;
      } else if (o.stock || (o.option && o.record->OptionRight() == 'C')) {
        const std::string underlying = o.stock ? o.symbol : o.record->UnderlyingSymbol();
        if (WouldGoShort(underlying, o.symbol, o.quantity))
          return o.Fail(-41, 0, o.quantity);
      }
    }
  }
  // Options face the quantity limit a second time with the multiplier applied. With a maximum of
  // 1000, 20 contracts pass the first test as 20 but are refused here as 20 x 100 = 2000.
  if (!skip_option_quantity && o.option && max_quantity > 0 && size_limits) {
    int64_t contracts = 0;
    if (!ToMoney(static_cast<double>(o.establishing) * o.multiplier, contracts))
      return o.Fail(-17, 0, 0);
    if (contracts > max_quantity)
      return o.Fail(-6, max_quantity, contracts);
  }

  // The order money covers the whole quantity, the other two only the establishing parts. Short
  // 300, a buy of 500 at 10 has order money 5000 and establishing money 2000.
  o.order_money_exact = static_cast<double>(o.quantity) * o.multiplier * o.money_price;
  if (!ToMoney(o.order_money_exact, o.order_money) ||
      !ToMoney(static_cast<double>(o.establishing) * o.multiplier * o.money_price, o.establishing_money) ||
      !ToMoney(static_cast<double>(o.establishing_open) * o.multiplier * o.money_price, o.establishing_money_open))
    return o.Fail(-17, 0, 0);
  const int64_t max_money =
      fallback(GetMaxOrderMoney(), &CreditCheckAccount::GetMaxOrderMoney, m_engine->GetDefaultMaxOrderMoney());
  if (max_money > 0 && size_limits && o.establishing_money > max_money)
    return o.Fail(-7, max_money, o.establishing_money);

  if (o.flags & cf::kMarketOrder) {
    // Zero is a real limit here, unlike in the order money limit above, where it means none; -1
    // stands for no limit. The flag for no size limits does not switch this test off.
    const int64_t max_market = m_server ? GetMaxMarketOrderMoney(*m_server) : -1;
    if (max_market >= 0 && o.establishing_money > max_market)
      return o.Fail(-29, max_market, o.establishing_money);
  }
  if (o.price == 0 && m_engine->IsIpoSymbol(o.symbol) && (!o.batch || (o.flags & cf::kMarketOrder)))
    return o.Fail(-36, 0, 0);

  if (o.batch && m_server) {
    CTarv6Account &a = *m_server;
    // The first order of a batch clears the working amounts and each one that gets this far adds
    // its money under its symbol, so orders of 1000 and 2500 in one symbol leave 3500. The
    // account's working lock covers both steps.
    plat::CriticalSectionLock lock(a.WorkingLock());
    if (o.index == 0)
      a.WorkingAmounts().clear();
    a.WorkingAmounts()[o.symbol] += o.order_money_exact;
  }
  return true;
}

bool CreditCheckAccount::CheckFlowRules(Order &o) {
  constexpr uint32_t kExcluded = cf::kMarketOnOpen | cf::kMarketOnClose | cf::kReducedChecks | cf::kBoothOverride;
  // The counts used in this block are of orders already open and leave this one out, which is why
  // the per-side tests add 1.
  if ((o.flags & cf::kNewOrder) && !(o.flags & kExcluded) && o.record && m_server) {
    const int64_t buys = GetOpenBuyOrderCount(*o.record);
    const int64_t sells = GetOpenSellOrderCount(*o.record);
    int64_t shown = 0;
    const int64_t max_layering = GetMaxLayeringImbalance(*m_server);
    if (max_layering > 0 && IsLayering(max_layering, buys, sells, o.buy, shown))
      return o.Fail(-31, max_layering, shown);
    const int64_t max_exchange = GetMaxLayeringImbalancePerExchange(*m_server);
    std::map<std::string, std::pair<int32_t, int32_t>> exchanges;
    const int64_t max_per_exchange = GetMaxOrdersPerSidePerSymbolPerExchange(*m_server);
    // The counts per exchange, buys first and sells second, are fetched only when one of the two
    // limits that need them is set. The layering limit is off at 0, the per-side limit only when
    // negative.
    if (max_exchange > 0 || max_per_exchange >= 0)
      exchanges = o.record->ExchangeCounts();
    if (max_exchange > 0) {
      for (const auto &[exchange, counts] : exchanges)
        if (IsLayering(max_exchange, counts.first, counts.second, o.buy, shown))
          return o.Fail(-31, max_exchange, shown);
    }
    const int64_t max_per_side = GetMaxOrdersPerSidePerSymbol(*m_server);
    // Zero is a limit here and not "off": next is at least 1, so a maximum of 0 refuses every
    // order this block tests.
    if (max_per_side >= 0) {
      const int64_t next = (o.buy ? buys : sells) + 1;
      if (next > max_per_side)
        return o.Fail(-33, max_per_side, next);
    }
    if (max_per_exchange >= 0) {
      if (o.key.find('-') == std::string::npos) {
        BugOutLog(3, kRulesSource, __LINE__,
                  "Check -> Layering Detection OK MaxOrderCountPerSidePerSymbolPerExchange %ld ExceededCount %ld",
                  static_cast<long>(max_per_exchange), 0L);
      } else {
        const std::string cls = GetRouteClass(Destination(o.key));
        // Only these four route classes are counted. An exchange with no entry has 0 open orders;
        // with a maximum of 2 and two open buys in the class, a third gives 3 and is refused with
        // -44.
        if (cls == "BATS" || cls == "EDGX" || cls == "EDGA" || cls == "BYX") {
          const auto it = exchanges.find(cls);
          const int64_t on_side = it == exchanges.end() ? 0 : (o.buy ? it->second.first : it->second.second);
          if (on_side + 1 > max_per_exchange) {
            BugOutLog(3, kRulesSource, __LINE__,
                      "Check Failed -> Layering Detected MaxOrderCountPerSidePerSymbolPerExchange %ld ExceededCount "
                      "%ld",
                      static_cast<long>(max_per_exchange), static_cast<long>(on_side + 1));
            BugOutLog(3, kRulesSource, __LINE__, "MaxOrderCountPerSidePerSymbolPerExchange Block: %s,%s,%i,%f",
                      m_name.c_str(), o.key.c_str(), o.quantity, o.price);
            return o.Fail(-44, max_per_exchange, on_side + 1);
          }
        }
      }
    }
  }
  if (!(o.flags & cf::kNoTickCheck)) {
    const int decimals = std::clamp(o.decimals, 0, 10);
    if (!o.record)
      return o.Fail(-45, 0, decimals);
    // The tick arrives as a float, so it is first turned into a whole number of units of the last
    // decimal. A tick of 0.05 with 2 decimals gives 5 units; a price of 12.37 is then 247.4 ticks,
    // 0.4 x 5 = 2 units off, and is refused with limit 5 and value 2.
    if (!o.option && !(GetFlagByte(*o.record) & 0x4) && std::isfinite(o.tick) && o.tick >= 1e-10) {
      const double scale = std::pow(10.0, decimals);
      const double units = std::round(static_cast<double>(o.tick) * scale);
      // A tick finer than the decimals can show, such as 0.001 with 2 decimals, rounds to 0 units.
      // It is not tested, which also avoids dividing by zero.
      if (units >= 1) {
        // Distance to the nearest whole number of ticks, so that a price on
        // the tick that binary fractions put a hair below it still passes.
        const double steps = o.price * scale / units;
        if (std::fabs(steps - std::round(steps)) * units > 1e-6)
          return o.Fail(-45, static_cast<int64_t>(units), decimals);
      }
    }
  }
  return true;
}

// Looks for an open order of the same account on the other side that this order could trade
// against. Which set of prices is searched depends on the session and on the opening and closing
// flags; the first set that applies decides, except in open trading, where two are searched.
bool CreditCheckAccount::CheckWashSale(Order &o) {
  if (!(o.server_flags & (0x4000 | 0x20000)) || !o.record || (o.flags & cf::kReducedChecks))
    return true;
  const int64_t p = Ticks(o.price);
  const bool stop = (o.flags & cf::kStopOrder) != 0;
  const bool market = (o.flags & cf::kMarketOrder) != 0;
  const std::string destination = Destination(o.key);
  std::string cls = GetRouteClass(destination);
  // A destination without a route class is compared under its own name.
  if (cls.empty())
    cls = destination;
  const bool midpoint = IsMidpointRoute(cls);
  // Finds the best opposite price in a set, 0 meaning there is none. An order without a price or
  // at market conflicts with any opposite order, a stop only with an equal price. Otherwise a buy
  // at 10.05 against a lowest ask of 10.05 conflicts, except when strict, where the buy must be
  // above the ask.
  auto conflict = [&](PriceSet set, bool strict, int64_t &r) {
    r = o.buy ? GetLowestAsk(*o.record, set) : GetHighestBid(*o.record, set);
    if (r == 0)
      return false;
    if (p == 0 || market)
      return true;
    if (stop)
      return p == r;
    if (o.buy)
      return strict ? p > r : p >= r;
    return strict ? p < r : p <= r;
  };
  // The refusal reports the opposite price in ten-thousandths as the limit and the side, 1 for buy
  // and 2 for sell, as the value.
  const int64_t value = o.buy ? 1 : 2;
  int64_t r = 0;
  const bool open = m_engine->IsMarketOpen();
  if (!open && (cls == "NYSE" || cls == "AMEX" || cls == "SOES"))
    return conflict(PriceSet::Primary, false, r) ? o.Fail(-32, r, value) : true;
  // The opening and closing branches return straight away, so such orders are measured only
  // against their own set and never against the regular one.
  if (o.flags & (cf::kMarketOnOpen | cf::kOnOpen))
    return conflict(PriceSet::Opening, false, r) ? o.Fail(-32, r, value) : true;
  if (o.flags & (cf::kMarketOnClose | cf::kOnClose | cf::kBoothOverride))
    return conflict(PriceSet::Closing, false, r) ? o.Fail(-32, r, value) : true;
  if (open) {
    int64_t primary = 0;
    // When both sets conflict the regular price is the one reported; the primary price is used
    // only if the regular set has no conflict. Only the regular test is strict for midpoint
    // routes.
    const bool primary_conflict = conflict(PriceSet::Primary, false, primary);
    if (conflict(PriceSet::Regular, midpoint, r))
      return o.Fail(-32, r, value);
    if (primary_conflict)
      return o.Fail(-32, primary, value);
  }
  return true;
}

// Paces small stock orders, under 100 shares and under 10000 dollars, separately for each side of
// a symbol. The required wait grows with each order that passes.
bool CreditCheckAccount::CheckOddLot(Order &o) {
  if (!(o.server_flags & 0x10000) || !o.record || !o.stock || o.quantity >= 100 || o.order_money >= 10000)
    return true;
  CTarv6PositionData::SideState &pacing = o.record->Side(o.buy ? 0 : 1);
  // Held from the read to the update, so that two threads cannot both find the wait over and both
  // pass.
  plat::CriticalSectionLock lock(pacing.cs);
  const int64_t now = NowSeconds();
  const int64_t n = pacing.back_off_count;
  // After the first order the wait is 30 seconds: one at 30 seconds is refused, one at 31 passes
  // and doubles the count, making the next wait 60. The count stops at 16, a wait of 480 seconds.
  // A refusal changes nothing, so the wait runs from the last order that passed.
  if (n != 0 && now - pacing.last_event_time <= n * 30)
    return o.Fail(-35, 1, 1);
  pacing.last_event_time = now;
  pacing.back_off_count = static_cast<uint16_t>(n == 0 ? 1 : std::min<int64_t>(16, n * 2));
  return true;
}

// Compares a limit price with the last price. The side that is worse for the account is the
// aggressive one (-39), the side far from trading the passive one (-40), and each has its own
// server bit.
bool CreditCheckAccount::CheckPriceBands(Order &o) {
  const double l = o.last_price;
  if (!(o.price > 0 && l > 0) || !(o.flags & cf::kLimitOrder) || !m_engine->IsMarketOpen() ||
      m_engine->IsMarketClosed() || m_engine->IsIpoSymbol(o.symbol) || (o.record && !o.stock))
    return true;
  // The passive distance is 15 percent of the last price but at least 1 dollar: 3.00 at a last
  // price of 20, 1.00 at a last price of 4.
  const double passive = std::max(0.15 * l, 1.0);
  double aggressive = 0.15 * l;
  if (o.record) {
    // When the record has a usable band unit, ten of them replace the 15 percent on the aggressive
    // side.
    const double unit = GetPriceBandUnit(*o.record);
    if (std::isfinite(unit) && unit > 0)
      aggressive = 10 * unit;
  }
  const bool stop = (o.flags & cf::kStopOrder) != 0;
  if (o.price > l) {
    if (!o.buy && (o.server_flags & 0x80000) && o.price > l + passive)
      return o.Fail(-40, Ticks(l + passive), Ticks(l));
    // Stop orders skip the aggressive test, since a buy stop normally lies above the market and a
    // sell stop below it.
    if (o.buy && (o.server_flags & 0x40000) && !stop) {
      // The widest of the three distances applies. At a last price of 20 with no band unit they
      // give 23, 21 and 21, so a buy at 23.01 is refused.
      const double filter = std::max({l + aggressive, 1.05 * l, l + 1.0});
      if (o.price > filter)
        return o.Fail(-39, Ticks(filter), Ticks(l));
    }
  } else {
    if (!o.buy && (o.server_flags & 0x40000) && !stop) {
      const double filter = std::min(l - aggressive, 0.95 * l);
      // For low prices the filter is not applied: at a last price of 1.10 it would be 0.935, under
      // the 1.0 floor.
      if (filter >= 1.0 && o.price < filter)
        return o.Fail(-39, Ticks(filter), Ticks(l));
    }
    if (o.buy && (o.server_flags & 0x80000)) {
      const double filter = l - passive;
      if (filter > 0 && o.price < filter)
        return o.Fail(-40, Ticks(filter), Ticks(l));
    }
  }
  return true;
}

bool CreditCheckAccount::CheckMarginRules(Order &o) {
  bool establishes = true;
  if (o.record) {
    const __int128 pos = o.position;
    // Open orders on the same side count as filled. Short 500 with open buys of 300, a buy of 200
    // ends at 0 and does not establish; a buy of 201 does. An order without a record is taken as
    // establishing.
    establishes =
        o.buy ? (pos > 0 || pos + o.open_buy + o.quantity > 0) : (pos < 0 || pos - o.open_sell - o.quantity < 0);
    if (!o.buy) {
      const int64_t max_sell = GetMaxSellQuantity(*o.record);
      if (max_sell >= 0 && !(o.flags & cf::kReducedChecks)) {
        // A negative change today is a net sale. With 400 sold today, 100 in open sells and an
        // order of 600 the sum is 1100, which a maximum of 1000 refuses.
        const int64_t sold = std::max<int64_t>(0, -GetTodayChange(*o.record));
        const int64_t sum = Clamp128(static_cast<__int128>(o.open_sell) + o.quantity + sold);
        if (sum > max_sell)
          return o.Fail(-23, max_sell, sum);
      }
    }
    if (!o.stock && !o.option)
      return o.Fail(-17, 0, 0);
  }
  if (establishes && !CheckEstablishingMargin(o))
    return false;
  // Earlier orders of a batch only add to the running sum and leave the test to the last one. If
  // the last order does not establish, it skips CheckEstablishingMargin, so the collected sum has
  // to be tested here.
  if (!establishes && o.batch && o.Last() && *o.running_sum != 0 && !CheckBatchMarginTotal(o))
    return false;
  return CheckPreMarket(o);
}

// Decides whether a requirement that is within its limit still deserves a warning. It never ends
// the check; it sets the code and figures, which a later refusal replaces.
void CreditCheckAccount::Warn(Order &o, int64_t requirement, int64_t base, int64_t adjustment, int64_t limit_total,
                              int &stored, int warning_code) {
  // A negative base means that no warning level is set.
  if (base < 0)
    return;
  const int64_t base_total = Add(base, adjustment);
  if (requirement <= base_total)
    return;
  bool give = base_total <= 0;
  if (!give) {
    // Utilisation: the requirement as a whole percent of the limit, as the
    // warning text prints it.
    const int64_t figure = limit_total >= 1 ? Clamp128(static_cast<__int128>(requirement) * 100 / limit_total) : 0;
    // Once the figure reaches the engine's percentage, a warning repeats every time from 95
    // percent up, but below that only when the figure has changed. With 87500 of 100000 the figure
    // is 87; another order at 87 stays quiet and one at 88 warns again.
    give = figure >= m_engine->GetWarningLimitPercentOverride() && (figure >= 95 || figure != stored);
    stored = static_cast<int>(std::clamp<int64_t>(figure, INT32_MIN, INT32_MAX));
  }
  if (give) {
    *o.code = warning_code;
    o.result->limit = limit_total;
    o.result->value = requirement;
  }
}

bool CreditCheckAccount::CheckEstablishingMargin(Order &o) {
  // An account needs at least one margin limit of its own to open positions, unless it belongs to
  // a group.
  if (GetMarginLimitInclOpen() < 0 && GetMarginLimitExclOpen() < 0 && !o.in_group)
    return o.Fail(-21, 0, 0);
  if (o.flags & cf::kLiquidationOnly)
    return o.Fail(-22, 0, 0);
  int64_t adjustment = 0;
  // The same adjustment is added to both margin limits and both warning bases, so a change in
  // equity moves them together.
  if (!ToMoney(GetEquityAdjustment(), adjustment))
    return o.Fail(-17, 0, 0);

  const int64_t limit_excl = GetMarginLimitExclOpen();
  if (limit_excl >= 0) {
    int64_t r = 0;
    if (!ToMoney(GetMarginRequirementExclOpen(), r))
      return o.Fail(-17, 0, 0);
    const int64_t limit = Add(limit_excl, adjustment);
    // This requirement leaves out open orders, so nothing is added to it for the order being
    // checked; only the second margin test, at the end, includes the order.
    if (r > limit)
      return o.Fail(-19, limit, r);
    Warn(o, r, GetWarningBaseExclOpen(), adjustment, limit, m_lastWarningExcl, -2);
  }

  int64_t quantity_money = 0;
  // The multiplier is left out because the figure is used only for stocks and for symbols whose
  // multiplier is 1.
  if (!ToMoney(static_cast<double>(o.quantity) * o.money_price, quantity_money))
    return o.Fail(-17, 0, 0);
  // A missing symbol limit falls back to the engine default only when the caller asks for it.
  // Otherwise it stays negative, and the tests below then skip it.
  auto symbol_limit = [&](int64_t own, int64_t engine_default) {
    return (own < 0 && (o.flags & cf::kDefaultSymbolLimits)) ? engine_default : own;
  };
  int64_t symbol_requirement = 0;
  int64_t symbol_excl = 0;
  if (o.record) {
    // Asks for the symbol's margin requirement with this order included. Money leaves the account
    // on a buy and comes in on a sell, hence the opposite signs.
    const double req = o.buy
                           ? m_engine->Exposure().GetBuyMarginRequirement(*o.record, o.quantity, -o.order_money_exact)
                           : m_engine->Exposure().GetSellMarginRequirement(*o.record, o.quantity, o.order_money_exact);
    if (!ToMoney(req, symbol_requirement) || !ToMoney(tarv6read::GetMarginRequirementExclOpen(*o.record), symbol_excl))
      return o.Fail(-17, 0, 0);
    o.have_symbol_requirement = true;
    o.symbol_requirement = req;

    const int64_t thousands = GetSpecificSymbolLimitThousands(*o.record);
    if (thousands >= 0) {
      const int64_t limit = Clamp128(static_cast<__int128>(thousands) * 1000);
      if (symbol_requirement > limit)
        return o.Fail(-30, limit, symbol_requirement);
    }
    if (o.stock) {
      if (!(o.flags & cf::kReducedChecks)) {
        const int64_t limit = symbol_limit(GetSymbolLimitInclOpen(), m_engine->GetDefaultSymbolLimitInclOpen());
        if (limit >= 0 && symbol_requirement > limit)
          return o.Fail(-3, limit, symbol_requirement);
      }
      const int64_t limit = symbol_limit(GetSymbolLimitExclOpen(), m_engine->GetDefaultSymbolLimitExclOpen());
      if (limit >= 0 && symbol_excl > limit)
        return o.Fail(-4, limit, symbol_excl);
    }
  } else if (o.multiplier == 1) {
    if (!(o.flags & cf::kReducedChecks)) {
      const int64_t limit = symbol_limit(GetSymbolLimitInclOpen(), m_engine->GetDefaultSymbolLimitInclOpen());
      if (limit >= 0 && quantity_money > limit)
        return o.Fail(-3, limit, quantity_money);
    }
    symbol_requirement = symbol_excl = quantity_money;
  }

  const uint32_t flag_byte = o.record ? GetFlagByte(*o.record) : 0;
  const bool value_limits =
      o.record ? (o.stock && (flag_byte & 0xC)) : (o.multiplier == 1 && o.symbol.find('-') != std::string::npos);
  if (value_limits) {
    // Bit 0x4 turns on limits 0 and 1, bit 0x8 limits 2 and 3; without a record all four are
    // tried. Limits with an even index include this order, odd ones do not, and the refusal codes
    // run from -25 to -28.
    for (int i = 0; i < 4; ++i) {
      if (o.record && !((i < 2 && (flag_byte & 0x4)) || (i >= 2 && (flag_byte & 0x8))))
        continue;
      const int64_t limit = GetValueLimit(i);
      if (limit < 0)
        continue;
      const int64_t current = GetValueLimitCurrent(i);
      const bool with_order = i % 2 == 0;
      int64_t compared = 0;
      int64_t shown = 0;
      // A negative current figure means there is none, and the symbol's own requirement is used
      // instead. When there is one, the refusal shows it without the order's money, although the
      // comparison included that money.
      if (current >= 0) {
        compared = with_order ? Add(current, quantity_money) : current;
        shown = current;
      } else {
        compared = shown = with_order ? symbol_requirement : symbol_excl;
      }
      if (compared > limit)
        return o.Fail(-25 - i, limit, shown);
    }
  }

  if (o.record && ((flag_byte & 0x1) || (o.flags & cf::kOtcbb)) && m_server) {
    const int64_t max = GetOtcMaxMoney(*m_server);
    // An order that only closes has no establishing money and passes even when the total held is
    // already over the maximum.
    if (max >= 0 && o.establishing_money != 0) {
      int64_t held = 0;
      if (!ToMoney(GetOtcMoneyTotal(*o.record), held))
        return o.Fail(-17, 0, 0);
      const int64_t sum = Add(held, o.establishing_money);
      if (sum > max)
        return o.Fail(-37, max, sum);
    }
  }

  const int64_t loss_limit = GetDailyLossLimit();
  if (m_engine->IsDailyLossCheckOn() && loss_limit > 0) {
    int64_t pl = 0;
    if (!ToMoney(GetTodayProfitLoss(), pl))
      return o.Fail(-17, 0, 0);
    // The smallest int64 has no positive counterpart, so it is held at the largest value instead
    // of being negated.
    const int64_t loss = pl == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -pl;
    if (loss > loss_limit) {
      bool protective = false;
      // Past the loss limit, an option that hedges a stock position with a negative money figure
      // may still be bought. Long 250 with a multiplier of 100 allows up to ceil(2.5) = 3 puts; a
      // short position allows calls in the same way.
      if (o.buy && o.option) {
        const CTarv6PositionData *u = FindPosition(o.record->UnderlyingSymbol());
        if (u && GetMoneyFigure(*u) < 0) {
          const int64_t held = GetCurrentPosition(*u);
          const double cover = std::ceil(std::fabs(static_cast<double>(held)) / o.multiplier);
          const char right = o.record->OptionRight();
          protective = held != 0 && o.quantity <= cover && ((right == 'P' && held > 0) || (right == 'C' && held < 0));
        }
      }
      if (!protective)
        return o.Fail(-5, loss_limit, pl);
    }
  }

  const int64_t limit_incl = GetMarginLimitInclOpen();
  if (limit_incl >= 0) {
    // The increase is the symbol's requirement with the order minus its present one, and may be
    // negative when the order lowers the margin. Without a record the full order value is used.
    const double increase = o.record ? o.symbol_requirement - tarv6read::GetMarginRequirementInclOpen(*o.record)
                                     : o.multiplier * o.quantity * o.money_price;
    int64_t requirement = 0;
    int64_t added = 0;
    if (!ToMoney(GetMarginRequirementInclOpen(), requirement) || !std::isfinite(increase))
      return o.Fail(-17, 0, 0);
    // Each batch order adds its increase and only the last one tests the sum, so the batch is
    // judged as a whole and orders that offset each other are not refused one by one.
    if (o.batch) {
      *o.running_sum += increase;
      if (!o.Last())
        return true;
      if (!ToMoney(*o.running_sum, added))
        return o.Fail(-17, 0, 0);
    } else {
      ToMoney(increase, added);
    }
    const int64_t total = Add(requirement, added);
    const int64_t limit = Add(limit_incl, adjustment);
    if (total > limit)
      return o.Fail(-18, limit, total);
    // This may replace the -2 warning from the first margin test; when both apply, the caller sees
    // -1.
    Warn(o, total, GetWarningBaseInclOpen(), adjustment, limit, m_lastWarningIncl, -1);
  }
  return true;
}

// Makes the same test as the end of CheckEstablishingMargin, but adds nothing for the current
// order, which establishes no position.
bool CreditCheckAccount::CheckBatchMarginTotal(Order &o) {
  const int64_t limit_incl = GetMarginLimitInclOpen();
  if (limit_incl < 0)
    return true;
  int64_t adjustment = 0;
  int64_t requirement = 0;
  int64_t added = 0;
  if (!ToMoney(GetEquityAdjustment(), adjustment) || !ToMoney(GetMarginRequirementInclOpen(), requirement) ||
      !ToMoney(*o.running_sum, added))
    return o.Fail(-17, 0, 0);
  const int64_t total = Add(requirement, added);
  const int64_t limit = Add(limit_incl, adjustment);
  if (total > limit)
    return o.Fail(-18, limit, total);
  Warn(o, total, GetWarningBaseInclOpen(), adjustment, limit, m_lastWarningIncl, -1);
  return true;
}

// Applies whenever the market is not open. It uses the establishing money that counts open orders
// as filled, and adds the money already held for the order's side. A maximum of 0 is a limit; a
// negative one means none.
bool CreditCheckAccount::CheckPreMarket(Order &o) {
  if (!m_server || m_engine->IsMarketOpen())
    return true;
  const int64_t max = GetPreMarketMaxMoney(*m_server);
  if (max < 0 || o.establishing_money_open <= 0)
    return true;
  int64_t held = 0;
  if (o.record && !ToMoney(o.buy ? GetPreMarketBuyMoney(*o.record) : GetPreMarketSellMoney(*o.record), held))
    return o.Fail(-17, 0, 0);
  const int64_t sum = Add(o.establishing_money_open, held);
  if (sum > max)
    return o.Fail(-38, max, sum);
  return true;
}

// Bit 0x40 turns the equity rules on and outweighs bit 0x80, which turns them off. With neither
// bit set they apply only if the account has an alternative equity other than 0.
bool CreditCheckAccount::EquityRuleApplies() const {
  const uint32_t f = GetServerFlags();
  return (f & 0x40) || (!(f & 0x80) && m_server && GetAlternativeEquity(*m_server) != 0);
}

int64_t CreditCheckAccount::Equity() const {
  if (!m_server)
    return 0;
  const uint32_t f = GetServerFlags();
  const int64_t alternative = GetAlternativeEquity(*m_server);
  // The alternative figure is used only when neither bit is set and it is not 0; in every other
  // case equity is the sum of the two parts.
  if (!(f & 0x80) && !(f & 0x40) && alternative != 0)
    return alternative;
  return Add(GetEquityPart(*m_server), GetEquityPart2(*m_server));
}

bool CreditCheckAccount::CheckExposure(Order &o) {
  if (!m_server || o.in_group || !EquityRuleApplies() || (o.flags & cf::kNoNetExposure))
    return true;
  CreditExposureModel &model = m_engine->Exposure();
  // Every order of a batch must reach the model, so this call stands before the early return. Only
  // the last order is judged, from the totals then found on the server record.
  model.ComputeOrderExposure(*m_server, o.record, o.letter, o.quantity, o.price, o.batch && o.index > 0, 1,
                             o.money_price);
  if (o.batch && !o.Last())
    return true;
  const int64_t equity = Equity();
  const bool inverse = o.record && (GetFlagByte(*o.record) & 0x2);
  const bool protective_put = !o.batch && o.buy && o.option && o.record->OptionRight() == 'P';
  const bool protective_call = !o.batch && o.buy && o.option && o.record->OptionRight() == 'C';
  const auto &totals = m_server->ServerScenarioTotals();
  const auto &contributions = m_server->OrderScenarioTotals();
  std::string detail;
  int64_t first_value = 0;
  for (int b = -10; b <= 10; ++b) {
    const auto t = totals.find(b);
    if (t == totals.end())
      continue;
    const auto c = contributions.find(b);
    const double contribution = c == contributions.end() ? 0 : c->second;
    int64_t total = 0;
    if (!ToMoney(t->second, total) || !std::isfinite(contribution))
      return o.Fail(-17, 0, 0);
    // A bucket counts against the order only if the order makes it worse and the loss is more than
    // the equity. With equity 50000 and a total of -60000, a contribution of -500 counts and one
    // of +500 does not.
    if (!(contribution < 0) || Add(total, equity) >= 0)
      continue;
    // A bought put protects when prices fall, so its negative buckets are forgiven, and a bought
    // call's positive ones. For a record with the inverse bit the directions are swapped. Batch
    // orders get no such relief.
    bool counts = true;
    if (inverse && !o.batch)
      counts = !((b > 0 && protective_put) || (b < 0 && protective_call));
    else
      counts = !((b < 0 && protective_put) || (b > 0 && protective_call));
    if (!counts)
      continue;
    // All failing buckets are listed in the text, but the value reported is that of the first one
    // found, the lowest bucket.
    if (detail.empty()) {
      detail =
          fmt::sprintf(inverse && !o.batch ? "InverseETF NetMkExp [%.2lf]=%d" : "NetMkExp [%.2lf]=%d", b * 0.3, total);
      first_value = total;
    } else {
      detail += fmt::sprintf(" | [%.2lf]=%d", b * 0.3, total);
    }
  }
  int64_t pl = 0;
  if (!ToMoney(GetTodayProfitLoss(), pl))
    return o.Fail(-17, 0, 0);
  if (totals.count(0) && Add(equity, pl) < 0) {
    if (detail.empty()) {
      detail = fmt::sprintf("InverseETF NetMkExp [0]=%d", pl);
      first_value = pl;
    } else {
      detail += fmt::sprintf(" | [0]=%d", pl);
    }
  }
  if (detail.empty())
    return true;
  o.result->detail = detail;
  return o.Fail(-16, equity, first_value);
}

// Refuses orders that add to a symbol already named in the account's concentration text. An option
// is looked up under its underlying; a symbol the text does not name passes.
bool CreditCheckAccount::CheckConcentration(Order &o) {
  if (!m_server || o.in_group || !EquityRuleApplies() || (o.flags & cf::kNoConcentration) || !o.record)
    return true;
  std::string symbol = o.symbol;
  if (o.option) {
    symbol = o.record->UnderlyingSymbol();
    if (symbol.empty())
      return true;
  }
  // The scenario values and the batch mark are kept on the account between calls, so a single
  // order or the first of a batch has to clear them.
  if (!o.batch || o.index == 0) {
    for (auto &b : m_buckets)
      b.value = 0;
    m_batchConcentration = false;
  }
  // The text names every concentrated symbol of the account and may be
  // long: it is searched in place and copied only for a refusal's message.
  int bucket = 0;
  int64_t amount = 0;
  bool found = false;
  ReadConcentrationText(*m_server,
                        [&](std::string_view text) { found = FindConcentrationEntry(text, symbol, bucket, amount); });
  if (!found)
    return true;
  CreditExposureModel &model = m_engine->Exposure();
  const bool adds = model.AddsToBucket(*o.record, bucket, o.letter, o.quantity);
  if (o.batch) {
    // Remembers whether any order so far added to its bucket, so the last one is judged even if it
    // adds nothing itself.
    m_batchConcentration = m_batchConcentration || adds;
    if (!o.Last() || !m_batchConcentration)
      return true;
  } else if (!adds) {
    return true;
  }
  const double base = GetConcentrationBase(*m_server);
  const double pl = GetTodayProfitLoss();
  const int64_t equity = Equity();
  if (!std::isfinite(base) || !std::isfinite(pl))
    return o.Fail(-17, 0, 0);
  int64_t limit = 0;
  ToMoney(static_cast<double>(equity) + pl, limit);
  // The result's symbol is replaced by the whole concentration text, which the refusal's message
  // needs.
  auto fail = [&](int64_t value) {
    o.result->symbol = GetConcentrationText(*m_server);
    return o.Fail(-15, limit, value);
  };
  const double cushion = base + static_cast<double>(equity) + pl;
  // When both the listed amount and the cushion are negative the order is refused without working
  // out any scenario, even if it establishes nothing.
  if (amount < 0 && cushion < 0)
    return fail(amount);
  if (o.establishing <= 0)
    return true;
  const int32_t quantity = static_cast<int32_t>(std::min<int64_t>(o.establishing, INT32_MAX));
  const bool ignore_cost_only = (o.server_flags & kAccountIgnoreCostOnly) != 0;
  for (auto &b : m_buckets) {
    // Bucket 0 selects only itself. A negative bucket selects all the negative ones, and a
    // positive bucket selects zero and all the positive ones.
    if (!(b.bucket == bucket || (bucket != 0 && (b.bucket < 0) == (bucket < 0))))
      continue;
    b.value =
        model.GetScenarioValue(*o.record, b.bucket, o.letter, quantity, o.price, 1, o.money_price, ignore_cost_only);
    if (!std::isfinite(b.value))
      return o.Fail(-17, 0, 0);
    // With a base of 20000 and equity plus today's result of 30000 the cushion is 50000. A
    // scenario of -60000 leaves -10000, which a threshold of 0 refuses, and the value shown is
    // 20000 - 60000 = -40000.
    if (b.value < 0 && b.threshold > b.value + cushion) {
      int64_t value = 0;
      ToMoney(base + b.value, value);
      return fail(value);
    }
  }
  return true;
}

bool CreditCheckAccount::CheckRiskReducing(Order &o) {
  if (!(o.flags & cf::kRiskReducingOnly) || !m_server)
    return true;
  // Computed again here because CheckExposure may have returned before its own call, for example
  // when net exposure checks are off.
  m_engine->Exposure().ComputeOrderExposure(*m_server, o.record, o.letter, o.quantity, o.price, false, 1,
                                            o.money_price);
  const double zero = tarv6read::GetScenarioValue(*m_server, 0);
  double before = 0;
  double after = 0;
  const auto &totals = m_server->ServerScenarioTotals();
  for (int b = -10; b <= 10; ++b) {
    // Both minimums start at 0, so only losses count and a gain in every bucket leaves 0. The
    // present loss is measured from the value in bucket 0.
    before = std::min(before, tarv6read::GetScenarioValue(*m_server, b) - zero);
    const auto t = totals.find(b);
    if (t != totals.end())
      after = std::min(after, t->second);
  }
  int64_t before_money = 0;
  int64_t after_money = 0;
  if (!ToMoney(before, before_money) || !ToMoney(after, after_money))
    return o.Fail(-17, 0, 0);
  // The exact figures are compared, and an equal worst case passes: from -8000, an order that
  // leads to -9000 is refused and one that stays at -8000 is not.
  if (after < before)
    return o.Fail(-42, before_money, after_money);
  return true;
}

// The caller must hold the lock that guards the entry, because the entry is read and then updated.
// A refusal leaves the count and money as they were.
bool CreditCheckAccount::CountInterval(Order &o, CreditCheckIntervalEntry &e, int64_t interval, int64_t count_limit,
                                       int64_t money_limit) {
  const int64_t money = o.establishing_money;
  // Has to be asked before the last price is overwritten, since the entry judges a repeat by the
  // price it holds.
  const bool repeat = e.IsRepeatPrice(o.price, o.buy);
  if (!repeat)
    e.last_price = o.price;
  if (e.interval == interval) {
    int64_t held = 0;
    ToMoney(e.money, held);
    const int64_t sum = Add(held, money);
    // Orders that repeat the price add to the count as well as the money. With a count limit of 3
    // the fourth one is refused with -8 and value 4.
    if (repeat) {
      const int64_t next = static_cast<int64_t>(e.count) + 1;
      if (next > count_limit && !(o.flags & cf::kReducedChecks))
        return o.Fail(-8, count_limit, next);
      if (sum > money_limit)
        return o.Fail(-9, money_limit, sum);
      e.count = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
      e.money = static_cast<double>(sum);
      return true;
    }
    // A new price in the same interval starts the count again at 1, but the money goes on adding
    // up, so changing the price does not get round the money limit.
    if (sum > money_limit)
      return o.Fail(-9, money_limit, sum);
    e.money = static_cast<double>(sum);
    e.count = 1;
    return true;
  }
  // The first order of a new interval is measured alone, and what the entry held before is
  // dropped.
  if (money > money_limit)
    return o.Fail(-9, money_limit, money);
  e.count = 1;
  e.interval = interval;
  e.money = static_cast<double>(money);
  e.last_price = o.price;
  return true;
}

bool CreditCheckAccount::CheckIntervals(Order &o) {
  if (o.flags & cf::kNoSizeLimits)
    return true;
  int64_t money_limit = GetIntervalMoneyLimit();
  int64_t count_limit = GetIntervalCountLimit();
  if (o.group) {
    // Each limit is taken from the group separately when the account's own is below 1, so one may
    // come from the account and the other from the group.
    if (money_limit < 1)
      money_limit = o.group->GetIntervalMoneyLimit();
    if (count_limit < 1)
      count_limit = o.group->GetIntervalCountLimit();
  }
  const int64_t now = NowSeconds();
  if (money_limit > 0 && count_limit > 0 && !o.key.empty()) {
    CreditLockGuard lock(m_intervalLock);
    // With account or group limits the interval is the current second itself, so the limits are
    // per second for each key.
    if (!CountInterval(o, m_intervals[o.key], now, count_limit, money_limit))
      return false;
  } else {
    const int64_t length = m_engine->GetIntervalSeconds();
    if (length >= 1 && !o.key.empty()) {
      // The engine's money limit depends on the price: 5 is still in the first tier, 100 falls in
      // the third and 500 in the fourth.
      const int64_t tier_money = o.money_price <= 5    ? m_engine->GetIntervalMoneyTier1()
                                 : o.money_price < 100 ? m_engine->GetIntervalMoneyTier2()
                                 : o.money_price < 500 ? m_engine->GetIntervalMoneyTier3()
                                                       : m_engine->GetIntervalMoneyTier4();
      const int64_t max_count = m_engine->GetIntervalMaxCount();
      CreditLockGuard lock(m_intervalLock);
      // Dividing the time by the length numbers the intervals: with a length of 10, seconds 1230
      // to 1239 all give 123. The intervals are fixed slots, not a window that moves with each
      // order.
      if (!CountInterval(o, m_intervals[o.key], now / length, max_count, tier_money))
        return false;
    }
  }
  // Over all keys together the account may use 20 times its money limit in one second, so 50000
  // allows 1000000. It depends only on the account or group limit; the engine's tiers have no such
  // total.
  const int64_t total_limit = Clamp128(static_cast<__int128>(money_limit) * 20);
  if (money_limit > 0 && total_limit > 0) {
    // The interval lock has already been released when its block ended, so these two locks, both
    // of the innermost rank, are never held together.
    CreditLockGuard lock(m_totalLock);
    const int64_t money = o.establishing_money;
    if (m_total.interval == now) {
      int64_t held = 0;
      ToMoney(m_total.money, held);
      const int64_t sum = Add(held, money);
      if (sum > total_limit)
        return o.Fail(-34, total_limit, sum);
      // The count stops at the largest int32 instead of overflowing.
      m_total.count = m_total.count < INT32_MAX ? m_total.count + 1 : m_total.count;
      m_total.money = static_cast<double>(sum);
    } else {
      if (money > total_limit)
        return o.Fail(-34, total_limit, money);
      m_total = {1, now, static_cast<double>(money), o.price};
    }
  }
  return true;
}

} // namespace dov
