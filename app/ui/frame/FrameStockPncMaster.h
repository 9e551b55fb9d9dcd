#pragma once
// The stock point-and-click ticket's master orders: the order collection's
// parents on a symbol, looked up by key through the parent-order manager,
// their children sent through it; settings and notices from the document.
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/StockPncTicketPane.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class MasterOrder;
class ParentOrderManagerSource;

class FrameStockPncMaster final : public StockPncMasterView {
public:
  // parents: null while the document has no parent-order manager (no
  // master is found).
  FrameStockPncMaster(CBarDoc &doc, const FrameDocumentRoles &roles, ParentOrderManagerSource *parents)
      : m_doc(doc), m_roles(roles), m_parents(parents) {}

  std::vector<StockPncMasterFacts> EligibleMasters(const std::string &symbol) override;
  std::optional<StockPncMasterFacts> FindMaster(const std::string &key) override;
  bool IsPriceOutside(const std::string &key, const std::string &priceText, const std::string &discretionItem) override;
  bool SendChild(const std::string &key, SlaveOrderParams &params) override;
  std::string ResolveChildDestination(const std::string &route, const std::string &symbol) override;
  void SendNotice(const std::string &text) override;
  std::optional<std::string> PerSymbolQuantity(const std::string &symbol) override;
  StockPncMasterSettings MasterSettings() override;
  std::vector<StockPncLinkOffer> LinkMasters() override;

private:
  MasterOrder *Parent(const std::string &key);

  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  ParentOrderManagerSource *m_parents;
};

} // namespace qel
