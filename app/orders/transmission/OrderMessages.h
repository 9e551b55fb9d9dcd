#pragma once
// The station's messages about orders already out: the bust of an execution
// booked by hand on the street, the move of a spread, cross or basket to
// another account, and the notice that a strategy finished. The document
// owns one beside the send path and forwards its commands here; the dialogs,
// the groups and the blotter's customer change are the windows' and tools'
// narrow interfaces below. User-interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderEntryDialogs.h"
#include "platform/core/Types.h"

namespace qel {

class DotOrder;
class OrderTransmission;
class CreditServerState;
class SendPathLinks;
class SenderIdentity;
class UserNotices;

// --- the groups an account change moves

class AccountChangeSpread {
public:
  virtual ~AccountChangeSpread() = default;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetStation() const = 0;
  virtual std::string GetGroupId() const = 0;
  // yyyymmdd of the stored date; 0 when it has none.
  virtual int32_t GetDateNumber() const = 0;
  // The leg orders, in the spread's order.
  virtual std::vector<DotOrder *> GetLegs() = 0;
};

class AccountChangeCross {
public:
  virtual ~AccountChangeCross() = default;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetStation() const = 0;
  virtual std::string GetGroupId() const = 0;
  // yyyymmdd of the stored date; 0 when it has none.
  virtual int32_t GetDateNumber() const = 0;
  virtual std::vector<DotOrder *> GetOrders() = 0;
  virtual void UpdateCustomerText(const std::string &customer, const std::string &second) = 0;
};

class AccountChangeBasket {
public:
  virtual ~AccountChangeBasket() = default;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetStation() const = 0;
  virtual std::string GetBasketId() const = 0;
  // yyyymmdd.
  virtual int32_t GetDateNumber() const = 0;
  virtual void SetCustomer(const std::string &account) = 0;
  virtual void SaveBenchFile() = 0;
  // Tells the basket's windows.
  virtual void OnChange() = 0;
};

// --- the dialogs, each run through the window kernel's dialog runner

struct BustDialogInput {
  std::string orderId; // branch-sequence
  std::string side;
  std::string symbol;
  std::string price; // defaults when the order has exactly one execution
  std::string quantity;
};

struct BustDialogResult : DialogResult {
  std::string price;
  std::string quantity;
};

struct SpreadChangeResult : DialogResult {
  AccountChangeSpread *spread = nullptr; // not owned
  std::string account;
  // Leg display symbol to its open/close choice.
  std::map<std::string, std::string> openClose;
};

struct CrossChangeResult : DialogResult {
  AccountChangeCross *cross = nullptr; // not owned
  std::string account;
};

struct BasketChangeResult : DialogResult {
  AccountChangeBasket *basket = nullptr; // not owned
  std::string account;
};

class OrderMessageDialogs {
public:
  virtual ~OrderMessageDialogs() = default;
  virtual BustDialogResult RunBustOrderOnTheStreet(const BustDialogInput &input) = 0;
  virtual SpreadChangeResult RunSpreadChangeCust() = 0;
  virtual CrossChangeResult RunCrossChangeCust() = 0;
  virtual BasketChangeResult RunBasketChangeCust() = 0;
};

// The blotter's customer change of one order (its "<CUSTCHG" and text).
class CustomerChangeSender {
public:
  virtual ~CustomerChangeSender() = default;
  virtual void SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                                  const std::string &rep, const std::string &commission,
                                  const std::string &extraCustomer, const std::string &openClose) = 0;
};

// --- strategies

// A parent order as the completion notice reads it.
class StrategyParent {
public:
  virtual ~StrategyParent() = default;
  // The parent's own order; null while it has none.
  virtual DotOrder *GetOrder() = 0;
  // The parent's name up to the first '-'.
  virtual std::string GetBaseName() const = 0;
  virtual std::string GetCustomer() const = 0;
};

// Whoever follows orders: the blotter and the windows that show them.
class OrderFollowers {
public:
  virtual ~OrderFollowers() = default;
  virtual void AddOrderToBlotter(DotOrder &order) = 0;
  virtual void NotifyOrderUpdate(DotOrder &order) = 0;
};

inline constexpr int kStrategyStateDone = 4;

// Read once when the document is built.
struct OrderMessageSettings {
  std::string firmOnHeader = "KTW"; // "Input" / "FirmOnHeader"
  std::string branchCode;           // "Rir" / "Branch"
  // Read once when the document is built (SendPathSettings.h).
};

class OrderMessages {
public:
  OrderMessages(SenderIdentity &identity, SendPathLinks &links, UserNotices &notices, CreditServerState &creditServer,
                OrderTransmission &transmission, OrderMessageSettings settings);
  OrderMessages(const OrderMessages &) = delete;
  OrderMessages &operator=(const OrderMessages &) = delete;

  // The firm on the header and the branch as initialisation settled them.
  void Configure(OrderMessageSettings settings) { m_settings = std::move(settings); }
  const OrderMessageSettings &Settings() const { return m_settings; }
  // Not owned; without dialogs every dialog counts as cancelled, without a
  // blotter the legs of spreads and crosses keep their account.
  void SetDialogs(OrderMessageDialogs *dialogs) { m_dialogs = dialogs; }
  OrderMessageDialogs *Dialogs() const { return m_dialogs; }
  void SetCustomerChangeSender(CustomerChangeSender *sender) { m_customerChanges = sender; }
  // The document's current branch, read for each account-change stamp;
  // without it the branch settled at start-up.
  void SetCurrentBranch(std::function<std::string()> branch) { m_currentBranch = std::move(branch); }
  // Whether an allocation id is a customer-change allocation (those do not
  // stop a bust); none is without a test.
  void SetCustomerChangeAllocationTest(std::function<bool(const std::string &)> test) {
    m_isCustomerChangeAllocation = std::move(test);
  }

  // 1 when the bust went out or the dialog was cancelled; 0 when refused.
  int SendBustOnTheStreet(DotOrder *order);

  void OnChangeSpreadAccount();
  void OnChangeCrossAccount();
  void OnChangeBasketAccount();
  // Sends the cross form of the account-change text; false only when the
  // send failed (the user has been told).
  bool FormatAccountChangeMessage(int32_t crossDate, const std::string &branch, const std::string &groupId,
                                  const std::string &station, const std::string &account);

  // Refreshes the parent's order everywhere; a strategy that is done is
  // noticed to the router.
  void OnStrategyDoneNotice(StrategyParent *parent, int state, OrderFollowers &followers);

private:
  int ErrorBox(const std::string &text);
  // The router session when there is one; false when a send through it
  // failed.
  bool Send(const std::string &destination, char type, const std::string &body, bool &sent);
  bool CreditServerGate(const char *what);
  bool CheckAccountText(const std::string &account);
  std::string Stamp(const std::string &name, char letter) const;
  std::string AccountChangeStamp() const;

  SenderIdentity &m_identity;
  SendPathLinks &m_links;
  UserNotices &m_notices;
  CreditServerState &m_creditServer;
  OrderTransmission &m_transmission;
  OrderMessageSettings m_settings;
  OrderMessageDialogs *m_dialogs = nullptr;
  CustomerChangeSender *m_customerChanges = nullptr;
  std::function<std::string()> m_currentBranch;
  std::function<bool(const std::string &)> m_isCustomerChangeAllocation;
};

// --- texts, as the router reads them

// The blank-separated identity part of an account-change text.
std::string FormatAccountChangeText(const std::string &stamp, const std::string &identity);
// The same at a New York time the caller took (one time for every text of
// one command).
std::string FormatAccountChangeText(const std::string &stamp, const std::string &identity,
                                    const plat::SystemTime &newYork);
// A symbol as the account-change messages carry it: trimmed, blanks as '_'.
std::string AccountChangeSymbol(const std::string &symbol);
// The "<CUSTCHG" element of one order moving to the account.
std::string FormatCustomerChangeElement(const std::string &branch, int32_t sequence, const std::string &symbol,
                                        int32_t yyyymmdd, const std::string &account);
// Whether a typed text is free of line ends and control characters.
bool IsPrintableText(const std::string &text);

} // namespace qel
