#pragma once
// The blotter view's questions about the station, answered over the real
// document: its start-up mode and settings, the securities of the quote
// cells and tips, the day's orders, and the dialogs the column commands
// run, owned by the main window.
#include "app/blotter/windows/OrderListView.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;
class CMainFrame;
class CustomerPLOpening;

class FrameBlotterHost final : public OrderListViewHost, public COrderListView::SelectionHost {
public:
  // owner: the window the dialogs belong to (0 until the frame exists).
  // doc: the operations it hands on; roles: what it reads.
  FrameBlotterHost(CBarDoc &doc, const FrameDocumentRoles &roles, plat::WindowServices &services)
      : m_doc(doc), m_router(roles.router), m_quotes(roles.quotes), m_settings(roles.settings),
        m_orders(roles.mainOrders), m_services(services) {}
  void SetOwner(plat::WindowId owner) { m_owner = owner; }
  // The frame whose command handlers take the commands the view passes on.
  void SetFrame(CMainFrame *frame) { m_frame = frame; }
  // The customer P/L windows' opener (null: the account opens nothing).
  void SetCustomerPLOpening(CustomerPLOpening *opener) { m_plOpener = opener; }

  bool HasDocument() override { return true; }
  bool IsStartUpMode() override;
  bool DisableViewHeaderLClick() override;
  std::optional<BlotterQuote> QuoteByIndex(int32_t index) override;
  void UnadviseQuotes(int32_t securityIndex, plat::WindowId window, int64_t rowKey) override;
  std::string QuoteTextOf(const std::string &symbol) override;
  std::optional<double> StrategyValueOf(DotOrder &order) override;
  void SetCopiedOrders(const std::vector<DotOrder *> &orders) override { m_copied = orders; }
  bool PostToReporter(DotOrder *order, const std::string &account) override;
  DotOrder *FindOrderByKey(const std::string &key) override;
  std::vector<DotOrder *> AllOrders() override;
  bool RunColumnPicker(const std::vector<std::string> &available, const std::vector<std::string> &chosen,
                       std::string &selectionText, std::string &availableText) override;
  bool RunSortDialog(ColumnLayout &layout, const plat::ListHeader &header) override;

  // --- COrderListView::SelectionHost
  int TrackPopupMenu(const std::vector<COrderListView::MenuEntry> &menu, int x, int y) override;
  void RouteCommand(int command) override;
  void SetCurrentSecurity(const std::string &symbol) override;
  // The account's customer P/L window, through the document's opener.
  void OpenCustomerPL(const std::string &account) override;
  void ChangeOrderQuantity(DotOrder &order) override;
  std::optional<double> RealTimePrice(const std::string &symbol, bool bid) override;
  void ShowError(const std::string &text) override;
  bool AllowDuplicateCancels() override;
  bool ConfirmOrderTransmit() override;
  bool ConfirmOrderChangeTB() override;
  // The status window of a parent row whose one strategy is a VWAP one,
  // through the strategies' window port.
  void ShowStrategyStatus(olvItem &row) override;

  // The orders of the last copy to the clipboard.
  const std::vector<DotOrder *> &CopiedOrders() const { return m_copied; }

private:
  CBarDoc &m_doc;
  RouterLinks &m_router;
  QuoteSources &m_quotes;
  const DocumentSettings &m_settings;
  DotOrderCollection &m_orders;
  plat::WindowServices &m_services;
  plat::WindowId m_owner = 0;
  CMainFrame *m_frame = nullptr;
  CustomerPLOpening *m_plOpener = nullptr;
  std::vector<DotOrder *> m_copied;
};

} // namespace qel
