#pragma once
// The desk's answers to the book window's orders as the program gives them:
// the actions read the book's orders through the desk book, the station
// through the document (prop accounts, customers, routes, quotes, the send
// path) and ask the trader through the trading windows' dialogs. Made by the
// frame once the desk book is there; the window finds the actions as the
// ports' BookOrderActions view.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/windows/BookDeskActions.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/OrderEntryPorts.h"
#include "platform/loop/MessageLoop.h"

namespace plat {
class WindowServices;
} // namespace plat

namespace qel {

class CBarDoc;
class DeskBookWindowSlots;
class FrameOrderEntry;
class CPrintToACT;
class FramePorts;
class FrameStockPncTradeReport;
class PointNClickOpening;
class Security;

class FrameBookActions final : public BookDeskHost, public BookActionPrompts, public BookForwardHost {
public:
  FrameBookActions(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                   DeskBookWindowSlots &desk, FrameOrderEntry &entry, FramePorts &ports);
  ~FrameBookActions() override;
  FrameBookActions(const FrameBookActions &) = delete;
  FrameBookActions &operator=(const FrameBookActions &) = delete;

  // Offers the actions to the ports (false takes them back). Nothing is
  // offered while the desk book has no book.
  void OfferTo(FramePorts &ports, bool on);
  // Null while the desk book has no book.
  DeskBookActions *Actions() { return m_actions.get(); }
  // The document's point-and-click openers a forwarded option order opens
  // its chain window through (null: the trader is told it cannot open).
  void SetPointNClickOpening(PointNClickOpening *opening) { m_pointNClick = opening; }

  // --- BookDeskHost
  BookOrderView &ViewOf(BookOrder &order) override;
  std::string PriceText(BookOrder &order) override;
  double QuotePrice(BookOrder &order) override;
  bool StreetSideOpen(BookOrder &order) override;
  BookFillFacts FillFacts(BookOrder &order) override;
  BookBustFacts BustFacts(BookOrder &order) override;
  std::optional<BookRelatedGroup> RelatedGroup(BookOrder &order) override;
  std::vector<std::string> PropAccounts() override;
  bool IsMyCustomer(const std::string &account) override;
  std::optional<BookFillQuote> Quote(BookOrder &order) override;
  // One order's security at a time: the fill dialog is modal.
  void ListenToQuotes(BookOrder &order, std::function<void()> changed) override;
  // A principal fill's trade report ("Print to ACT"): made for the order
  // the fill dialog opens on, from the account's stored defaults, and kept
  // while that dialog asks for it; another order's dialog gets its own.
  bool HasTradeReport(BookOrder &order) override;
  bool EditTradeReport(BookOrder &order, int32_t &quantity, double &price) override;
  int64_t NowFileTime() override;

  // --- BookActionPrompts
  bool AskYesNo(const std::string &text) override;
  bool AskRejectReason(std::string &reason) override;

  // --- BookForwardHost
  bool IsOption(BookOrder &order) override;
  // A cross leg opens the cross ticket on both legs, an option the option
  // chain window on its underlying, a stock the order bar.
  void OpenForOrder(BookOrder &order) override;
  std::vector<std::pair<std::string, std::string>> RouteAliases(bool option) override;
  std::string MakeCrossId() override;
  std::string DefaultCustomer(bool option) override;
  bool SendForwardOrder(BookOrder &order, const BookForwardFields &fields) override;
  std::optional<std::string> AskRoute(const std::vector<std::string> &routes, const std::string &initial) override;
  void ShowError(const std::string &text, const std::string &title) override;
  std::optional<BookFreeformCancel> AskFreeformCancel() override;
  std::string TraderName() override;

private:
  void StopQuotes();

  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  DeskBookWindowSlots &m_desk;
  FrameOrderEntry &m_entry;
  FramePorts &m_ports;
  DocActionDialogViews m_dialogViews;
  std::unique_ptr<DeskBookActions> m_actions;
  PointNClickOpening *m_pointNClick = nullptr;
  // The loop window the listened security's changes are posted to.
  plat::WindowId m_quoteWindow = 0;
  Security *m_quoteSecurity = nullptr;
  std::function<void()> m_quoteChanged{};
  // The trade report of the order last asked for, and its dialog's station.
  std::unique_ptr<FrameStockPncTradeReport> m_tradeReportStation;
  std::unique_ptr<CPrintToACT> m_tradeReport;
  std::string m_tradeReportOrder;
};

} // namespace qel
