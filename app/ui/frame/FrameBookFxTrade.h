#pragma once
// The currency booking window's station answered by the document: the
// currency and dealer lists, the pair's quote, the accounts' checks, the
// credit-limit server's state and the send path.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/trading/windows/BookFxTradeViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class DocSpreadViews;

class FrameBookFxTrade final : public FxBookingView {
public:
  // confirm: the send confirmation over the request (false: not OK).
  using Confirmation = std::function<bool(const NewOrderRequest &request)>;
  FrameBookFxTrade(CBarDoc &doc, const FrameDocumentRoles &roles, DocSpreadViews &spreads, Confirmation confirm);

  // FxBookingDesk
  std::vector<std::string> CurrencyList() override;
  std::vector<std::string> DealerAccounts() override;
  std::vector<std::string> ContraChoices() override;
  std::string GetBranch() override;
  bool CanTradeEmptyAccount() override;
  bool IsUsdQuoted(const std::string &currency) override;
  int32_t NewYorkToday() override;
  int64_t NewYorkStamp() override;
  std::optional<FxBookingQuote> FindQuote(const std::string &symbol) override;
  void EnableOrderBar(bool enable) override;
  // The main window's order bar switch (none: nothing to switch).
  void SetOrderBarSwitch(std::function<void(bool enable)> enable) { m_enableOrderBar = std::move(enable); }
  // FxBookingAccounts
  bool IsAccountStopped(const std::string &account) override;
  bool IsOffFloorOptionsOnly(const std::string &contra) override;
  // FxBookingOutlet
  bool MayBook() override;
  void ReportTarv6Down(const std::string &text) override;
  bool ConfirmOrderTransmit() override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  std::string TraderId() override;
  std::string FirmCode() override;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  DocSpreadViews &m_spreads;
  Confirmation m_confirm;
  std::function<void(bool enable)> m_enableOrderBar;
};

} // namespace qel
