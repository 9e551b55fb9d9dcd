#pragma once
// The credit-limit server's session as the document drives it: whether its
// server session is up, the accounts it knows, its verdict on one order and
// on a group of orders, and the stopped accounts and check switches that the
// router's override messages change. The session itself (its worker thread
// and publish/subscribe link) comes with its area; until then the document
// has none and every caller does without.
#include <cstdint>
#include <string>

namespace dov {
class CreditCheckBatch;
struct CreditCheckResult;
} // namespace dov

namespace qel {

// The check switches of an account or of the whole session.
enum CreditCheckFlag : uint32_t {
  kCreditLimitCheckOff = 0x1,
  kLiquidityOnly = 0x2,
  kFatFingerCheckOff = 0x4,
  kConcentrationCheckOff = 0x8,
  kNetMarketExposureCheckOff = 0x10,
  kRiskReducingOnly = 0x20000,
};

class CreditLimitSession {
public:
  virtual ~CreditLimitSession() = default;

  virtual void ConnectToServer() = 0;
  virtual bool IsServerConnected() const = 0;
  // Whether a session with the server is open (connected or not), and the
  // server it was opened with; a session run outside the station has
  // neither to show.
  virtual bool HasServerSession() const { return false; }
  virtual std::string GetServerName() const { return {}; }
  // How many times the session has logged on to a server so far. The
  // accounts the server knows belong to one logon: a change means a new
  // server session that has to be told of them again, also when no one saw
  // the old one go.
  virtual uint64_t GetLogonCount() const = 0;
  // Whether the server knows the account (asking it for the account's latest
  // data); name: the name the session's record holds it under.
  virtual bool FindAccount(const std::string &account, std::string &name) = 0;
  // The open/close letter of one order (side: the order dialect's side code):
  // 'O' when it opens or adds to the position, 'C' when it closes it, 0 when
  // the engine holds nothing of the account.
  virtual int IsOrderAllowed(const std::string &account, const std::string &symbol, char side, int32_t quantity) = 0;
  // The group check over a batch; error: why it failed.
  virtual bool CheckGroupOrders(const dov::CreditCheckBatch &batch, std::string &error) = 0;

  virtual void ClearStoppedAccounts() = 0;
  virtual void SetAccountStopped(const std::string &account, bool stopped) = 0;
  // 0 for an account without flags of its own.
  virtual uint32_t GetAccountCheckFlags(const std::string &account) const = 0;
  virtual void SetAccountCheckFlags(const std::string &account, uint32_t flags) = 0;
  virtual uint32_t GetGlobalCheckFlags() const = 0;
  virtual void SetGlobalCheckFlags(uint32_t flags) = 0;
  // The utilisation (whole percent, 80 to 100) from which the running
  // engine warns; it takes the level at once, also while it is checking.
  virtual void SetWarningLimitPercent(int percent) = 0;

  // --- what the send path asks of the credit engine. A session that cannot
  // answer refuses: 0 is not a passing code.
  // The side code ('1' .. '6') an order takes; the given one by default.
  virtual char ResolveOrderSide(const std::string & /*account*/, const std::string & /*symbol*/, char side,
                                int32_t /*quantity*/) {
    return side;
  }
  virtual bool IsAccountStopped(const std::string & /*account*/) const { return false; }
  // The engine's verdict on one order: 1 passed, -1 and -2 warnings, other
  // codes refusals; text: the verdict's long text.
  struct OrderCheck {
    std::string account;
    std::string symbol;
    std::string route;
    int32_t quantity = 0;
    char side = '1';
    double priceInDollars = 0;
    uint32_t flags = 0;
    double tierValue = 0;
    int32_t tierNumber = 0;
    char openClose = 0;
  };
  virtual int CheckOrder(const OrderCheck & /*order*/, dov::CreditCheckResult & /*result*/, std::string &text) {
    text = "credit check not available";
    return 0;
  }
  // The verdict on a batch (quantity increases): the same codes.
  virtual int CheckOrders(const dov::CreditCheckBatch & /*batch*/, uint32_t /*flags*/, std::string &text) {
    text = "credit check not available";
    return 0;
  }
  // The engine's quote memory.
  virtual void SetLastPrice(const std::string & /*symbol*/, double /*price*/) {}
  virtual void SetReferencePrice(const std::string & /*symbol*/, double /*volatility*/) {}
  virtual void SetSymbolPrices(const std::string & /*root*/, const std::string & /*underlying*/,
                               double /*contractSize*/, double /*stockValue*/) {}
};

} // namespace qel
