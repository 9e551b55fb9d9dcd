#pragma once
// The dialogs the document's send path and services run, answered by the
// frame with the trading windows: the confirmation, the price filter, the
// booth routing code and message, the limit price, the missing-price choice,
// the OTC restriction, the send path's warnings and the QVR information.
// What has no window yet answers "cancelled".
#include <string>

#include "app/foundation/DialogServices.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/trading/windows/TransmitOrder.h"
#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CBarDoc;

class FrameOrderDialogs : public OrderEntryDialogs,
                          public OrderCommandDialogs,
                          public DialogServices,
                          public TransmitOrderView {
public:
  // The dialogs are owned by the main window.
  FrameOrderDialogs(plat::WindowServices &services, CBarDoc &doc, const plat::CWndModel &owner)
      : m_services(services), m_doc(doc), m_owner(owner) {}

  // OrderEntryDialogs
  DialogResult RunPriceFilter(const std::string &text, bool okHidden) override;
  void RunOtcbbRestricted(const std::string &symbol) override;
  UserInputResult RunUserInput(const std::string &title, const std::string &text) override;
  UserNumberResult RunUserNumberInput(const std::string &title, const std::string &prompt, const std::string &initial,
                                      double maximum, int step) override;
  MissingPricesResult RunMissingRTPricesAlert(const std::string &message, const std::string &title,
                                              const std::string &choice1, const std::string &choice2,
                                              const std::string &choice3) override;
  LimitEntryResult RunLimitEntry(const std::string &label) override;
  RoutingCodeResult RunRoutingCode() override;
  BoothMessageResult RunBoothMessage() override;
  PandLAdjustResult RunPandLAdjust(const std::string &, const std::string &, const std::string &) override {
    return {};
  }
  // OrderCommandDialogs
  CancelAllResult RunCancelAll() override { return {}; }
  ChangeQuantityResult RunChangeQuantity(DotOrder &) override { return {}; }
  ChangeOrderDetailsResult RunChangeOrderDetails(DotOrder &) override { return {}; }
  DialogResult RunTransmitOrderEx(const NewOrderRequest &request) override;
  // DialogServices
  QvrDialogResult RunQvrDialog(plat::WindowId parent, const QvrDialogSetup &setup) override;
  // TransmitOrderView
  std::string SecurityKey(const NewOrderRequest &request) const override;
  std::optional<ConfirmSecurity> FindSecurity(const std::string &key, const std::string &requester) override;
  bool HasEnabledStockFeed() const override;
  bool OptionQuotesShown() const override;
  // The route table keeps no long names yet: every route shows as itself.
  std::string RouteLongName(const std::string &) const override { return {}; }
  bool ConfirmOrderWithMsgBox() const override;
  std::vector<BoothRoutingEntry> BoothRoutingTable() const override;

private:
  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  const plat::CWndModel &m_owner;
};

} // namespace qel
