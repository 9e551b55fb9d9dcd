#pragma once
// The option chain windows' sweeps, answered by the document: the day's
// sweep id from the document's one id source (shared with the stock
// windows), the notices through the document's notice sender, and the route
// of an exchange letter from the option routes the router announced.
#include <string>

#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

class CBarDoc;
class DestinationTable;
class HitBidIdSource;

class FrameOptionPointNClickSweeps final : public OptionPointNClickSweeps {
public:
  // destinations: the routes the router announced; ids: the document's
  // sweep-id source (none: no sweep starts).
  FrameOptionPointNClickSweeps(CBarDoc &doc, const DestinationTable &destinations, HitBidIdSource *ids)
      : m_doc(doc), m_destinations(destinations), m_ids(ids) {}

  std::string MakeSweepId() override;
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) override;
  std::string RouteForExchange(const std::string &letter, const std::string &underlying) override;

private:
  CBarDoc &m_doc;
  const DestinationTable &m_destinations;
  HitBidIdSource *m_ids;
};

} // namespace qel
