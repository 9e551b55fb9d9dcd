#include "app/positions/CreditSessionQueues.h"

#include <fmt/printf.h>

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

void CreditCustomers::Unregister() {
  m_pending.insert(m_registered.begin(), m_registered.end());
  m_registered.clear();
}

bool CreditCustomers::Register(CreditLimitSession &session) {
  if (!session.IsServerConnected())
    return !m_pending.empty();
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
  if (++m_busy <= 1 && m_stamp > 0 && now - m_stamp >= kQuietTime)
    Flush();
  --m_busy;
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
  bool passed = false;
  CreditLimitSession *session = m_services.session ? m_services.session() : nullptr;
  const bool houseDesk = m_services.isHouseDeskBranch && m_services.isHouseDeskBranch();
  if (!houseDesk && !(session && session->IsServerConnected())) {
    if (m_services.reportTarv6Down)
      m_services.reportTarv6Down("Tarv6 connection is down.  Send of orders NOT ALLOWED.");
    ReportUnsent(0, m_orders.size(), "credit-limit server down");
  } else {
    std::string error;
    if (session)
      passed = session->CheckGroupOrders(m_checks, error);
    else
      error = "No credit-limit session: orders not sent.";
    if (passed) {
      for (size_t i = 0; i < m_orders.size(); ++i) {
        Pending &pending = m_orders[i];
        if (!m_services.send || !m_services.send(pending.request, pending.route)) {
          // The batch stops at the first order that did not go.
          ReportUnsent(i, i + 1, "send failed");
          ReportUnsent(i + 1, m_orders.size(), "an earlier order of its batch failed");
          break;
        }
      }
    } else {
      if (m_services.sendNotice)
        m_services.sendNotice(error, 4);
      ReportUnsent(0, m_orders.size(), "group credit check refused");
    }
  }
  m_orders.clear();
  m_checks = dov::CreditCheckBatch();
  m_stamp = -1;
  return passed;
}

} // namespace qel
