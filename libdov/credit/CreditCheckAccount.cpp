/*
 * Reads one account's limits, flags and positions from the server's record and decides from them
 * how a sale may be marked. The readers give a fixed default when m_server is null, so callers
 * need no test of their own. The side rules start from the record's flags word, look up the
 * position and take open sell orders off it before comparing it with the quantity. ResolveSellSide
 * may pass the question to the group's account, found through the engine. Position pointers handed
 * out here point into the record's own table.
 */
#include "libdov/credit/CreditCheckAccount.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"

namespace dov {

using namespace tarv6read;

CreditCheckAccount::CreditCheckAccount(CTarv6Account *server, CCreditLimitCheck *engine)
    : m_server(server), m_name(server ? server->GetName() : std::string()), m_engine(engine) {
  // Each entry is bucket, value, threshold: buckets -10 and 10 start with threshold -999999.99,
  // buckets -6 and 6 with 0.
  m_buckets = {{{-10, 0, -999999.99}, {10, 0, -999999.99}, {-6, 0, 0}, {6, 0, 0}}};
}

CreditCheckAccount::~CreditCheckAccount() {
  // The guard is released when this body ends, before the members are destroyed, so the maps are
  // emptied here under the lock. m_underlyings holds plain pointers, and clearing it frees no
  // position data.
  CreditLockGuard lock(m_positionsLock);
  m_positions.clear();
  m_underlyings.clear();
}

CTarv6PositionData *CreditCheckAccount::GetOrAddPosition(const std::string &symbol) {
  if (symbol.empty() || !m_server)
    return nullptr;
  return m_server->Positions().FindOrAdd(symbol);
}

CTarv6PositionData *CreditCheckAccount::FindPosition(const std::string &symbol) const {
  if (symbol.empty() || !m_server)
    return nullptr;
  return m_server->Positions().Find(symbol);
}

double CreditCheckAccount::GetMarginRequirementInclOpen() const {
  return m_server ? tarv6read::GetMarginRequirementInclOpen(*m_server) : 0;
}
double CreditCheckAccount::GetMarginRequirementExclOpen() const {
  return m_server ? tarv6read::GetMarginRequirementExclOpen(*m_server) : 0;
}
double CreditCheckAccount::GetTodayProfitLoss() const {
  return m_server ? tarv6read::GetTodayProfitLoss(*m_server) : 0;
}
double CreditCheckAccount::GetEquityAdjustment() const {
  return m_server ? tarv6read::GetEquityAdjustment(*m_server) : 0;
}
int64_t CreditCheckAccount::GetMarginLimitInclOpen() const {
  return m_server ? tarv6read::GetMarginLimitInclOpen(*m_server) : 0;
}
int64_t CreditCheckAccount::GetWarningBaseInclOpen() const {
  return m_server ? tarv6read::GetWarningBaseInclOpen(*m_server) : 0;
}
int64_t CreditCheckAccount::GetMarginLimitExclOpen() const {
  return m_server ? tarv6read::GetMarginLimitExclOpen(*m_server) : 0;
}
int64_t CreditCheckAccount::GetWarningBaseExclOpen() const {
  return m_server ? tarv6read::GetWarningBaseExclOpen(*m_server) : 0;
}
int64_t CreditCheckAccount::GetSymbolLimitInclOpen() const {
  return m_server ? tarv6read::GetSymbolLimitInclOpen(*m_server) : 0;
}
int64_t CreditCheckAccount::GetSymbolLimitExclOpen() const {
  return m_server ? tarv6read::GetSymbolLimitExclOpen(*m_server) : 0;
}
int64_t CreditCheckAccount::GetDailyLossLimit() const { return m_server ? tarv6read::GetDailyLossLimit(*m_server) : 0; }
int64_t CreditCheckAccount::GetIntervalMoneyLimit() const {
  return m_server ? tarv6read::GetIntervalMoneyLimit(*m_server) : -1;
}
int64_t CreditCheckAccount::GetIntervalCountLimit() const {
  return m_server ? tarv6read::GetIntervalCountLimit(*m_server) : -1;
}
int64_t CreditCheckAccount::GetMaxOrderQuantity() const {
  return m_server ? tarv6read::GetMaxOrderQuantity(*m_server) : -1;
}
int64_t CreditCheckAccount::GetMaxOrderMoney() const { return m_server ? tarv6read::GetMaxOrderMoney(*m_server) : -1; }
int64_t CreditCheckAccount::GetValueLimitCurrent(int i) const {
  // An index outside 0 to 3 gives -1 even without a record; an index within it then gives 0.
  if (i < 0 || i > 3)
    return -1;
  return m_server ? tarv6read::GetValueLimitCurrent(*m_server, i) : 0;
}
int64_t CreditCheckAccount::GetValueLimit(int i) const {
  return m_server ? tarv6read::GetValueLimit(*m_server, i) : -1;
}
std::string CreditCheckAccount::GetGroupName() const { return m_server ? tarv6read::GetGroupName(*m_server) : ""; }
std::string CreditCheckAccount::GetServerAccountName() const { return m_server ? m_server->GetName() : ""; }
uint32_t CreditCheckAccount::GetServerFlags() const { return m_server ? tarv6read::GetFlags(*m_server) : 0; }

// One limit of zero or more is enough: -1 and 0 give true, -1 and -1 false. No record counts as
// having limits, which agrees with the 0 both readers give then.
bool CreditCheckAccount::HasMarginLimits() const {
  if (!m_server)
    return true;
  return !(tarv6read::GetMarginLimitInclOpen(*m_server) < 0 && tarv6read::GetMarginLimitExclOpen(*m_server) < 0);
}

bool CreditCheckIntervalEntry::IsRepeatPrice(double price, bool buy) const {
  if (std::fabs(price - last_price) < 1e-6)
    return true;
  // After a buy at 10.00 a buy at 10.05 repeats and one at 9.95 does not; for sells it is the
  // reverse. A price of zero or less repeats only by equality.
  if (price > 0 && last_price > 0)
    return buy ? price >= last_price : price <= last_price;
  return false;
}

bool FindConcentrationEntry(std::string_view text, const std::string &symbol, int &bucket, int64_t &amount) {
  if (symbol.empty())
    return false;
  // The bar and the bracket bound the symbol, so BC is not found in "|ABC[6]=2500", while ABC
  // gives bucket 6 and amount 2500.
  const std::string needle = "|" + symbol + "[";
  const size_t at = text.find(needle);
  if (at == std::string::npos)
    return false;
  const char *p = text.data() + at + needle.size();
  const char *end = text.data() + text.size();
  int b = 0;
  auto r = std::from_chars(p, end, b);
  // The length is tested before the two characters are read, since the text may end right after
  // the number.
  if (r.ec != std::errc() || end - r.ptr < 2 || r.ptr[0] != ']' || r.ptr[1] != '=')
    return false;
  int64_t a = 0;
  auto r2 = std::from_chars(r.ptr + 2, end, a);
  if (r2.ec != std::errc())
    return false;
  // Both outputs are set only after both numbers have been read, so a false return leaves the
  // caller's values alone.
  bucket = b;
  amount = a;
  return true;
}

// The side rules.

bool CreditCheckAccount::CheckSellLong(const std::string &symbol, int32_t quantity) {
  bool with_open = true;
  bool cash = true;
  if (m_server) {
    const uint32_t f = tarv6read::GetFlags(*m_server);
    with_open = (f & 0x8000) != 0;
    cash = (f & 0x400) != 0;
    // With none of the three bits set the sale passes without a look at the position. These are
    // bits of the server's word: 0x400 means cash here, though creditflag uses the same value for
    // kMarketOnClose.
    if (!(f & (0x400 | 0x8000 | 0x1)))
      return true;
  }
  if (symbol.empty())
    return false;
  if (quantity < 1)
    return true;
  const CTarv6PositionData *p = FindPosition(symbol);
  if (!p)
    return false;
  if (!cash && !IsStock(*p) && !p->IsCf())
    return true;
  const int64_t position = GetCurrentPosition(*p);
  if (position < quantity)
    return false;
  if (with_open) {
    // With position 500, open sells 300 and a second figure of 100, 200 count and 300 remain, so
    // selling 250 passes here. The floor of 0 keeps a larger second figure from adding to the
    // position.
    const int64_t long_sells = std::max<int64_t>(0, GetOpenSellQuantity(*p) - GetSecondOpenSellFigure(*p));
    if (position - long_sells < quantity)
      return false;
  }
  if (cash) {
    // Cash takes off all open sells: in the same example 200 remain and selling 250 is refused.
    const int64_t open_sells = std::max<int64_t>(0, GetOpenSellQuantity(*p));
    if (position - open_sells < quantity)
      return false;
  }
  return true;
}

char CreditCheckAccount::ResolveSellSide(const std::string &symbol, char side, int32_t quantity) {
  if (!m_server || !(tarv6read::GetFlags(*m_server) & 0x40))
    return side;
  const std::string group_name = GetGroupName();
  if (!group_name.empty() && m_engine) {
    CreditCheckAccount *group = m_engine->FindAccount(group_name);
    // The test against this stops an account that is its own group from calling itself without
    // end. The group is marked even when its flags then leave the decision to this account.
    if (group && group != this) {
      group->MarkGroupAccount();
      if (group->GetServerFlags() & 0x8001)
        return group->ResolveSellSide(symbol, side, quantity);
    }
  }
  const uint32_t f = tarv6read::GetFlags(*m_server);
  if (!(f & 0x8001) || symbol.empty())
    return side;
  const CTarv6PositionData *p = FindPosition(symbol);
  if (!p)
    return side;
  const bool cash = (f & 0x400) != 0;
  if (!cash && !IsStock(*p) && !p->IsCf())
    return side;
  int64_t available = GetCurrentPosition(*p);
  // Cash takes off the same reduced figure as 0x8000 here, not all open sells as in CheckSellLong.
  if ((f & 0x8000) || cash)
    available -= std::max<int64_t>(0, GetOpenSellQuantity(*p) - GetSecondOpenSellFigure(*p));
  available = std::max<int64_t>(0, available);
  // The order is marked as a whole, never split: with 300 available, 300 turns '5' or '6' into
  // '2', and 301 turns '2' into '5'.
  if (available >= quantity)
    return (side == '5' || side == '6') ? '2' : side;
  return side == '2' ? '5' : side;
}

char CreditCheckAccount::GetOpenCloseIndicator(const std::string &symbol_in, char side, int32_t quantity) {
  if (!m_server || !(tarv6read::GetFlags(*m_server) & 0x40))
    return 0;
  if (symbol_in.empty())
    return 0;
  std::string symbol = symbol_in;
  std::replace(symbol.begin(), symbol.end(), '_', ' ');
  const CTarv6PositionData *p = FindPosition(symbol);
  if (!p)
    return 'O';
  if (!p->IsOption())
    return 0;
  const int64_t pos = GetCurrentPosition(*p);
  // The quantity is widened before it is negated, so the lowest int32_t does not overflow. Any
  // side but '1' counts as a sale.
  const int64_t q = side == '1' ? quantity : -static_cast<int64_t>(quantity);
  // An order against the position closes even when it crosses zero: long 5, selling 8 gives 'C'.
  if ((pos > 0 && q < 0) || (pos < 0 && q > 0))
    return 'C';
  // 128 bits hold the sum and the negation for any 64-bit position.
  const __int128 after = static_cast<__int128>(pos) + q;
  const __int128 abs_after = after < 0 ? -after : after;
  const __int128 abs_pos = pos < 0 ? -static_cast<__int128>(pos) : pos;
  return abs_after < abs_pos ? 'C' : 'O';
}

bool CreditCheckAccount::WouldGoShort(const std::string &underlying, const std::string &symbol, int32_t quantity) {
  if (!m_server)
    return false;
  double sum = 0;
  CTarv6PositionTable &table = m_server->Positions();
  const uint32_t n = table.GetCount();
  for (uint32_t id = 0; id < n; ++id) {
    const CTarv6PositionData *p = table.GetById(id);
    if (!p)
      continue;
    const bool sold = p->GetName() == symbol;
    // Open sells and the new sale both come off. Stock of 300 less 2 short calls with multiplier
    // 100 leaves 100; selling 150 more shares makes it -50, which is short. Long calls and puts
    // add nothing, and exactly 0 is not short.
    const double held = static_cast<double>(GetCurrentPosition(*p)) - static_cast<double>(GetOpenSellQuantity(*p)) -
                        (sold ? quantity : 0);
    const double m = GetMultiplier(*p);
    if (IsStock(*p) && p->GetName() == underlying)
      sum += m * held;
    else if (p->IsOption() && p->OptionRight() == 'C' && p->UnderlyingSymbol() == underlying && held < 0)
      sum += m * held;
  }
  return sum < 0;
}

} // namespace dov
