#pragma once
// The locate window's station, answered from the document: the locate book
// the stock trading module keeps, the trader and branch, the customers and
// the router's door for the "SLLOCATE" elements.
#include <string>
#include <vector>

#include "app/trading/windows/StockLocateDlg.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class SendRole;

class FrameStockLocate final : public StockLocateView {
public:
  // locates and send may be null (a document without them): the window then
  // shows an empty book and sends nothing.
  FrameStockLocate(CBarDoc &doc, const FrameDocumentRoles &roles, StockLocateMgr *locates, SendRole *send);

  StockLocateMgr *Locates() override { return m_locates; }
  bool HasRouterClient() override;
  std::string GetBranch() override;
  std::string TraderId() override;
  std::string StationId() override;
  bool CanTradeAccount(const std::string &account) override;
  std::vector<std::string> Customers() override;
  std::string DefaultCustomer() override;
  int SendLocate(const RouterLocate &locate) override;
  plat::SystemTime NewYorkNow() override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  StockLocateMgr *m_locates;
  SendRole *m_send;
};

} // namespace qel
