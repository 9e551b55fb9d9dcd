/*
 * Decides whether an order may go out, for single orders and for batches. The two free functions
 * at the end validate the input, build the order key and turn a refusal into a code, a message and
 * a reason; the engine in between finds the account and its group and lets each of them judge the
 * order. Check accounts point at server records, which are created empty and answer "not profiled"
 * until their data has come. Locks nest in the order engine, account, server, and new code must
 * keep to it.
 */
#include "libdov/credit/CreditLimitCheck.h"

#include <fmt/printf.h>

#include <algorithm>
#include <exception>

#include "libdov/credit/RouteClassTable.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/log/BugOut.h"

namespace dov {

namespace {

constexpr const char *kEngineSource = "Shared\\DovCPlusPlus\\ClientCreditLimitCheck";

// The codes after which checking goes on: a warning at the account must not keep the group check
// or the sell-long check from running.
bool PassedOrWarned(int code) { return code == 0 || code == -1 || code == -2; }

// Looks for the words between blanks, so the symbol must already have its underscores replaced;
// "_CALL_" would not be found.
bool IsOptionText(const std::string &symbol) {
  return symbol.find(" CALL ") != std::string::npos || symbol.find(" PUT ") != std::string::npos;
}

// Fills the message and the reason of a failed check; the code back.
int ReportFailure(int code, CreditCheckResult &result, std::string &message) {
  // A check that refused without leaving a negative code has no text of its own, so it is reported
  // as a general issue and the reason is left alone.
  if (code >= 0) {
    message = "Credit Limit Issue";
    return creditcode::kIssue;
  }
  CCreditLimitCheck::FormatCheckMessage(code, result, message);
  result.reason = CCreditLimitCheck::GetCheckResultName(code);
  if (CreditCheckCodeHasLimit(code)) {
    // These two limits are prices in ten-thousandths, so 1150000 is appended as 115.00; other
    // limits are appended as plain integers without commas.
    if (code == -39 || code == -40)
      result.reason += " Limit Exceeded " + FormatCreditPrice(result.limit);
    else
      result.reason += fmt::sprintf(" Limit Exceeded %d", result.limit);
  }
  return code;
}

} // namespace

// The exposure model is kept by reference and must outlive the engine. An empty factory leaves the
// engine without a quote client, so uses of m_quotes have to allow for null.
CCreditLimitCheck::CCreditLimitCheck(CreditEngineHost *host, const QuoteClientFactory &quotes,
                                     CreditExposureModel &exposure, MinimumMarginOptimiser *optimiser)
    : m_host(host), m_exposure(exposure), m_optimiser(optimiser) {
  BuildRouteClassTable();
  // The factory receives the engine while its constructor is still running; the members' own
  // initialisation is done by then, but m_quotes is not yet set.
  m_quotes = quotes ? quotes(*this) : nullptr;
}

CCreditLimitCheck::~CCreditLimitCheck() {
  {
    // Check accounts go first because each was built with a pointer to a server record.
    CreditLockGuard lock(m_accountLock);
    m_accounts.clear();
  }
  m_quotes.reset();
  CreditLockGuard lock(m_serverLock);
  // Each record first empties its own position table.
  for (CTarv6Account *&record : m_serverList)
    record = nullptr;
  // The map owns the records and the list only points at them; its entries were nulled above so
  // that none outlives its record.
  m_serverByName.clear();
  m_serverList.clear();
}

// Returns the one record for a name, creating it on first use; an empty name gives null. The map
// owns each record through a unique_ptr, so the pointer handed out survives growth of the map and
// the list.
CTarv6Account *CCreditLimitCheck::GetOrAddServerAccount(const std::string &name) {
  if (name.empty())
    return nullptr;
  CreditLockGuard lock(m_serverLock);
  auto it = m_serverByName.find(name);
  if (it != m_serverByName.end())
    return it->second.get();
  auto record = std::make_unique<CTarv6Account>(name, m_counter, m_quotes.get());
  CTarv6Account *raw = record.get();
  m_serverByName.emplace(name, std::move(record));
  // Grows in steps chosen here rather than by the library: room for 100 at first, then doubled
  // when full, to 200, 400 and so on.
  if (m_serverList.size() == m_serverList.capacity())
    m_serverList.reserve(m_serverList.empty() ? 100 : m_serverList.capacity() * 2);
  m_serverList.push_back(raw);
  return raw;
}

CTarv6Account *CCreditLimitCheck::AddAccountTopic(const std::string &name) {
  CTarv6Account *record = GetOrAddServerAccount(name);
  // Asked for on each call, also when the record existed already, and after GetOrAddServerAccount
  // has released the server lock.
  if (record && m_quotes)
    m_quotes->RequestAccountTopic(name);
  return record;
}

size_t CCreditLimitCheck::GetServerAccountCount() const {
  CreditLockGuard lock(m_serverLock);
  return m_serverList.size();
}

size_t CCreditLimitCheck::GetServerAccountCapacity() const {
  CreditLockGuard lock(m_serverLock);
  return m_serverList.capacity();
}

CreditCheckAccount *CCreditLimitCheck::GetOrAddCheckAccount(const std::string &name) {
  if (name.empty())
    return nullptr;
  CreditLockGuard lock(m_accountLock);
  auto it = m_accounts.find(name);
  if (it != m_accounts.end())
    return it->second.get();
  // Creates the server record and requests its topic while m_accountLock is held, so the server
  // lock is taken inside the account lock. Code holding m_serverLock must not call into here.
  auto account = std::make_unique<CreditCheckAccount>(AddAccountTopic(name), this);
  CreditCheckAccount *raw = account.get();
  m_accounts.emplace(name, std::move(account));
  return raw;
}

// Looks up without creating, so an unknown name gives null and the caller decides what that means.
CreditCheckAccount *CCreditLimitCheck::FindAccount(const std::string &name) {
  if (name.empty())
    return nullptr;
  CreditLockGuard lock(m_accountLock);
  auto it = m_accounts.find(name);
  return it == m_accounts.end() ? nullptr : it->second.get();
}

bool CCreditLimitCheck::IsAccountStoppedByServer(const std::string &name) {
  CreditLockGuard lock(m_engineLock);
  CreditCheckAccount *account = FindAccount(name);
  // An unknown account, or one without a server record, counts as not stopped.
  return account && account->GetServerAccount() &&
         (tarv6read::GetFlags(*account->GetServerAccount()) & kAccountStopped) != 0;
}

StockAndOptionPositions *CCreditLimitCheck::GetStockAndOptionPositions(const std::string &account,
                                                                       const std::string &underlying) {
  CreditLockGuard lock(m_engineLock);
  CreditCheckAccount *a = FindAccount(account);
  return a ? a->FindPositions(underlying) : nullptr;
}

double CCreditLimitCheck::GetLastPrice(const std::string &symbol) {
  return m_quotes ? m_quotes->GetPriceEstimate(symbol) : 0;
}
bool CCreditLimitCheck::IsIpoSymbol(const std::string &symbol) { return m_quotes && m_quotes->IsIpoSymbol(symbol); }
bool CCreditLimitCheck::IsClosingOnlySeries(const std::string &symbol) {
  return m_quotes && m_quotes->IsClosingOnlySeries(symbol);
}

// Defines one getter per default, each reading a single number under the lock of its group. Two
// calls are two separate reads, so an update may fall between them.
#define CREDIT_DEFAULT(name, lock, member)                                                                             \
  int64_t CCreditLimitCheck::name() {                                                                                  \
    plat::CriticalSectionLock guard(lock);                                                                             \
    return member;                                                                                                     \
  }
CREDIT_DEFAULT(GetIntervalSeconds, m_intervalDefaultsLock, m_intervalSeconds)
CREDIT_DEFAULT(GetIntervalMaxCount, m_intervalDefaultsLock, m_intervalMaxCount)
CREDIT_DEFAULT(GetIntervalMoneyTier1, m_intervalDefaultsLock, m_intervalMoney[0])
CREDIT_DEFAULT(GetIntervalMoneyTier2, m_intervalDefaultsLock, m_intervalMoney[1])
CREDIT_DEFAULT(GetIntervalMoneyTier3, m_intervalDefaultsLock, m_intervalMoney[2])
CREDIT_DEFAULT(GetIntervalMoneyTier4, m_intervalDefaultsLock, m_intervalMoney[3])
CREDIT_DEFAULT(GetDefaultMaxOrderMoney, m_sizeDefaultsLock, m_defaultMaxMoney)
CREDIT_DEFAULT(GetDefaultMaxOrderQuantity, m_sizeDefaultsLock, m_defaultMaxQuantity)
CREDIT_DEFAULT(GetDefaultSymbolLimitInclOpen, m_sizeDefaultsLock, m_defaultSymbolIncl)
CREDIT_DEFAULT(GetDefaultSymbolLimitExclOpen, m_sizeDefaultsLock, m_defaultSymbolExcl)
#undef CREDIT_DEFAULT

void CCreditLimitCheck::SetWarningLimitPercentOverride(int percent) {
  // Values outside 80 to 100 are pulled to the nearer bound: 50 becomes 80 and 120 becomes 100.
  m_warningPercent.store(std::clamp(percent, 80, 100));
}

bool CCreditLimitCheck::CheckOrder(const std::string &account, const std::string &symbol, const std::string &key,
                                   int32_t quantity, char side, double price, CreditCheckResult &result, int &code,
                                   uint32_t flags, float tick, int decimals, char open_close) {
  // The null sums mark this as a single order, in position 0 of 1.
  return CheckOrderLocked(account, symbol, key, quantity, side, price, result, code, flags, tick, decimals, open_close,
                          nullptr, nullptr, 0, 1);
}

bool CCreditLimitCheck::CheckBatchOrder(const std::string &account, const std::string &symbol, const std::string &key,
                                        int32_t quantity, char side, double price, CreditCheckResult &result, int &code,
                                        uint32_t flags, double &account_sum, double &group_sum, int index, int count) {
  // Batch orders carry no tick, decimals or open/close mark, so zeros are passed; the sums belong
  // to the caller and live across the whole batch.
  return CheckOrderLocked(account, symbol, key, quantity, side, price, result, code, flags, 0, 0, 0, &account_sum,
                          &group_sum, index, count);
}

// Runs the account's check, then the group's, then the sell-long check, each only if the one
// before passed or merely warned. Takes m_engineLock itself for the whole sequence. True means
// passed without a warning; otherwise code tells why.
bool CCreditLimitCheck::CheckOrderLocked(const std::string &account_name, const std::string &symbol_in,
                                         const std::string &key, int32_t quantity, char side, double price,
                                         CreditCheckResult &result, int &code, uint32_t flags, float tick, int decimals,
                                         char open_close, double *account_sum, double *group_sum, int index,
                                         int count) {
  code = 0;
  if (!IsConnected()) {
    code = creditcode::kNotConnected;
    return false;
  }
  std::string symbol = symbol_in;
  std::replace(symbol.begin(), symbol.end(), '_', ' ');
  // Only account_sum is looked at, so both sums must be given or neither: group_sum is
  // dereferenced as well when a group is checked.
  const bool batch = account_sum != nullptr;
  bool passed = false;
  bool unknown = false;
  // An account (or group) whose server data has not come yet is never
  // checked against an empty record.
  auto profiled = [](CreditCheckAccount *a) {
    return a->GetServerAccount() && tarv6read::HasServerData(*a->GetServerAccount());
  };
  try {
    CreditLockGuard lock(m_engineLock);
    CreditCheckAccount *account = FindAccount(account_name);
    CreditCheckAccount *group = nullptr;
    std::string group_name;
    if (account) {
      group_name = account->GetGroupName();
      if (!group_name.empty()) {
        // The group's check account is created on the spot, unlike the order's own. A new group
        // refuses as not profiled until its server data arrives.
        group = GetOrAddCheckAccount(group_name);
        if (group)
          group->MarkGroupAccount();
      }
    }
    if (!account) {
      unknown = true;
      result.Start(account_name, symbol);
      code = creditcode::kNotProfiled;
    } else if (!profiled(account) || (group && !profiled(group))) {
      // Names whichever one is missing its data: the group if the account itself is profiled,
      // otherwise the account.
      result.Start(group && profiled(account) ? group_name : account_name, symbol);
      code = creditcode::kNotProfiled;
    } else {
      passed = batch ? account->CheckBatchOrder(symbol, key, quantity, side, price, result, code, flags, *account_sum,
                                                index, count, group)
                     : account->CheckOrder(symbol, key, quantity, side, price, result, code, flags, group, tick,
                                           decimals, open_close);
      if (group && (passed || PassedOrWarned(code))) {
        // The account's warning is dropped here so that code afterwards holds the group's own
        // verdict. The group is checked with a null group, which ends the chain at one level.
        code = 0;
        passed = batch ? group->CheckBatchOrder(symbol, key, quantity, side, price, result, code, flags, *group_sum,
                                                index, count, nullptr)
                       : group->CheckOrder(symbol, key, quantity, side, price, result, code, flags, nullptr, tick,
                                           decimals, open_close);
      }
      // Applies to new orders with checks switched on, for sides '2' and '4', and not to options.
      // It comes last because it overrides a pass or a warning with -10.
      if ((flags & creditflag::kNewOrder) && !(flags & creditflag::kNoChecks) && (passed || PassedOrWarned(code)) &&
          (side == '2' || side == '4') && !IsOptionText(symbol)) {
        CreditCheckAccount *seller = account;
        // With either bit of this mask in the group's server flags, the long position is looked
        // for in the group instead of the account.
        if (group && group->GetServerAccount() && (tarv6read::GetFlags(*group->GetServerAccount()) & 0x8001) != 0)
          seller = group;
        if (!seller->CheckSellLong(symbol, quantity)) {
          result.Start(account_name, symbol);
          code = -10;
          passed = false;
        }
      }
    }
  } catch (const std::exception &e) {
    // An exception refuses the order with a general issue code, so an error during a check cannot
    // let it through.
    BugOutLog(1, kEngineSource, __LINE__, "CCreditLimitCheck::CheckOrder() exception checking %s %s: %s",
              account_name.c_str(), symbol.c_str(), e.what());
    code = creditcode::kIssue;
    return false;
  } catch (...) {
    BugOutLog(1, kEngineSource, __LINE__, "CCreditLimitCheck::CheckOrder() unknown exception checking %s %s",
              account_name.c_str(), symbol.c_str());
    code = creditcode::kIssue;
    return false;
  }
  if (unknown) {
    // Later orders find the account: its data is asked for now, and until
    // it comes the account answers "not profiled" as well.
    if (m_quotes && !m_quotes->KeepUnknownAccountsOut())
      GetOrAddCheckAccount(account_name);
    return false;
  }
  // A warning makes this false too: with code -1 the caller gets false and passes the -1 on, and
  // IsCreditCheckFailure tells it apart from a refusal.
  return passed && code == 0;
}

// For side '1' and destination NYSE, IBM gives "IBM-B-NYSE"; a null or empty destination leaves
// "IBM-B". Sell and short sides share "-S".
std::string MakeCreditOrderKey(const std::string &symbol, char side, const char *destination) {
  std::string key = symbol + (IsBuySide(side) ? "-B" : "-S");
  if (destination && *destination)
    key += std::string("-") + destination;
  return key;
}

bool IsBuySide(char side) { return side == '1' || side == '3'; }

// The side names are case-sensitive. Exact names are tried before the first letter, otherwise
// "SSHRT" would end up as '2'; an unlisted "SELL" does become '2'. 0 means the side was not
// recognised.
char MapBatchSide(const std::string &side) {
  if (side == "BUY")
    return '1';
  if (side == "SL")
    return '2';
  if (side == "BUY MINUS")
    return '3';
  if (side == "SL PLUS")
    return '4';
  if (side == "SSHRT")
    return '5';
  if (side == "SSHRT EXEMPT")
    return '6';
  if (!side.empty() && side[0] == 'B')
    return '1';
  if (!side.empty() && side[0] == 'S')
    return '2';
  return 0;
}

int CheckOrderOnEngine(CCreditLimitCheck *engine, const std::string &account, const std::string &symbol,
                       const char *destination, int32_t quantity, char side, double price, CreditCheckResult &result,
                       std::string &message, uint32_t flags, float tick, int decimals, char open_close) {
  message.clear();
  // Bad input is reported before the engine is looked at, so it gives the same answer with or
  // without a connection.
  if (account.empty() || symbol.empty() || quantity < 1) {
    message = "Invalid Data";
    return creditcode::kInvalidData;
  }
  if (!engine || !engine->IsConnected()) {
    message = "Not Connected to Credit Limit System";
    return creditcode::kNotConnected;
  }
  const std::string key = MakeCreditOrderKey(symbol, side, destination);
  int code = 0;
  if (engine->CheckOrder(account, symbol, key, quantity, side, price, result, code, flags, tick, decimals, open_close))
    return creditcode::kPassed;
  return ReportFailure(code, result, message);
}

int CheckOrdersOnEngine(CCreditLimitCheck *engine, const CreditCheckBatch &batch, CreditCheckResult &result,
                        std::string &message, uint32_t flags) {
  message.clear();
  if (batch.empty())
    return creditcode::kInvalidData;
  const int count = static_cast<int>(batch.size());
  double account_sum = 0;
  double group_sum = 0;
  int index = 0;
  for (const auto &[customer, order] : batch.ByCustomer()) {
    // Advances for skipped orders as well, so the position still matches count and the last order
    // is recognised.
    const int this_index = index++;
    const char side = MapBatchSide(order.GetSide());
    if (order.GetCustomer().empty() || order.GetSymbol().empty() || order.m_quantity <= 0 || side == 0) {
      message = "Invalid Data";
      continue;
    }
    if (!engine || !engine->IsConnected()) {
      message = "Not Connected to Credit Limit System";
      return creditcode::kNotConnected;
    }
    const std::string extra = order.GetExtra();
    const std::string key = MakeCreditOrderKey(order.GetSymbol(), side, extra.c_str());
    int code = 0;
    const bool last = this_index + 1 >= count;
    if (engine->CheckBatchOrder(order.GetCustomer(), order.GetSymbol(), key, order.m_quantity, side, order.m_price,
                                result, code, flags, account_sum, group_sum, this_index, count)) {
      if (last)
        return creditcode::kPassed;
      continue;
    }
    // These three codes are passed over until the last order, so only the verdict with the whole
    // batch added up counts. In a batch of three, -18 at position 1 is ignored and at position 2
    // is reported; other codes end the batch at once.
    if (!last && (code == -18 || code == -16 || code == -15))
      continue;
    return ReportFailure(code, result, message);
  }
  // Reached only when the last order was skipped as invalid, since a valid last order returns
  // inside the loop.
  return creditcode::kInvalidData;
}

} // namespace dov
