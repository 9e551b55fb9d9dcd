#pragma once
// The stock point-and-click ticket's crosses: ids from the document's
// crosses, the snapshot and the cross message through the router's door,
// notices, the securities' quotes and flags, and the pending crosses the
// document keeps after a sweep.
#include <string>

#include "app/trading/windows/StockPncTicketPane.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class ParentOrderManagerSource;
class PendingCrossBook;
class SendRole;

class FrameStockPncCross final : public StockPncCrossView {
public:
  // pending: the document's pending crosses, filed after a sweep; send:
  // null while the document has no send path (nothing is sent); parents:
  // null without a parent-order manager (a pending cross keeps no master).
  FrameStockPncCross(CBarDoc &doc, const FrameDocumentRoles &roles, PendingCrossBook &pending, SendRole *send,
                     ParentOrderManagerSource *parents)
      : m_doc(doc), m_roles(roles), m_pending(pending), m_send(send), m_parents(parents) {}

  bool HasCrossCollection() override { return m_roles.crosses != nullptr; }
  bool IsHouseDeskBranch() override;
  std::string MakeCrossID() override;
  StockPncCrossSettings CrossSettings() override;
  void SaveRiskPercentLimit(const std::string &text) override;
  void SaveCrossConfirmTimeout(int32_t seconds) override;
  StockPncCrossSecurity CrossSecurity(const std::string &symbol) override;
  bool RoutesKnown() override;
  std::string StationId() override;
  bool SendCrossElement(const std::string &destination, const std::string &text) override;
  void SendNotice(const std::string &text) override;
  void AddPendingCross(const std::string &key, const StockPncCrossRecord &cross) override;
  int64_t NowSeconds() override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  PendingCrossBook &m_pending;
  SendRole *m_send;
  ParentOrderManagerSource *m_parents;
};

} // namespace qel
