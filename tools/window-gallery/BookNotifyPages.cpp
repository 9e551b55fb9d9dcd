/*
 * Builds a working request list window from fixed orders and request texts, with one desk object
 * playing the order store, the station and the window host. BookNotifyPage inherits the desk, the
 * controller and the list from a base that is built before the window, then fills them in its
 * constructor. Each row goes the same way: a request text is composed, the controller stores it
 * against an order, and the stored request is handed to the window with the text of the request it
 * replaces, if there is one. The window and the rows point at orders held by the desk, so the desk
 * has to outlive them.
 */
#include "tools/window-gallery/BookNotifyPages.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/BookNotify.h"

namespace qel::gallery {

namespace {

// A customer's book order as the page shows it; nothing on it changes.
class StandInBookNotifyOrder final : public BookOrderView {
public:
  // The display texts are fixed here and do not follow the accessors below: Price returns 0 while
  // the price shown comes from priceText. A sell at "61.25" therefore carries "Sell" and "SL" as
  // its two side texts, with its price held only as text.
  StandInBookNotifyOrder(std::string name, int32_t quantity, std::string priceText, std::string symbol, bool buy)
      : m_name(std::move(name)), m_quantity(quantity), m_buy(buy) {
    m_texts.sideDisplay = buy ? "Buy" : "Sell";
    m_texts.sideText = buy ? "BUY" : "SL";
    m_texts.symbolText = symbol;
    m_texts.symbol = symbol;
    m_texts.displaySymbol = symbol;
    m_texts.priceText = std::move(priceText);
    m_texts.account = "DEMO1";
    m_texts.timeHhmmss = 93512;
    m_texts.fromDovFix = true;
  }
  const BookNotifyOrderTexts &Texts() const { return m_texts; }
  // Not owned. It points at another order of the same desk and is filled in by the page once both
  // orders exist, because the constructor cannot know its siblings.
  BookOrderView *replaced = nullptr;

  std::string Name() override { return m_name; }
  std::string Branch() override { return "NYC"; }
  int32_t Sequence() override { return 12; }
  std::string Route() override { return "BOOK"; }
  int32_t Capacity() override { return 0; }
  bool IsStock() override { return true; }
  bool IsBuy() override { return m_buy; }
  double Price() override { return 0; }
  double Markup() override { return -1; }
  std::string Trader() override { return "DEMO"; }
  int32_t OrderDate() override { return 20261217; }
  bool HasCustomerExtraR() override { return false; }
  // The quantities have to agree with one another: nothing is executed or pending, so the leaves
  // and chain quantities equal the order's own. The order for 1000 reports 1000 left and 0
  // executed.
  int32_t Quantity() override { return m_quantity; }
  int32_t ExecutedQuantity() override { return 0; }
  int32_t ChainQuantity() override { return m_quantity; }
  int32_t ChainExecutedQuantity() override { return 0; }
  int32_t LeavesQuantity() override { return m_quantity; }
  int32_t PendingCancelQuantity() override { return 0; }
  double AveragePrice() override { return 0; }
  int32_t ExecutionCount() override { return 0; }
  std::string CustomerExtra() override { return {}; }
  std::string CancelRequestName() override { return {}; }
  BookOrderView *ReplacedOrder() override { return replaced; }
  BookOrderView *ReplacingOrder() override { return nullptr; }
  BookOrderView *Replacement() override { return nullptr; }
  BookOrderView *LinkedBookOrder() override { return nullptr; }

private:
  std::string m_name;
  int32_t m_quantity;
  bool m_buy;
  BookNotifyOrderTexts m_texts;
};

// The desk behind the page: nothing it is asked to send leaves the page.
class StandInBookNotifyDesk final : public BookNotifyOrders,
                                    public BookNotifyStation,
                                    public BookStation,
                                    public BookNotifyWindowHost {
public:
  // Compares names in insertion order and returns the first match, or null for an unknown name.
  // The pointer refers to the list's own element and is not to be deleted.
  BookOrderView *FindOrder(const std::string &name) override {
    for (StandInBookNotifyOrder &order : orders)
      if (order.Name() == name)
        return &order;
    return nullptr;
  }
  BookNotifyOrderTexts TextsOf(BookOrderView &order) override {
    // The cast is unchecked, so it holds only for views that came from this desk's orders; any
    // other kind of BookOrderView here would be undefined behaviour.
    return static_cast<StandInBookNotifyOrder &>(order).Texts();
  }
  BookOrderView *CrossPartner(BookOrderView &) override { return nullptr; }
  void SetCapacity(BookOrderView &, int32_t) override {}
  void SetMarkup(BookOrderView &, double) override {}
  std::vector<BookOrderView *> OrderGroup(const std::string &) override { return {}; }
  void CancelOrder(BookOrderView &) override {}
  bool AutoCancelRelatedOnCancel() override { return false; }
  bool AutoCancelRelatedOnChange() override { return false; }
  void StorePutOut(const std::string &, const std::string &) override {}
  int RejectRequest(BookOrderView &, const std::string &, const std::string &, const std::string &,
                    const std::string &) override {
    return 0;
  }
  std::string Trader() override { return "DEMO"; }
  std::string ClaimerKey() override { return "DEMO_NYC"; }
  std::string NowText() override { return "20261217-09:35:12"; }
  void ShowError(const std::string &, const std::string &) override {}
  void ShowBookMessage(const std::string &) override {}
  ActPutOutContext PutOutContext() override { return {}; }
  std::string StationBranch() override { return "NYC"; }
  std::string StationId() override { return "DEMO"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return "HOUSE"; }
  std::optional<long long> PositionQuantity(const std::string &, BookOrderView &) override { return std::nullopt; }
  int SendDeskCrossOrder(const RouterBookAnswer &) override { return 0; }
  int SendBookAnswer(const RouterBookAnswer &) override { return 0; }
  int SendBookConfirmation(const RouterBookAnswer &) override { return 0; }
  int SendBookClaim(const RouterBookClaim &) override { return 0; }
  void LoadStreetOrder(BookOrderView &) override {}
  // Answers with the first order whatever record is asked for, so the list must not be empty when
  // this is called; the page adds its orders in its constructor.
  BookOrderView &ViewOf(BookOrder &) override { return orders.front(); }
  std::optional<std::string> AskText(const std::string &, const std::string &, const std::string &initial, int,
                                     double) override {
    // Acts as if the user had accepted the offered text unchanged.
    return initial;
  }
  void OpenCrossOrder(BookOrderView &, BookOrderView *) override {}
  void LoadOrderIntoOrderBar(BookOrderView &) override {}
  void OpenOptionPointNClick(BookOrderView &) override {}
  void FocusOrderBar() override {}
  void ResetOrderBar() override {}

  // A list rather than a vector, because elements must keep their addresses: the page, the
  // replaced links and the rows hold references and pointers to orders, which a growing vector
  // would leave dangling.
  std::list<StandInBookNotifyOrder> orders;
};

// The desk lives as long as its window.
struct BookNotifyPageDesk {
  // Declaration order matters: the controller takes the desk, and the list takes both, so each has
  // to be built after what it refers to. Destruction runs the other way round.
  StandInBookNotifyDesk desk;
  QelBookController controller{desk};
  BookNotifyList list{controller, desk, desk};
};

// Field 41, the id of the earlier order, is written only when orig is not empty. The new order for
// 1000 passes "" and ends after its price; the change to 700 passes "a15-NYC-12" and gets a 41
// field. Pass "" rather than null, since orig is dereferenced.
std::string BookNotifyPageRequest(const char *type, const char *clOrdId, const char *quantity, const char *price,
                                  const char *orig) {
  std::string text = std::string("<DOVFIX 35=\"") + type + "\" 11=\"" + clOrdId + "\" 55=\"IBM\" 54=\"1\" 38=\"" +
                     quantity + "\" 40=\"2\" 44=\"" + price + "\"";
  if (*orig)
    text += std::string(" 41=\"") + orig + "\"";
  return text + " />";
}

// The desk base stands before CBookNotify because bases are built in that order: list and desk
// must already exist when they are passed to the window's constructor, and they are destroyed
// after it.
class BookNotifyPage final : private BookNotifyPageDesk, public CBookNotify {
public:
  explicit BookNotifyPage(plat::WindowServices &services) : CBookNotify(services, list, desk) {
    std::list<StandInBookNotifyOrder> &orders = desk.orders;
    orders.emplace_back("a15-NYC-12", 1000, "25.50", "IBM", true);
    orders.emplace_back("a15-NYC-14", 500, "61.25", "MSFT", false);
    orders.emplace_back("a15-NYC-15", 500, "61.30", "MSFT", false);
    orders.emplace_back("a15-NYC-16", 700, "25.50", "IBM", true);
    // The references are taken by position, so they must follow the order of the emplace_back
    // calls above; moving one of those lines would swap the roles of the orders.
    auto at = orders.begin();
    StandInBookNotifyOrder &newOrder = *at++;
    StandInBookNotifyOrder &original = *at++;
    StandInBookNotifyOrder &priceChange = *at++;
    StandInBookNotifyOrder &quantityChange = *at++;
    priceChange.replaced = &original;
    quantityChange.replaced = &newOrder;
    Add(newOrder, BookNotifyPageRequest("D", "a15-NYC-12", "1000", "25.5", ""), nullptr, "09:30:02");
    Add(original, BookNotifyPageRequest("D", "a15-NYC-14", "500", "61.25", ""), nullptr, "09:31:40");
    // The cancel has an id of its own, a15-NYC-13, but no order of its own: its row hangs on the
    // order being cancelled, which thus has two requests.
    Add(original, BookNotifyPageRequest("F", "a15-NYC-13", "500", "61.25", "a15-NYC-14"), nullptr, "09:33:05");
    // Must come after the rows of the original order, because Add looks up the replaced order's
    // request among those already stored. Here the price goes from 61.25 to 61.30 with the
    // quantity kept at 500.
    Add(priceChange, BookNotifyPageRequest("G", "a15-NYC-15", "500", "61.3", "a15-NYC-14"), &original, "09:34:10");
    Add(quantityChange, BookNotifyPageRequest("G", "a15-NYC-16", "700", "25.5", "a15-NYC-12"), &newOrder, "09:35:12");
  }

private:
  // Stores the request first and gives the window the stored record. When replaced is null, or has
  // no stored request, the window gets an empty text for the earlier request.
  void Add(StandInBookNotifyOrder &order, const std::string &text, StandInBookNotifyOrder *replaced,
           const std::string &time) {
    const BookRequest *request = controller.StoreRequest(order, text, order.Name(), "BOOKRTR");
    const BookRequest *replacedRequest = replaced ? controller.FindRequest(replaced) : nullptr;
    AddItem(&order, request, replaced, replacedRequest ? replacedRequest->text : std::string(), time);
  }
};

} // namespace

std::vector<Entry> BookNotifyEntries() {
  return {
      {"book-notify", CBookNotify::kIdd, "CBookNotify",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new BookNotifyPage(s); }},
  };
}

} // namespace qel::gallery
