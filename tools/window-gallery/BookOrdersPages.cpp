/*
 * Runs the real book model over an in-memory desk and fills it by feeding message texts through
 * the model, just as data from outside would arrive. StandInBook is at once the station, the view
 * factory, the model's host and the target of the menu actions, so the model and controller call
 * back into the object that owns them. Its constructor stamps a header with the trade date, then
 * applies three orders, an acknowledgement for each and one partial fill. One static instance
 * serves every opening of the window.
 */
#include "tools/window-gallery/BookOrdersPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderHost.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/deskbook/QelBookController.h"
#include "app/tools/windows/BookOrderActions.h"
#include "app/tools/windows/BookOrders.h"
#include "libdov/session/RouterClient.h"

namespace qel::gallery {

namespace {

// The book's orders follow no document here.
class StandInBookOrderHost final : public OrderHost {
public:
  void OnOrderQuantityChange(DotOrder *, int32_t) override {}
  void OnOrderCancelledChange(DotOrder *, int32_t) override {}
  bool IsExecutionOnlyAccount(const std::string &) const override { return false; }
  void MoveOrderExposure(DotOrder *, const std::string &, bool) override {}
  bool IsKnownAccount(const std::string &) const override { return true; }
  Securities *GetSecurities() override { return nullptr; }
  bool UsesPlainPrices() const override { return false; }
  bool IsKnownFxPair(const std::string &) const override { return false; }
  void FillOptionExpiryDay(OrderData *, dov::ZovevOrder *, dov::ZovevAdmin *, dov::ZovevReport *) override {}
  ParentOrderAccess *GetParentOrderAccess() override { return nullptr; }
};

// A desk whose answers go nowhere and whose menu does nothing.
class StandInBook final : public BookStation,
                          public BookOrderViews,
                          public BookModelHost,
                          public BookOrdersStation,
                          public BookOrderActions {
public:
  // The messages are applied in the constructor body, when every member has been built; the model
  // may call back into this object while it handles them.
  StandInBook() {
    const int32_t date = m_orders.GetTradeDate();
    m_header.type = 'X';
    m_header.queue_name = "NYCQ";
    // The trade date is a six-digit number, which integer division takes apart: 260312 gives year
    // 26, month 3 and day 12. The header has to be complete before the first Apply, which passes
    // it along with each message.
    m_header.year = date / 10000;
    m_header.month = date / 100 % 100;
    m_header.day = date % 100;
    m_header.hour = 9;
    m_header.minute = 31;
    const char *orders[] = {
        "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"1000\" 40=\"2\" 44=\"125.5\" 59=\"0\" 1=\"CUST1\" 528=\"A\"",
        "35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"126\" 59=\"0\" 1=\"CUST2\" 528=\"P\"",
        "35=\"D\" 54=\"1\" 55=\"MSFT\" 38=\"2500\" 40=\"1\" 59=\"0\" 1=\"CUST3\" 528=\"R\"",
    };
    int sequence = 0;
    for (const char *order : orders) {
      // The order texts leave out field 11 because the key is made here, from the full eight-digit
      // date and a running number that starts at 1. The same key is repeated in the report, which
      // has nothing else to tie it to its order, so the order must be applied first.
      const std::string key = EncodeDateCode(20000000 + date) + "-NYC-" + std::to_string(++sequence);
      Apply("<DOVFIX 11=\"" + key + "\" " + order + " />");
      // The 5358 value is the same text that ClaimerKey returns; change the two together if the
      // orders are to stay matched to this desk.
      Apply("<DOVFIX 11=\"" + key + "\" 35=\"8\" 39=\"0\" 150=\"0\" 5358=\"DEMO_DSK\" />");
    }
    const std::string first = EncodeDateCode(20000000 + date) + "-NYC-1";
    // Fills 400 of the first order's 1000 at its limit of 125.5, so the page has one partly
    // executed order, with 600 left, beside two untouched ones.
    Apply("<DOVFIX 11=\"" + first + "\" 35=\"8\" 39=\"1\" 150=\"1\" 32=\"400\" 31=\"125.5\" 17=\"E1\" />");
  }

  BookOrdersModel &Model() { return m_model; }

  // --- BookStation
  std::string ClaimerKey() override { return "DEMO_DSK"; }
  std::string NowText() override { return "20260312-09:31:00"; }
  // Goes through ViewOf, so the pointer is the same one the model sees for that order; an unknown
  // name gives null.
  BookOrderView *FindOrder(const std::string &name) override {
    DotOrder *order = FindBookOrder(name);
    return order ? &ViewOf(*order) : nullptr;
  }
  std::string StationBranch() override { return "DSK"; }
  std::string StationId() override { return "ST01"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  std::optional<long long> PositionQuantity(const std::string &, BookOrderView &) override { return std::nullopt; }
  int SendDeskCrossOrder(const RouterBookAnswer &) override { return 0; }
  int SendBookAnswer(const RouterBookAnswer &) override { return 0; }
  int SendBookConfirmation(const RouterBookAnswer &) override { return 0; }
  int SendBookClaim(const RouterBookClaim &) override { return 0; }
  void ShowBookMessage(const std::string &) override {}
  void LoadStreetOrder(BookOrderView &) override {}

  // --- BookOrderViews and BookModelHost
  BookOrderView &ViewOf(DotOrder &order) override {
    // Indexing the map creates an empty slot on first use, which is then filled, so an order has
    // one view however often it is asked for. The views are held by pointer and their slots are
    // not erased, so a returned reference stays valid as long as the book.
    std::unique_ptr<DeskBookOrderView> &view = m_views[&order];
    if (!view)
      view = std::make_unique<DeskBookOrderView>(*this, order);
    return *view;
  }
  DotOrder *FindBookOrder(const std::string &name) override { return m_orders.FindOrder(name.c_str()); }
  BookOrder *FindBookRecord(DotOrder &order) override { return m_model.FindRecord(order); }
  // The bare six-digit trade date, unlike Today, which adds the century: 260312 here is 20260312
  // there.
  int32_t StationDate() override { return m_orders.GetTradeDate(); }
  std::optional<RouterMessageRef> TraceBookMessage(std::string_view, const dov::RouterMessageHeader &) override {
    return std::nullopt;
  }

  // --- BookOrdersStation
  std::string Branch() override { return "DSK"; }
  bool IsHouseDeskBranch() override { return true; }
  int32_t Today() override { return 20000000 + m_orders.GetTradeDate(); }
  bool IsHalted(const std::string &) override { return false; }
  void FilterBlotter(const std::string &, const std::string &, const std::string &) override {}
  void ClearBlotterFilters() override {}
  void ShowOrderDetails(DotOrder &) override {}
  void TakeBlotterSelection() override {}

  // --- BookOrderActions
  void Fill(BookOrder &) override {}
  void Bust(BookOrder &) override {}
  void YouAreOut(const std::vector<BookOrder *> &) override {}
  void TooLateToCancel(const std::vector<BookOrder *> &) override {}
  void Reject(const std::vector<BookOrder *> &) override {}
  void AutoFill(const std::vector<BookOrder *> &) override {}
  void AutoBust(const std::vector<BookOrder *> &) override {}
  void ForwardToMarket(const std::vector<BookOrder *> &) override {}
  void FreeformOut() override {}
  void RelatedOrders(BookOrder &) override {}

private:
  // Every message shares the one header, so they all carry the same time, 9:31.
  void Apply(const std::string &text) { m_model.OnBookData(text, &m_header); }

  // Members are built in this order and destroyed in reverse: the order collection needs its host,
  // and the model needs the collection and the controller. The views refer to orders of the
  // collection, so they are declared after it and go first.
  StandInBookOrderHost m_host;
  DotOrderCollectionImpl m_orders{m_host};
  QelBookController m_controller{*this};
  BookOrdersModel m_model{m_orders, m_controller, *this};
  std::map<DotOrder *, std::unique_ptr<DeskBookOrderView>> m_views;
  dov::RouterMessageHeader m_header;
};

// Built on the first call and kept until the program ends, so a window opened again finds the same
// book, not a refilled one.
StandInBook &BookStandIn() {
  static StandInBook book;
  return book;
}

} // namespace

std::vector<Entry> BookOrdersEntries() {
  return {
      {"book-orders", CBookOrders::kIdd, "CBookOrders",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInBook &book = BookStandIn();
         // The book is passed twice, by reference as the station and by pointer as the menu's
         // actions.
         return new CBookOrders(s, book.Model(), book, &book);
       }},
  };
}

} // namespace qel::gallery
