#pragma once
// The document as the trailing-stop and stop-order dialogs read it: the
// route tables, the trader's account rights, the securities and what the
// kit's controls read.
#include <memory>
#include <string>
#include <vector>

#include "app/orders/windows/StopOrderDialogs.h"

namespace qel {

class CBarDoc;
class OrderAppliers;
class QuoteSources;
struct FrameDocumentRoles;

class FrameStopDialogView final : public StopOrderDialogView {
public:
  FrameStopDialogView(CBarDoc &doc, const FrameDocumentRoles &roles);
  ~FrameStopDialogView() override;

  std::vector<std::string> StockRouteNames() override;
  std::vector<std::string> OptionRouteNames() override;
  bool CanTradeAccount(const std::string &account) override;
  Security *FindOrAddSecurity(const std::string &symbol) override;
  ControlKitView *ControlKit() override { return m_kit.get(); }

private:
  CBarDoc &m_doc;
  OrderAppliers &m_appliers;
  QuoteSources &m_quotes;
  std::unique_ptr<ControlKitView> m_kit;
};

} // namespace qel
