/*
 * Holds accounts and script orders until the credit-limit session can take them. CreditCustomers
 * moves accounts between two sets: Register asks the server for the pending ones, and Unregister
 * or a new logon sends the registered ones back. CreditCheckBatchQueue collects orders through
 * Queue, waits in Tick for a quiet period and hands over to Flush, where CheckAndSend puts the
 * whole batch to one group check and then sends the orders one by one.
 */
#include "app/positions/CreditSessionQueues.h"

#include <fmt/printf.h>

#include <exception>

#include "app/positions/CreditLimitSession.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

// The trace's source for these lines, as it has always read.
const char *const kDocumentTimersSource = "app\\document\\DocumentTimers";

} // namespace

bool CreditCustomers::AddNow(const std::string &account, CreditLimitSession *session) {
  Add(account);
  if (session && session->IsServerConnected() && !m_pending.empty())
    Register(*session);
  return !m_pending.empty();
}

// Record names that Register added go back too, and are asked for as accounts of their own at the
// next pass.
void CreditCustomers::Unregister() {
  m_pending.insert(m_registered.begin(), m_registered.end());
  m_registered.clear();
}

bool CreditCustomers::FollowLogons(const CreditLimitSession &session) {
  if (m_registered.empty() || !session.IsServerConnected() || session.GetLogonCount() == m_logons)
    return false;
  Unregister();
  return true;
}

// The logon count is stored only while nothing is registered, so it stays that of the oldest
// registration. With A1 registered at logon 1 and A2 joining at logon 2 before FollowLogons has
// run, it remains 1 and both are sent again.
bool CreditCustomers::Register(CreditLimitSession &session) {
  if (!session.IsServerConnected())
    return !m_pending.empty();
  // Read before the accounts go out: a logon meanwhile sends them again.
  if (m_registered.empty())
    m_logons = session.GetLogonCount();
  for (auto it = m_pending.begin(); it != m_pending.end();) {
    std::string name;
    if (!session.FindAccount(*it, name)) {
      ++it;
      continue;
    }
    m_registered.insert(*it);
    if (!name.empty())
      m_registered.insert(name);
    it = m_pending.erase(it);
  }
  return !m_pending.empty();
}

bool CreditCheckBatchQueue::Queue(const NewOrderRequest &request, const std::string &route, const std::string &side,
                                  int32_t quantity, const std::string &symbol, double price,
                                  const std::string &customer, plat::FileTime now) {
  if (route.empty())
    return false;
  NewOrderRequest copy = request;
  const std::string priceText = copy.GetPriceText();
  m_orders.push_back(Pending{copy, route, side, quantity, symbol, priceText, customer});
  m_checks.AddGroupOrder(side, quantity, symbol, price, customer, route, priceText);
  m_stamp = now;
  return true;
}

void CreditCheckBatchQueue::Tick(plat::FileTime now) {
  // The guard is let go however the flush ends: one held by a flush that
  // threw would keep every later batch of the day back, unsent and unseen.
  struct Release {
    std::atomic<int> &busy;
    ~Release() { --busy; }
  };
  // A tick that arrives while a flush is under way counts to 2 and leaves the batch alone. A stamp
  // of -1 means an empty batch. An order stamped 2,000,000 waits at 6,000,000, with 4,000,000
  // passed, and goes at 7,000,000.
  const int depth = ++m_busy;
  const Release release{m_busy};
  if (depth <= 1 && m_stamp > 0 && now - m_stamp >= kQuietTime)
    Flush();
}

void CreditCheckBatchQueue::ReportUnsent(size_t first, size_t end, const std::string &why) {
  for (size_t i = first; i < end && i < m_orders.size(); ++i) {
    const Pending &p = m_orders[i];
    const std::string text = fmt::sprintf("Script order NOT SENT (%s): account %s, %s %d %s at %s, route %s", why,
                                          p.customer, p.side, p.quantity, p.symbol, p.priceText, p.route);
    BugOutLog(1, kDocumentTimersSource, __LINE__, "CreditCheckBatch::Flush() %s", text.c_str());
    if (m_services.addNotice)
      m_services.addNotice(text);
  }
}

bool CreditCheckBatchQueue::Flush() {
  // The batch is emptied however the flush ends, so that no order of it is
  // sent twice by a later flush.
  struct Empty {
    // This destructor runs after the handlers below, which still need the orders for their report.
    CreditCheckBatchQueue &queue;
    ~Empty() {
      queue.m_orders.clear();
      queue.m_checks = dov::CreditCheckBatch();
      queue.m_stamp = -1;
    }
  } const empty{*this};
  // Kept outside the try so that a handler knows how far the sends came: if the second order
  // throws it is 1, and that order and the later ones are reported.
  size_t next = 0;
  bool passed = false;
  try {
    passed = CheckAndSend(next);
  } catch (const std::exception &e) {
    BugOutLog(1, kDocumentTimersSource, __LINE__, "CreditCheckBatch::Flush() stopped: %s", e.what());
    ReportUnsent(next, m_orders.size(), std::string("failed: ") + e.what());
    passed = false;
  } catch (...) {
    BugOutLog(1, kDocumentTimersSource, __LINE__, "CreditCheckBatch::Flush() stopped");
    ReportUnsent(next, m_orders.size(), "failed");
    passed = false;
  }
  return passed;
}

// True means that the group check passed, even when a send then failed and stopped the batch.
bool CreditCheckBatchQueue::CheckAndSend(size_t &next) {
  bool passed = false;
  CreditLimitSession *session = m_services.session ? m_services.session() : nullptr;
  // A house desk passes the gate while the server is down, yet it still needs a session to run the
  // group check.
  const bool houseDesk = m_services.isHouseDeskBranch && m_services.isHouseDeskBranch();
  if (!houseDesk && !(session && session->IsServerConnected())) {
    if (m_services.reportTarv6Down)
      m_services.reportTarv6Down("Tarv6 connection is down.  Send of orders NOT ALLOWED.");
    ReportUnsent(0, m_orders.size(), "credit-limit server down");
    next = m_orders.size();
  } else {
    std::string error;
    if (session)
      passed = session->CheckGroupOrders(m_checks, error);
    else
      error = "No credit-limit session: orders not sent.";
    if (passed) {
      for (; next < m_orders.size(); ++next) {
        Pending &pending = m_orders[next];
        if (!m_services.send || !m_services.send(pending.request, pending.route)) {
          // The batch stops at the first order that did not go.
          ReportUnsent(next, next + 1, "send failed");
          ReportUnsent(next + 1, m_orders.size(), "an earlier order of its batch failed");
          next = m_orders.size();
          break;
        }
      }
    } else {
      if (m_services.sendNotice)
        m_services.sendNotice(error, 4);
      ReportUnsent(0, m_orders.size(), "group credit check refused");
      next = m_orders.size();
    }
  }
  return passed;
}

} // namespace qel
