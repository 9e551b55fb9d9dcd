#pragma once
// One-click trading on the stock point-and-click windows, answered from the
// document: the route table and default destinations, the queue names, the
// per-symbol quantities, the own orders' sides and their change-price
// dialog.
#include <optional>
#include <string>

#include "app/trading/windows/StockPncOneClickView.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
struct TransmissionSettings;

class FrameStockPncOneClick final : public StockPncOneClickView {
public:
  // sending: the send path's settings, kept in place as they are
  // configured (the OTC improvement queue name).
  FrameStockPncOneClick(CBarDoc &doc, const FrameDocumentRoles &roles, const TransmissionSettings &sending)
      : m_doc(doc), m_roles(roles), m_sending(sending) {}

  StockPncClickRouting ClickRouting(const std::string &symbol) override;
  std::optional<std::string> PerSymbolQuantity(const std::string &symbol) override;
  bool IsOtcSymbol(const std::string &symbol) override;
  char OrderSide(const std::string &key) override;
  void OpenChangePrice(const std::string &key) override;
  StockPncOneClickSettings OneClickSettings() override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  const TransmissionSettings &m_sending;
};

} // namespace qel
