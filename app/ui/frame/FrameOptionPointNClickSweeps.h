#pragma once
// The option chain windows' sweeps, answered by the document: the day's
// sweep id from the document's one id source (shared with the stock
// windows), the notices through the document's notice sender, the route
// of an exchange letter from the option routes the router announced, and a
// high-frequency sweep's order list in the document's order lists.
#include <functional>
#include <string>
#include <vector>

#include "app/orders/OrderUpdateSlots.h"
#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

class CBarDoc;
class DestinationTable;
class HitBidIdSource;
class ListBooks;

class FrameOptionPointNClickSweeps final : public OptionPointNClickSweeps {
public:
  // destinations: the routes the router announced; ids: the document's
  // sweep-id source (none: no sweep starts); lists: the document's order
  // lists (none: no high-frequency sweep gets a list id).
  FrameOptionPointNClickSweeps(CBarDoc &doc, const DestinationTable &destinations, HitBidIdSource *ids,
                               ListBooks *lists = nullptr)
      : m_doc(doc), m_destinations(destinations), m_ids(ids), m_lists(lists) {}

  std::string MakeSweepId() override;
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) override;
  std::string RouteForExchange(const std::string &letter, const std::string &underlying) override;
  std::string RouteNameForExchange(const std::string &letter, bool reversed, bool preferDefault) override;
  bool RefuseWithoutCreditServer() override;
  bool HighFrequencySweep() override;
  std::vector<std::string> HighFrequencyRoutes() override;
  std::string MakeOrderListId() override;
  bool SendSweepOrderList(const OptionSweepOrderList &list) override;

private:
  CBarDoc &m_doc;
  const DestinationTable &m_destinations;
  HitBidIdSource *m_ids;
  ListBooks *m_lists;
};

} // namespace qel
