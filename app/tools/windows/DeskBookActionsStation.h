#pragma once
// The desk's answers to the book window's orders as the program gives them:
// the actions read the book's orders through the desk book, the station
// through the document's roles (prop accounts, routes, quotes) and the
// views the main window offers (the customers, the order bar's send path),
// and ask the trader through the trading windows' dialogs. Made by the desk
// book's window area once the desk book is there; the window finds the
// actions as the BookOrderActions view.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/windows/BookDeskActions.h"
#include "platform/loop/MessageLoop.h"

namespace plat {
class WindowServices;
} // namespace plat

namespace qel {

class AreaWindows;
class CancelDialogView;
class CPrintToACT;
class CrossView;
class CustomerDialogView;
class DeskBookWindowSlots;
class FoundationHost;
class MainOrderBook;
class OrderAppliers;
class OrderEntryHandOff;
class PointNClickOpening;
class PrintToActView;
class PropAccountList;
class Security;
class StationFactsRole;

class DeskBookActionsStation final : public BookDeskHost, public BookActionPrompts, public BookForwardHost {
public:
  struct Roles {
    FoundationHost &foundation;
    MainOrderBook &orders;
    OrderAppliers &appliers;
    // The station's settings (the default customers).
    StationFactsRole &station;
    DeskBookWindowSlots &desk;
    AreaWindows &windows;
    // Null where the document or the main window has none.
    PropAccountList *props = nullptr;
    CrossView *crosses = nullptr;
    // The send path as the order bar reaches it: every check applies.
    OrderEntryHandOff *entry = nullptr;
    // The cancel dialog's view of the station, and whose customer an
    // account is.
    CancelDialogView *cancels = nullptr;
    CustomerDialogView *customers = nullptr;
  };
  DeskBookActionsStation(plat::WindowServices &services, const Roles &roles);
  ~DeskBookActionsStation() override;
  DeskBookActionsStation(const DeskBookActionsStation &) = delete;
  DeskBookActionsStation &operator=(const DeskBookActionsStation &) = delete;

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
  Roles m_roles;
  std::unique_ptr<DeskBookActions> m_actions;
  PointNClickOpening *m_pointNClick = nullptr;
  // The loop window the listened security's changes are posted to.
  plat::WindowId m_quoteWindow = 0;
  Security *m_quoteSecurity = nullptr;
  std::function<void()> m_quoteChanged{};
  // The trade report of the order last asked for, and its dialog's station.
  std::unique_ptr<PrintToActView> m_tradeReportStation;
  std::unique_ptr<CPrintToACT> m_tradeReport;
  std::string m_tradeReportOrder;
};

} // namespace qel
