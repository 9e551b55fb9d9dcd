#pragma once
// What waits for the credit-limit session: the customers still to register
// with it (timer 127 registers them) and the script interface's new orders
// waiting for one group credit check (on the 250-ms tick).
#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "platform/core/Types.h"

namespace qel {

class CreditLimitSession;

// The credit-limit session's customers: those still to register and those
// the server knows.
class CreditCustomers {
public:
  void Add(const std::string &account) {
    if (!account.empty() && !m_registered.count(account))
      m_pending.insert(account);
  }
  // An account the station learns: registered at once when the session's
  // server is up, else it waits for the registration timer. True when
  // accounts still wait.
  bool AddNow(const std::string &account, CreditLimitSession *session);
  // Every registered account goes back to pending (the session dropped).
  void Unregister();
  // Registers what the session knows; true when accounts still wait.
  bool Register(CreditLimitSession &session);
  // Every registered account goes back to pending when the session has
  // logged on to its server again since they were registered (a reconnect
  // between two timer ticks); true when they did.
  bool FollowLogons(const CreditLimitSession &session);
  const std::set<std::string> &Pending() const { return m_pending; }
  const std::set<std::string> &Registered() const { return m_registered; }

private:
  std::set<std::string> m_pending;
  std::set<std::string> m_registered;
  // The session's logon count when the registered accounts were first sent.
  uint64_t m_logons = 0;
};

// New orders of the script interface waiting for one group credit check;
// the batch goes out half a second after the last order joined it. An order
// that does not go out (a closed gate, a refused group check, a failed
// send and every order after it) is logged and put on the station's notice
// list: no script order vanishes unseen.
class CreditCheckBatchQueue {
public:
  static constexpr int64_t kQuietTime = 5'000'000; // half a second, 100-ns units

  struct Services {
    std::function<bool()> isHouseDeskBranch;
    std::function<CreditLimitSession *()> session;
    std::function<void(const std::string &text)> reportTarv6Down;
    // Sends one queued order; false when it was not sent.
    std::function<bool(NewOrderRequest &request, const std::string &route)> send;
    std::function<void(const std::string &text, int level)> sendNotice;
    // A line of the station's notice list.
    std::function<void(const std::string &text)> addNotice;
  };

  void SetServices(Services services) { m_services = std::move(services); }
  // Adds a copy of the request bound for the route; the group check sees
  // it with the given side, quantity, symbol, unit price and customer, and
  // with its route and price text. False (nothing added) without a route.
  bool Queue(const NewOrderRequest &request, const std::string &route, const std::string &side, int32_t quantity,
             const std::string &symbol, double price, const std::string &customer, plat::FileTime now);
  // On the 250-ms tick: flushes when the batch has been quiet long enough
  // and no flush is running.
  void Tick(plat::FileTime now);
  // Checks the batch and sends it when it passes; the batch is emptied
  // either way. The check's result.
  bool Flush();
  size_t size() const { return m_orders.size(); }
  plat::FileTime Stamp() const { return m_stamp; }

private:
  struct Pending {
    NewOrderRequest request;
    std::string route;
    std::string side;
    int32_t quantity = 0;
    std::string symbol;
    std::string priceText;
    std::string customer;
  };
  // Logs the orders first .. end - 1 as not sent and lists each on the
  // station's notices.
  void ReportUnsent(size_t first, size_t end, const std::string &why);
  // Flush's check and sends; next is the first order not yet handed on
  // (every order reported once it is the size).
  bool CheckAndSend(size_t &next);

  Services m_services;
  std::vector<Pending> m_orders;
  dov::CreditCheckBatch m_checks;
  plat::FileTime m_stamp = -1;
  std::atomic<int> m_busy{0};
};

} // namespace qel
