#pragma once
// The desk's request list as the program keeps it: one hidden list made on
// the first request that reaches the book window, and the station it
// answers through (the desk book's controller for the book router, the
// document for the station's orders, cancels and the waiting trade reports,
// the main window for the order bar, the cross tickets and the input box).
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
#include "app/ui/frame/FrameDocumentRoles.h"

namespace plat {
class WindowServices;
}

namespace qel {

class BookActions;

class DeskBookWindowSlots;
class FramePorts;
class PointNClickOpening;

// One adapter answers the list's roles of the station, so that the views it
// hands out and the orders they stand for are kept in one place.
class FrameBookNotify final : public BookRequestList,
                              public BookNotifyStation,
                              public BookNotifyStreet,
                              public BookNotifyWindowHost,
                              public BookOrderViews {
public:
  FrameBookNotify(plat::WindowServices &services, const FrameDocumentRoles &roles, DeskBookWindowSlots &desk,
                  FramePorts &ports);
  // The list window goes with the frame.
  ~FrameBookNotify() override;
  FrameBookNotify(const FrameBookNotify &) = delete;
  FrameBookNotify &operator=(const FrameBookNotify &) = delete;

  // The view the book window takes its request list from (null takes it
  // back); offer it before the book window can be made.
  void OfferTo(FramePorts &ports, bool on);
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
  int SendRouterMessage(const std::string &destination, char type, const std::string &text) override;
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

  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  DeskBookWindowSlots &m_desk;
  FramePorts &m_ports;
  std::map<const BookOrderView *, DotOrder *> m_orders;
  std::unique_ptr<BookNotifyDesk> m_bookDesk;
  std::unique_ptr<BookNotifyList> m_list;
  std::unique_ptr<CBookNotify> m_window;
};

} // namespace qel
