#pragma once
// The desk's request list as the program keeps it: one hidden list made on
// the first request that reaches the book window, and the station it
// answers through (the desk book's controller for the book router, the
// document's roles for the station's orders, cancels and the waiting trade
// reports, the window port for the order bar and the cross tickets, the
// main window's posts and the input box).
//
// The book window reaches the list through the BookRequestList view this
// class offers; the book window's auto-cancel switches are read from the
// book window at each use, so the list never outlives what it reads.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/deskbook/BookNotifyDesk.h"
#include "app/tools/deskbook/BookNotifyList.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/windows/BookNotify.h"
#include "app/tools/windows/BookOrders.h"

namespace plat {
class WindowServices;
}

namespace qel {

class AreaWindows;
class BookActions;
class DeskBookWindowSlots;
class FoundationHost;
class OrderAppliers;
class OrderCommands;
class PointNClickOpening;
class StationFactsRole;

// One adapter answers the list's roles of the station, so that the views it
// hands out and the orders they stand for are kept in one place.
class DeskBookNotifyStation final : public BookRequestList,
                                    public BookNotifyStation,
                                    public BookNotifyStreet,
                                    public BookNotifyWindowHost,
                                    public BookOrderViews {
public:
  struct Roles {
    FoundationHost &foundation;
    OrderAppliers &appliers;
    OrderCommands &commands;
    // The main window's posts (found at each use: null before the program
    // hands its ports).
    StationFactsRole &station;
    DeskBookWindowSlots &desk;
    AreaWindows &windows;
    // The book window, whose auto-cancel switches are read at each use.
    BookOrdersWindows &book;
  };
  DeskBookNotifyStation(plat::WindowServices &services, const Roles &roles);
  // The list window goes with the area.
  ~DeskBookNotifyStation() override;
  DeskBookNotifyStation(const DeskBookNotifyStation &) = delete;
  DeskBookNotifyStation &operator=(const DeskBookNotifyStation &) = delete;

  // The list window; null before the first request.
  CBookNotify *Window() const { return m_window.get(); }
  // The desk's answers the list's reject goes through (null: none, and a
  // reject tells the trader it was not sent).
  void SetDeskActions(BookActions *actions) { m_deskActions = actions; }
  // The document's point-and-click openers an accepted option order opens
  // its chain window through (null: the order goes to the order bar).
  void SetPointNClickOpening(PointNClickOpening *opening) { m_pointNClick = opening; }

  // --- BookRequestList
  void AddItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
               const BookRequest *originalRequest, const std::string &timeText) override;
  void RemoveItem(const std::string &requestName) override;
  bool HasRequests() override { return m_window != nullptr && m_window->HasRequests(); }
  void ShowNormal() override;
  // The list keeps its placement under its own name, never in the book
  // window's section it is given.
  void SavePlacement(const std::string &section) override;

  // --- BookNotifyStation
  std::string Trader() override;
  std::string ClaimerKey() override;
  std::string NowText() override;
  int SendBookAnswer(const RouterBookAnswer &answer) override;
  int SendBookClaim(const RouterBookClaim &claim) override;
  void ShowError(const std::string &caption, const std::string &text) override;
  void ShowBookMessage(const std::string &text) override;
  ActPutOutContext PutOutContext() override;

  // --- BookNotifyStreet
  void CancelOrder(DotOrder &order) override;
  bool AutoCancelRelatedOnCancel() override;
  bool AutoCancelRelatedOnChange() override;
  void StorePutOut(const std::string &orderName, const std::string &element) override;
  int RejectRequest(BookOrderView &order, const std::string &claimerKey, const std::string &reason,
                    const std::string &requestText, const std::string &orderName) override;

  // --- BookNotifyWindowHost
  BookOrderView &ViewOf(BookOrder &order) override;
  std::optional<std::string> AskText(const std::string &title, const std::string &prompt, const std::string &initial,
                                     int decimals, double maxValue) override;
  void OpenCrossOrder(BookOrderView &first, BookOrderView *second) override;
  void LoadOrderIntoOrderBar(BookOrderView &order) override;
  void OpenOptionPointNClick(BookOrderView &order) override;
  void FocusOrderBar() override;
  void ResetOrderBar() override;

  // --- BookOrderViews
  BookOrderView &ViewOf(DotOrder &order) override;
  DotOrder *FindBookOrder(const std::string &name) override;
  BookOrder *FindBookRecord(DotOrder &order) override;

private:
  BookActions *m_deskActions = nullptr;
  PointNClickOpening *m_pointNClick = nullptr;
  // Made once, hidden, while the desk book is connected; null else.
  CBookNotify *EnsureWindow();
  // The book window, or null while there is none.
  CBookOrders *BookWindow();
  // The order a view handed out by ViewOf stands for; null for another.
  DotOrder *OrderOf(BookOrderView &view) const;
  QelBookController *Controller();
  void LoadOrderBar(DotOrder &order, const char *routeKey);

  plat::WindowServices &m_services;
  Roles m_roles;
  std::map<const BookOrderView *, DotOrder *> m_orders;
  std::unique_ptr<BookNotifyDesk> m_bookDesk;
  std::unique_ptr<BookNotifyList> m_list;
  std::unique_ptr<CBookNotify> m_window;
};

} // namespace qel
