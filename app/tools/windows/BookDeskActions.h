#pragma once
// The desk's actions on the book window's orders: the multi-order answers
// (you are out, too late to cancel, reject, auto fill and bust), the fill,
// bust and related-order dialogs, and what the dialogs send.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/deskbook/BookActions.h"
#include "app/tools/windows/BookOrderActions.h"
#include "app/tools/windows/BookRelatedOrders.h"
#include "app/tools/windows/BustBookOrder.h"
#include "app/tools/windows/FillBookOrder.h"

namespace plat {
class WindowServices;
} // namespace plat

namespace qel {

class BookOrder;
class BookOrdersModel;

// What the actions read of the book's orders and the station beyond the
// book model; the frame answers it from the document.
class BookDeskHost {
public:
  virtual ~BookDeskHost() = default;
  // The one view of the order the controller keys its requests by.
  virtual BookOrderView &ViewOf(BookOrder &order) = 0;
  // The order's price as the customer sent it ("25.10", "MKT").
  virtual std::string PriceText(BookOrder &order) = 0;
  // An option's model price for the order's side, else the last price; 0 for none.
  virtual double QuotePrice(BookOrder &order) = 0;
  // The station's own order of that name has a child order still open.
  virtual bool StreetSideOpen(BookOrder &order) = 0;
  virtual BookFillFacts FillFacts(BookOrder &order) = 0;
  // Name, side word, symbol and executed total; the executions are the book's.
  virtual BookBustFacts BustFacts(BookOrder &order) = 0;
  // The street orders under the order's name; none when the collection has no group.
  virtual std::optional<BookRelatedGroup> RelatedGroup(BookOrder &order) = 0;
  // The prop accounts with the principal account, and the permission check.
  virtual std::vector<std::string> PropAccounts() = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  virtual std::optional<BookFillQuote> Quote(BookOrder &order) = 0;
  // changed runs on each quote change of the order's security until it is
  // stopped with an empty function.
  virtual void ListenToQuotes(BookOrder &order, std::function<void()> changed) = 0;
  // The trade report of a principal fill.
  virtual bool HasTradeReport(BookOrder &order) = 0;
  virtual bool EditTradeReport(BookOrder &order, int32_t &quantity, double &price) = 0;
  virtual int64_t NowFileTime() = 0;
};

// A book order forwarded to the street as a station order: what the new
// order request made from it takes beside the order's own fields.
struct BookForwardFields {
  std::string destination{};
  std::string branch{};
  std::string account{};
  std::string stationId{};
  // The cross group id of a forwarded cross's legs; empty for an order.
  std::string crossId{};
  std::string customerExtra{};
};

// What forwarding and the typed cancel ask of the station; the frame
// answers it from the document and the order windows.
class BookForwardHost {
public:
  virtual ~BookForwardHost() = default;
  virtual bool IsOption(BookOrder &order) = 0;
  // One selected order is opened, not sent: a cross leg's cross in the cross
  // window, a stock order in the order bar, an option in point-and-click.
  virtual void OpenForOrder(BookOrder &order) = 0;
  // The route aliases of stocks or options: name and destination.
  virtual std::vector<std::pair<std::string, std::string>> RouteAliases(bool option) = 0;
  // A new cross group id; empty when none can be had.
  virtual std::string MakeCrossId() = 0;
  // "DefaultCustomer", or for an option "DefaultOptionCustomer" falling back to it.
  virtual std::string DefaultCustomer(bool option) = 0;
  // The request made from the book order with these fields, sent with every
  // check of the send path; true when sent.
  virtual bool SendForwardOrder(BookOrder &order, const BookForwardFields &fields) = 0;
  // The destination for the selected orders; none when cancelled.
  virtual std::optional<std::string> AskRoute(const std::vector<std::string> &routes, const std::string &initial) = 0;
  virtual void ShowError(const std::string &text, const std::string &title) = 0;
  // The free form cancel dialog; none when cancelled.
  virtual std::optional<BookFreeformCancel> AskFreeformCancel() = 0;
  virtual std::string TraderName() = 0;
};

// The "R-", "RO-" and "RT-" items of a forwarded order, joined by blanks; an
// item that would take the text past 96 characters is left out whole, as a
// cut reference would name another order.
std::string JoinBookForwardItems(const std::vector<std::string> &items);

class DeskBookActions final : public BookOrderActions, private BookActionOrders {
public:
  DeskBookActions(plat::WindowServices &services, BookOrdersModel &model, BookStation &station, BookDeskHost &host,
                  BookActionPrompts &prompts, BookForwardHost &forward);

  void Fill(BookOrder &order) override;
  void Bust(BookOrder &order) override;
  void YouAreOut(const std::vector<BookOrder *> &orders) override;
  void TooLateToCancel(const std::vector<BookOrder *> &orders) override;
  void Reject(const std::vector<BookOrder *> &orders) override;
  void AutoFill(const std::vector<BookOrder *> &orders) override;
  void AutoBust(const std::vector<BookOrder *> &orders) override;
  void ForwardToMarket(const std::vector<BookOrder *> &orders) override;
  void FreeformOut() override;
  void RelatedOrders(BookOrder &order) override;

  BookActions &Actions() { return m_actions; }

private:
  class FillSession;

  // BookActionOrders
  std::vector<BookActionExecution> Executions(BookOrderView &order) override;
  std::string PriceText(BookOrderView &order) override;
  std::string PendingRequestKey(BookOrderView &order) override;
  double QuotePrice(BookOrderView &order) override;
  bool StreetSideOpen(BookOrderView &order) override;
  BookOrderView *CrossPartner(BookOrderView &order) override;
  std::string CrossKey(BookOrderView &order) override;
  void UpdateOrderRow(BookOrderView &order) override;

  BookOrderView &View(BookOrder &order);
  BookOrder *Record(BookOrderView &order) const;
  bool HasRequest(BookOrder &order);
  void Run(BookActionCommand command, const std::vector<BookOrder *> &orders);
  // A trade break of one fill of the order; true when sent.
  bool BustFill(BookOrder &order, const std::string &priceText, int32_t quantity, const std::string &executionId);
  static std::vector<BookActionExecution> ExecutionsOf(BookOrder &order);
  std::string ForwardExtra(BookOrder &order);
  bool ForwardOrder(BookOrder &order, const std::string &destination, const std::string &crossId);

  plat::WindowServices &m_services;
  BookOrdersModel &m_model;
  BookStation &m_station;
  BookDeskHost &m_host;
  BookActionPrompts &m_prompts;
  BookForwardHost &m_forward;
  BookActions m_actions;
  BookQuoteThrottle m_throttle;
  std::map<BookOrderView *, BookOrder *> m_records;
};

} // namespace qel
