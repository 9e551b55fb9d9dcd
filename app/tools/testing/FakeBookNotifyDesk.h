/*
 * Keeps orders in memory and records each outgoing call, so a test sets plain members, runs the
 * code and then reads the same members back. Add() creates an order and enters it in the map that
 * FindOrder and CrossPartner search. Answers, claims, confirmations and cross orders all pass
 * through Written() to Send(), which stores the message and hands out the next prepared result.
 * Request texts for the other direction come from BookNotifyRequest, which shares the key form of
 * K() with Add(), so a request can name an order already added.
 */
#pragma once
// Tests: the desk book's orders and station as the request list and its
// window reach them, recording what they are asked to send, cancel, store
// and show. The controller's station is the same object, so a principal
// acceptance's offsetting order is recorded with the rest.
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/deskbook/BookNotifyList.h"
#include "libdov/dialect/DovFix.h"

namespace qel::testing_deskbook {

// Parses the message anew on each call and returns one field as text, so tests compare single
// fields instead of whole messages.
inline std::string BookNotifyField(const std::string &text, int tag) {
  dov::CDovFix message;
  message.Parse(text, false);
  return message.GetFieldText(tag);
}

// Answers most questions straight from fields a test may set; trader, date, execution count and
// three of the links are fixed.
struct BookNotifyFakeOrder : BookOrderView {
  std::string name, branch = "ABC", route = "BOOK1", extra, cancelName;
  // The numbers are independent of each other. Setting executed to 40 leaves chainExecuted at 0
  // and leaves at 100, so a test must set all that its case needs.
  int32_t capacity = 0, quantity = 100, executed = 0, chainQuantity = 100, chainExecuted = 0, leaves = 100,
          pendingCancel = 0, sequence = 42;
  bool stock = true, extraR = false;
  double price = 25.5, markup = -1, average = 0;
  // Borrowed, not owned: the order it points to must outlive this one.
  BookOrderView *replaced = nullptr;
  BookNotifyOrderTexts texts;

  std::string Name() override { return name; }
  std::string Branch() override { return branch; }
  int32_t Sequence() override { return sequence; }
  std::string Route() override { return route; }
  int32_t Capacity() override { return capacity; }
  bool IsStock() override { return stock; }
  // The side comes from the text alone, so a test that changes sideText also changes this answer;
  // an empty text is no buy.
  bool IsBuy() override { return texts.sideText.starts_with("B"); }
  double Price() override { return price; }
  double Markup() override { return markup; }
  std::string Trader() override { return "JOE"; }
  int32_t OrderDate() override { return 20261217; }
  bool HasCustomerExtraR() override { return extraR; }
  int32_t Quantity() override { return quantity; }
  int32_t ExecutedQuantity() override { return executed; }
  int32_t ChainQuantity() override { return chainQuantity; }
  int32_t ChainExecutedQuantity() override { return chainExecuted; }
  int32_t LeavesQuantity() override { return leaves; }
  int32_t PendingCancelQuantity() override { return pendingCancel; }
  double AveragePrice() override { return average; }
  int32_t ExecutionCount() override { return 0; }
  std::string CustomerExtra() override { return extra; }
  std::string CancelRequestName() override { return cancelName; }
  BookOrderView *ReplacedOrder() override { return replaced; }
  BookOrderView *ReplacingOrder() override { return nullptr; }
  BookOrderView *Replacement() override { return nullptr; }
  BookOrderView *LinkedBookOrder() override { return nullptr; }
};

// One message in the form handed to the router. The admin flag is set only for the desk's cross
// order.
struct BookNotifySent {
  bool admin = false;
  std::string destination;
  char type = 0;
  std::string text;
};

// Names in the order-key form the formatter insists on.
inline std::string K(const std::string &name) { return "a15-" + name + "-1"; }

struct BookNotifyFakeDesk : BookNotifyOrders, BookNotifyStation, BookStation {
  // A stock buy order of 100 at 25.50, named K(name), from the order
  // dialect, known to FindOrder.
  BookNotifyFakeOrder &Add(const std::string &name) {
    // A list never moves its elements, so the map's pointers and the references given out stay
    // good as more orders are added.
    owned.emplace_back();
    BookNotifyFakeOrder &order = owned.back();
    order.name = K(name);
    order.texts = {.sideDisplay = "Buy",
                   .sideText = "BUY",
                   .symbolText = "IBM",
                   .symbol = "IBM",
                   .displaySymbol = "IBM",
                   .priceText = "25.50",
                   .account = "ACC1",
                   .timeHhmmss = 93512,
                   .fromDovFix = true};
    // The map is keyed by the name at this moment. A second order of the same name replaces the
    // first here, though both stay in owned; a name changed later is not found under its new form.
    orders[order.name] = &order;
    return order;
  }

  std::list<BookNotifyFakeOrder> owned;
  std::map<std::string, BookNotifyFakeOrder *> orders;
  std::map<std::string, std::vector<BookOrderView *>> groups;
  std::vector<BookNotifySent> sent;
  std::vector<int> results; // one per send; 1 once they run out
  std::vector<std::string> errors, bookMessages, cancelled, rejects;
  std::map<std::string, std::string> putOuts;
  bool autoCancelOnCancel = false, autoCancelOnChange = false;
  int rejectResult = 1;

  // BookNotifyOrders
  BookOrderView *FindOrder(const std::string &name) override {
    // Uses find and not the index operator, so asking for an unknown name gives null and adds no
    // empty entry.
    const auto found = orders.find(name);
    return found == orders.end() ? nullptr : found->second;
  }
  BookNotifyOrderTexts TextsOf(BookOrderView &order) override {
    // The cast holds only because the orders passed in are the fake's own kind; another
    // BookOrderView must not reach this object.
    return static_cast<BookNotifyFakeOrder &>(order).texts;
  }
  BookOrderView *CrossPartner(BookOrderView &order) override {
    // Goes through the orders by name and returns the first other one that is a cross side with
    // the same cross key. The asking order's own crossSide is not looked at.
    for (auto &[name, other] : orders)
      if (other != &order && other->texts.crossSide &&
          other->texts.crossKey == static_cast<BookNotifyFakeOrder &>(order).texts.crossKey)
        return other;
    return nullptr;
  }
  void SetCapacity(BookOrderView &order, int32_t c) override { static_cast<BookNotifyFakeOrder &>(order).capacity = c; }
  void SetMarkup(BookOrderView &order, double m) override { static_cast<BookNotifyFakeOrder &>(order).markup = m; }
  // An unknown name gives an empty group; the caller gets a copy of the list.
  std::vector<BookOrderView *> OrderGroup(const std::string &name) override { return groups[name]; }
  void CancelOrder(BookOrderView &order) override { cancelled.push_back(order.Name()); }
  bool AutoCancelRelatedOnCancel() override { return autoCancelOnCancel; }
  bool AutoCancelRelatedOnChange() override { return autoCancelOnChange; }
  // A later element for the same name replaces the earlier one, so only the last is seen.
  void StorePutOut(const std::string &name, const std::string &element) override { putOuts[name] = element; }
  int RejectRequest(BookOrderView &order, const std::string &claimer, const std::string &reason,
                    const std::string &text, const std::string &orderName) override {
    // The parts are joined with "|", and field 11 stands in for the whole request text, so a test
    // can compare one short line.
    rejects.push_back(order.Name() + "|" + claimer + "|" + reason + "|" + BookNotifyField(text, 11) + "|" + orderName);
    return rejectResult;
  }

  // Both stations
  std::string Trader() override { return "JOE"; }
  std::string ClaimerKey() override { return "JOE_DSK"; }
  std::string NowText() override { return "20261217-09:30:00"; }
  // The message is recorded before the result is chosen, so a failed send is recorded too. With
  // results of 0 and 1, the first call returns 0 and the second 1, and later calls return 1.
  int Send(bool admin, const std::string &destination, char type, const std::string &text) {
    sent.push_back({admin, destination, type, text});
    if (results.empty())
      return 1;
    const int result = results.front();
    results.erase(results.begin());
    return result;
  }
  // Each message as the outbox would write it; none leaves when it cannot be written.
  int Written(bool flag, const std::optional<qel::RouterWireMessage> &m) {
    // An absent message returns the refusal code, adds nothing to sent and uses up none of the
    // prepared results.
    return m ? Send(flag, m->destination, m->kind, m->text) : qel::kDeskBookRefused;
  }
  int SendBookAnswer(const RouterBookAnswer &a) override { return Written(false, BookAnswerMessage(a)); }
  int SendBookClaim(const RouterBookClaim &c) override { return Written(false, BookClaimMessage(c)); }
  void ShowError(const std::string &caption, const std::string &text) override {
    errors.push_back(caption + ": " + text);
  }
  void ShowBookMessage(const std::string &text) override { bookMessages.push_back(text); }
  // The date agrees with NowText() and the orders' date, so texts built from any of them match.
  ActPutOutContext PutOutContext() override { return {"JOE", "7", 2026, 12, 17, nullptr}; }

  // BookStation (the controller's principal cross)
  std::string StationBranch() override { return "DSK"; }
  std::string StationId() override { return "7"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  // Never knows a position, so callers take their path for an unknown quantity.
  std::optional<long long> PositionQuantity(const std::string &, BookOrderView &) override { return std::nullopt; }
  // Differs from the confirmation below only in the admin flag, which is how a test tells the two
  // apart in sent.
  int SendDeskCrossOrder(const RouterBookAnswer &a) override { return Written(true, BookAnswerMessage(a)); }
  int SendBookConfirmation(const RouterBookAnswer &a) override { return Written(false, BookAnswerMessage(a)); }
  void LoadStreetOrder(BookOrderView &) override {}
};

// A request of the given kind; orig only for a cancel or change.
inline std::string BookNotifyRequest(const std::string &type, const std::string &clOrdId,
                                     const std::string &quantity = "100", const std::string &orig = "",
                                     const std::string &extra = "") {
  // Side, order type and price are fixed, a limit buy at 25.5, which matches the price and side of
  // an order from Add().
  std::string text = "<DOVFIX 35=\"" + type + "\" 11=\"" + K(clOrdId) + "\" 55=\"IBM\" 54=\"1\" 38=\"" + quantity +
                     "\" 40=\"2\" 44=\"25.5\"";
  // Field 41 is left out altogether when there is no original order, not sent empty; the same goes
  // for the extra text in field 11000.
  if (!orig.empty())
    text += " 41=\"" + K(orig) + "\"";
  if (!extra.empty())
    text += " 11000=\"" + extra + "\"";
  return text + " />";
}

} // namespace qel::testing_deskbook
