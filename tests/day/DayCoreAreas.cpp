// The runner's own areas: "station" (the document's life, the trader's
// orders and commands, and the ledger of orders, positions, notices and
// messages taken) and "router" (the router's side of the day and its
// faults).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/RouterIntake.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/testing/FakeBaskets.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NumberReaders.h"
#include "tests/day/DayCredit.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayStation.h"

namespace day {
namespace {

// A number word of the script; nullopt (and why) when it is none.
std::optional<int64_t> WholeWord(const DayLine &line, const std::string &key, std::string &error) {
  // An absent key and an unreadable value both leave a reason in error, and a successful read
  // leaves error alone. Callers can therefore share one string over several reads and return it at
  // the first empty result.
  const std::optional<std::string> text = line.Get(key);
  if (!text) {
    error = "'" + key + "=' is missing";
    return std::nullopt;
  }
  // Both bounds lie inside int32_t, so callers can cast the result down to int32_t for order
  // numbers and quantities without losing digits. Negative values pass, which a short position's
  // net= needs.
  const auto read = dov::ReadInt64InRange(*text, key, -1'000'000'000, 1'000'000'000);
  if (!read) {
    error = "'" + key + "=" + *text + "' is no whole number";
    return std::nullopt;
  }
  return read.value();
}

// Same contract as WholeWord, with the text read by dov::ReadPrice. The result is a double, so
// compare it with a tolerance or print it through Fixed.
std::optional<double> PriceWord(const DayLine &line, const std::string &key, std::string &error) {
  const std::optional<std::string> text = line.Get(key);
  if (!text) {
    error = "'" + key + "=' is missing";
    return std::nullopt;
  }
  const auto read = dov::ReadPrice(*text, key);
  if (!read) {
    error = "'" + key + "=" + *text + "' is no price";
    return std::nullopt;
  }
  return read.value();
}

// Gives prices one fixed form for messages: 12.5 becomes "12.5000". snprintf cuts off at the
// buffer's size and still ends the text with a zero.
std::string Fixed(double value) {
  char text[32];
  snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// One field of a check: empty when it agrees.
std::string Compare(const std::string &what, const std::string &want, const std::string &have) {
  // The comparison is by exact text. A word passed straight from the script must be written as
  // std::to_string writes it: filled=100 agrees with 100, filled=0100 does not. A difference reads
  // like "filled 50 (ledger 100)".
  return want == have ? std::string() : what + " " + have + " (ledger " + want + ")";
}

// Agreeing fields arrive as empty strings and are skipped, so the result is empty exactly when no
// field differs, which is what Check reports as success. {"", "a", "b"} gives "a; b".
std::string Join(const std::vector<std::string> &parts) {
  std::string out;
  for (const std::string &part : parts) {
    if (part.empty())
      continue;
    out += (out.empty() ? "" : "; ") + part;
  }
  return out;
}

// The final status word of an order, from the station's own fields.
std::string StatusWord(qel::DotOrder &order) {
  // The order of the tests decides the word. This flag comes first, so it wins over any quantities
  // the order holds.
  if (order.GetFlagC())
    return "rejected";
  // The test for more than zero keeps an order of quantity 0 with no executions from counting as
  // filled.
  if (order.GetExecutedQuantity() > 0 && order.GetExecutedQuantity() >= order.GetQuantity())
    return "filled";
  // Executions and cancels together must use up the order. Of 100, 40 executed and 60 cancelled is
  // "cancelled"; 40 executed and 30 cancelled falls through to "partial"; none executed and 30
  // cancelled is "open".
  if (order.GetCancelledQuantity() > 0 &&
      order.GetExecutedQuantity() + order.GetCancelledQuantity() >= order.GetQuantity())
    return "cancelled";
  return order.GetExecutedQuantity() > 0 ? "partial" : "open";
}

// Events that send something follow one pattern: note RouterOrders(), act on the document, run the
// loop until the count has grown, then raise OrdersSent(). The dialogs the document would show are
// scripted members, filled in before the call that reads them.
class StationArea : public DayArea {
public:
  explicit StationArea(DayStation &station) : m_station(station) {}
  std::string Name() const override { return "station"; }

  // The verbs handled before the document test work while the station is down; those after it may
  // use Document() without testing for null. A new verb must go on the right side of that test.
  std::string Run(const DayLine &event, DayWorld &) override {
    if (event.verb == "start")
      return m_station.StartStation();
    if (event.verb == "end") {
      m_station.EndStation();
      return {};
    }
    // A restart is an end and a start at the same script time, and its result is that of the start
    // alone.
    if (event.verb == "restart") {
      m_station.EndStation();
      return m_station.StartStation();
    }
    // Handled before the document test, so a script can set prices before the station starts or
    // while it is down.
    if (event.verb == "quote")
      return Quote(event);
    if (!m_station.Document())
      return "the station is down";
    if (event.verb == "customer") {
      // The trader adds an account to the customer lists.
      if (event.words.empty())
        return "a customer event names the account";
      m_station.Document()->AddCustomerToLists(event.words[0], false);
      return {};
    }
    if (event.verb == "send")
      return Send(event);
    if (event.verb == "basket")
      return Basket(event);
    // These three share one path because each acts on an order the station already has and is done
    // when the routers have received one more order message.
    if (event.verb == "cancel" || event.verb == "change" || event.verb == "details")
      return Command(event);
    if (event.verb == "wait")
      return Wait(event);
    return "unknown station event '" + event.verb + "'";
  }

  // Serves ledger lines and "expect" events alike. Without a document the check fails whatever the
  // line says, so the station must be up when its ledger is checked.
  std::string Check(const DayLine &expected, DayWorld &) override {
    if (!m_station.Document())
      return "the station is down";
    if (expected.verb == "order")
      return CheckOrder(expected);
    if (expected.verb == "position")
      return CheckPosition(expected);
    if (expected.verb == "notice")
      return CheckNotice(expected);
    if (expected.verb == "messages") {
      std::string error;
      const auto taken = WholeWord(expected, "taken", error);
      if (!taken)
        return error;
      // The expected number is read and printed again before the comparison, so its spelling in
      // the script does not matter here.
      return Compare("messages taken", std::to_string(*taken), std::to_string(m_station.MessagesTaken()));
    }
    if (expected.verb == "sent") {
      std::string error;
      const auto orders = WholeWord(expected, "orders", error);
      if (!orders)
        return error;
      // Compares the count kept by Send, Basket and Command. The router area's "received" line
      // counts the arrivals themselves, so the two lines check each other.
      return Compare("order messages sent", std::to_string(*orders), std::to_string(m_station.OrdersSent()));
    }
    return "unknown station ledger line '" + expected.verb + "'";
  }

  std::vector<std::string> Secrets() const override { return {m_station.Identity().password}; }

  // The basket windows and the order entry dialogs of the trader's screen.
  void AfterStationStart(DayWorld &) override {
    // The document is given addresses of this area's members, so the area must outlive the
    // document's use of them. Each start brings a new document, which has to be wired again before
    // Basket or a change can work.
    m_station.Document()->Side().SetOrderEntryDialogs(&m_entryDialogs);
    m_station.Document()->Baskets().SetPorts({&m_basketDialogs, &m_basketBook});
  }

  // Every router message applied once: none twice in a run (whatever the
  // drops, switches and replays), and the station's last run, which rebuilt
  // the day from its journal and the router, took every message of every day
  // the routers served.
  std::vector<std::string> EndOfDay(DayWorld &) override {
    // Starts from the faults the station itself recorded, then adds the router messages missing
    // from the last run.
    std::vector<std::string> faults = m_station.TakeApplyFaults();
    // Either router's books will do, because the two share the day. The primary is taken when it
    // is up, otherwise the backup.
    const qel::tools::TestRouter *router = m_station.Router(false) ? m_station.Router(false) : m_station.Router(true);
    if (!router || !m_station.Document())
      return faults;
    // The applied set covers the current run alone. With no router or no document there is nothing
    // to compare, and just the recorded faults are returned.
    const auto &applied = m_station.AppliedThisRun();
    for (const auto &[day, book] : router->Books().days) {
      // Rebuilds the key under which an applied message is recorded: the day without its century,
      // the queue and the message's place in the book, counted from 1. Day 20300102 and queue Q1
      // give "300102 Q1-1" for the first message.
      const std::string prefix = day.substr(2, 6) + " " + m_station.Identity().queue + "-";
      for (size_t n = 1; n <= book.size(); ++n)
        if (applied.count(prefix + std::to_string(n)) == 0)
          faults.push_back("router message " + std::to_string(n) + " of " + day + " never applied");
    }
    return faults;
  }

private:
  // A quote on the station's feed, which the send path prices with: bid,
  // ask and (when given) last.
  std::string Quote(const DayLine &event) {
    if (event.words.empty())
      return "a quote names its symbol";
    std::string error;
    const auto bid = PriceWord(event, "bid", error);
    // The ask is read only after a good bid, so error holds the first fault and not a later one.
    const auto ask = bid ? PriceWord(event, "ask", error) : std::nullopt;
    if (!bid || !ask)
      return error;
    std::optional<double> last;
    // A missing last= is fine and leaves the value empty, but one that is present and unreadable
    // fails the event.
    if (event.Get("last") && !(last = PriceWord(event, "last", error)))
      return error;
    return m_station.Quote(event.words[0], event.Get("kind").value_or("stock"), *bid, *ask, last);
  }

  // Turns the event into a NewOrderRequest, sends it through the document as the trader would,
  // waits until a router has received it and, if the script gives a number, checks the number it
  // was booked under. Quantity is required for every kind; most other words have defaults.
  std::string Send(const DayLine &event) {
    std::string error;
    const auto quantity = WholeWord(event, "qty", error);
    if (!quantity)
      return error;
    const std::string kind = event.Get("kind").value_or("stock");
    qel::NewOrderRequest request;
    request.SetSideText(event.Get("side").value_or("BUY"));
    request.SetQuantity(static_cast<int32_t>(*quantity));
    request.SetSymbol(event.Get("symbol").value_or(""));
    request.SetPriceText(event.Get("price").value_or("").c_str());
    request.SetCustomer(event.Get("account").value_or(m_station.Identity().account));
    request.SetTimeInForce(event.Get("tif").value_or("DAY"));
    request.SetStation(m_station.Identity().station);
    request.SetBranch(m_station.Identity().branch);
    const std::string route = event.Get("route").value_or("NYSE");
    if (kind == "list") {
      // A list order goes by the list's name, "L1" unless list= says otherwise.
      request.SetOrderTextField16(event.Get("list").value_or("L1"));
    } else if (kind == "option") {
      // expiry=YYYYMMDD strike= right=call|put
      const std::string expiry = event.Get("expiry").value_or("");
      // strike= is required for an option. If both expiry= and strike= are bad, the expiry is the
      // one reported.
      const auto strike = PriceWord(event, "strike", error);
      if (expiry.size() != 8 || !strike)
        return expiry.size() != 8 ? "an option order gives expiry=YYYYMMDD" : error;
      // The arguments run day, month, year, the reverse of the script's order: 20300119 is passed
      // as 19, 1, 2030.
      request.SetMaturity(std::stoi(expiry.substr(6, 2)), std::stoi(expiry.substr(4, 2)),
                          std::stoi(expiry.substr(0, 4)));
      request.SetStrike(*strike);
      // Calls are the default; only the word "put" makes a put.
      if (event.Get("right").value_or("call") == "put")
        request.SetPut(1);
      else
        request.SetCall(1);
    } else if (kind != "stock" && kind != "fx") {
      // Stock and fx orders need nothing beyond the common fields, so they pass through this chain
      // unchanged and every other kind stops here.
      return "order kind '" + kind + "' is not in the day yet";
    }
    // The credit area notes which form the credit step takes for it.
    if (DayCredit *credit = m_station.Credit())
      credit->OrderSending(event.Get("order").value_or(event.Get("label").value_or("")), m_station);
    // Must be read before the send. Taken afterwards, it could already include this order, and the
    // wait below would then run out for an order that had arrived.
    const size_t before = RouterOrders();
    const bool sent = m_station.Document()->SendNewOrder(
        &request, {.route = route, .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true});
    // refused=yes: the trader's order must stop in the send path.
    if (event.Get("refused").value_or("no") == "yes")
      return sent ? "the send path let through an order it must refuse" : std::string();
    // A refused=yes event has returned by now, so it neither raises the sent count nor waits for
    // the router.
    if (!sent)
      return "the send path refused the order; notices: " + LastNotices();
    ++m_station.OrdersSent();
    // The router books it under the number the script gives.
    if (!m_station.RunUntil([&] { return RouterOrders() > before; }, 10'000))
      return "the router never got the order";
    // Without order= the booked number is not checked.
    if (const auto number = event.Get("order")) {
      const qel::tools::TestRouter *router = ActiveRouter();
      // The order just sent is taken to be the last entry of the active router's orders, so this
      // check relies on events running one at a time. 0 stands for no router or no orders.
      const int32_t booked = router && !router->Orders().empty() ? router->Orders().rbegin()->first : 0;
      if (std::to_string(booked) != *number)
        return "the router booked the order as number " + std::to_string(booked);
    }
    return {};
  }

  // A basket of lines sent from the basket window: lines=SYMBOL:QTY,...
  // basis= (BID, ASK, LAST) id= route=. Each line is one order.
  std::string Basket(const DayLine &event) {
    // The basket window keeps each basket for the day.
    m_baskets.push_back(std::make_unique<qel::FakeBasketOfLines>());
    // The baskets are held by pointer, so this reference and the address put in the ticket stay
    // valid when m_baskets grows.
    qel::FakeBasketOfLines &basket = *m_baskets.back();
    basket.name = event.Get("id").value_or("AB");
    std::string lines = event.Get("lines").value_or("");
    size_t count = 0;
    // Takes one piece off the front each time round. "AAA:100,BBB:200" yields AAA with 100, then
    // BBB with 200. An empty piece between two commas has no colon and is refused.
    while (!lines.empty()) {
      const size_t comma = lines.find(',');
      const std::string line = lines.substr(0, comma);
      lines = comma == std::string::npos ? "" : lines.substr(comma + 1);
      const size_t colon = line.find(':');
      // There are two layers here: the outer optional is empty when the colon is missing, and the
      // inner result is false when the number is bad or outside 1 to 1'000'000'000. The test below
      // has to look at the outer one first.
      const auto quantity = colon == std::string::npos
                                ? std::nullopt
                                : std::optional(dov::ReadInt32InRange(line.substr(colon + 1), "qty", 1, 1'000'000'000));
      if (!quantity || !*quantity)
        return "a basket line is SYMBOL:QUANTITY, not '" + line + "'";
      basket.Add(line.substr(0, colon), quantity->value());
      ++count;
    }
    // Reached when lines= is absent or empty. Without this the wait would be met at once, and the
    // event would pass with nothing sent.
    if (count == 0)
      return "a basket gives its lines";
    qel::BasketOrderTicket &ticket = m_basketDialogs.ticket;
    // The one ticket serves every basket event, so it is cleared first to keep an earlier basket's
    // values from carrying over.
    ticket = {};
    ticket.result = 1;
    ticket.basket = &basket;
    ticket.account = event.Get("account").value_or(m_station.Identity().account);
    ticket.side = event.Get("side").value_or("BUY");
    ticket.priceBasis = event.Get("basis").value_or("BID");
    ticket.destination = event.Get("route").value_or("INET");
    ticket.basketId = event.Get("id").value_or("AB");
    ticket.branch = m_station.Identity().branch;
    ticket.timeInForce = "DAY";
    const size_t before = RouterOrders();
    // OnBasketOrder takes no arguments: it gets the basket through the dialogs wired in
    // AfterStationStart, so the ticket must be complete before this call.
    m_station.Document()->OnBasketOrder();
    // One order message is expected for each basket line. With 5 already received and 2 lines, the
    // loop runs until there are 7.
    if (!m_station.RunUntil([&] { return RouterOrders() >= before + count; }, 10'000))
      return "the router got " + std::to_string(RouterOrders() - before) + " of the basket's " + std::to_string(count) +
             " orders; notices: " + LastNotices();
    m_station.OrdersSent() += static_cast<int>(count);
    return {};
  }

  // Cancels, changes or re-details an order the station already holds. The order is looked up by
  // number at each event, so no pointer to it is kept between events.
  std::string Command(const DayLine &event) {
    std::string error;
    const auto number = WholeWord(event, "order", error);
    if (!number)
      return error;
    qel::DotOrder *order = m_station.FindOrder(static_cast<int32_t>(*number));
    if (!order)
      return "the station has no order " + std::to_string(*number);
    const size_t before = RouterOrders();
    if (event.verb == "cancel") {
      m_station.Document()->CancelOrder(order, false);
    } else if (event.verb == "change") {
      const auto quantity = WholeWord(event, "qty", error);
      if (!quantity)
        return error;
      // ChangeOrder is given just the order; the new quantity comes from this scripted dialog
      // answer, which therefore has to be set first.
      m_station.Dialogs().changeQuantity = {{1}, std::to_string(*quantity)};
      m_station.Document()->ChangeOrder(order);
    } else {
      qel::ChangeOrderDetailsResult &details = m_station.Dialogs().details;
      // Cleared so that nothing from an earlier details event remains. Route, price and quantity
      // left out of the event keep the order's present values, while the time in force falls back
      // to DAY.
      details = {};
      details.result = 1;
      details.route = event.Get("route").value_or(order->GetRoute());
      details.priceText = event.Get("price").value_or(order->GetPriceText());
      details.timeInForce = event.Get("tif").value_or("DAY");
      details.quantityText = event.Get("qty").value_or(std::to_string(order->GetQuantity()));
      // What is still working: an order of 100 with 30 executed and 20 cancelled has 50 open.
      details.openQuantity = order->GetQuantity() - order->GetExecutedQuantity() - order->GetCancelledQuantity();
      details.executedQuantity = order->GetExecutedQuantity();
      m_station.Document()->ChangeOrderDetails(order);
    }
    // All three verbs must put a message on the routers that IsOrderMessage counts, cancels
    // included, or the event fails here.
    if (!m_station.RunUntil([&] { return RouterOrders() > before; }, 10'000))
      return "the router never got the " + event.verb + "; notices: " + LastNotices();
    ++m_station.OrdersSent();
    return {};
  }

  // Runs the loop until the order reaches the state (status=, filled=).
  std::string Wait(const DayLine &event) {
    std::string error;
    const auto number = WholeWord(event, "order", error);
    if (!number)
      return error;
    // Rewrites the event as an order ledger line so that CheckOrder can judge it: "wait order=3
    // filled=100" becomes "order 3 filled=100". An order not yet known is just a difference, so a
    // wait may begin before the order reaches the station. With order= alone, it waits until the
    // order exists.
    DayLine expected = event;
    expected.verb = "order";
    expected.words = {std::to_string(*number)};
    expected.named.erase("order");
    if (m_station.RunUntil([&] { return CheckOrder(expected).empty(); }, 120'000))
      return {};
    // What the station took from the router, for the reader.
    const auto &applied = m_station.AppliedThisRun();
    // CheckOrder runs once more so the message shows the state at the time-out.
    return CheckOrder(expected) + " (router messages applied in this run: " + std::to_string(applied.size()) +
           ", repeats dropped " + std::to_string(m_station.Document()->Router().Intake().GetRepeatCount()) + ")";
  }

  // Checks the fields the line names and no others, and gathers all differences so that one
  // failure shows the whole picture. A line with just the number checks that the order exists.
  std::string CheckOrder(const DayLine &expected) {
    if (expected.words.empty())
      return "an order line names the order's number";
    const bool nextDay = expected.Get("day").value_or("") == "next";
    // day=next is passed to the lookup, so an order number can be asked for in the day after the
    // script's own.
    qel::DotOrder *order = m_station.FindOrder(std::atoi(expected.words[0].c_str()), nextDay);
    if (!order)
      return "the station has no order " + expected.words[0];
    std::vector<std::string> parts;
    if (const auto status = expected.Get("status"))
      parts.push_back(Compare("status", *status, StatusWord(*order)));
    if (const auto quantity = expected.Get("qty"))
      parts.push_back(Compare("quantity", *quantity, std::to_string(order->GetQuantity())));
    if (const auto filled = expected.Get("filled"))
      parts.push_back(Compare("filled", *filled, std::to_string(order->GetExecutedQuantity())));
    if (const auto cancelled = expected.Get("cancelled"))
      parts.push_back(Compare("cancelled", *cancelled, std::to_string(order->GetCancelledQuantity())));
    if (const auto average = expected.Get("avg")) {
      // The average is compared as a number, not as text, so avg=10.5 and avg=10.50 mean the same.
      const auto read = dov::ReadPrice(*average, "avg");
      if (!read)
        return "'avg=" + *average + "' is no price";
      if (std::fabs(read.value() - order->GetAveragePrice()) > 1e-6)
        parts.push_back(Compare("average price", Fixed(read.value()), Fixed(order->GetAveragePrice())));
    }
    return Join(parts);
  }

  std::string CheckPosition(const DayLine &expected) {
    if (expected.words.size() != 2)
      return "a position line names the account and the symbol";
    std::string error;
    // net= is required, since it is the one thing a position line checks.
    const auto net = WholeWord(expected, "net", error);
    if (!net)
      return error;
    // An account or symbol the station has no entry for counts as a net of 0, so net=0 also holds
    // for something never traded.
    qel::CustomerPosition *account = m_station.Document()->Positions().FindCustomer(expected.words[0].c_str());
    qel::CustomerPositionItem *item = account ? account->FindItem(expected.words[1]) : nullptr;
    const int64_t have = item ? item->GetTodayNetQuantity() : 0;
    return Compare("net position", std::to_string(*net), std::to_string(have));
  }

  // One notice containing the text is enough, whatever came before or after it. The match is on
  // part of the notice and is case-sensitive.
  std::string CheckNotice(const DayLine &expected) {
    if (expected.words.empty())
      return "a notice line gives the notice's text";
    for (const std::string &notice : m_station.Ports().frame.notices)
      if (notice.find(expected.words[0]) != std::string::npos)
        return {};
    return "no notice says \"" + expected.words[0] + "\"";
  }

  // The last notice and message box the station gave, for the reader.
  std::string LastNotices() {
    // Added to time-out and refusal messages, because the station gives its reasons on the screen
    // and not as a return value. Either list may still be empty, which shows as empty brackets.
    const auto &notices = m_station.Ports().frame.notices;
    const auto &boxes = m_station.Ports().notifier.boxes;
    return "[" + (notices.empty() ? std::string() : notices.back()) + "] box [" +
           (boxes.empty() ? std::string() : boxes.back().text) + "]";
  }

  // Tells the routers apart by the host the station's client is set to. Without a document or
  // client it takes the primary. The result can be null when that router is down, so callers must
  // test it.
  qel::tools::TestRouter *ActiveRouter() {
    qel::CFromServer *client = m_station.Document() ? m_station.Document()->Router().FromServer() : nullptr;
    const bool backup = client && client->GetHost() == "127.0.0.2";
    return m_station.Router(backup);
  }
  // Order messages the routers received (new orders and changes).
  size_t RouterOrders() {
    // Adds up both routers, so the count does not fall when the station switches from one to the
    // other. Waits use the growth since an earlier reading, not the total.
    size_t count = 0;
    for (bool backup : {false, true})
      for (const auto &message : m_station.ReceivedBy(backup))
        if (IsOrderMessage(message))
          ++count;
    return count;
  }

public:
  // Public and static so that RouterArea applies the same rule. Any destination outside this short
  // list counts as an order; a new kind of message that is no order must be added here, or it will
  // satisfy waits and upset the totals.
  static bool IsOrderMessage(const qel::tools::StationMessage &message) {
    static const std::set<std::string> kNotOrders = {"NOTICE", "QelID", "Problem"};
    return kNotOrders.count(message.destination) == 0;
  }

private:
  // Held by reference, so the station must outlive the area.
  DayStation &m_station;
  qel::ScriptedOrderEntryDialogs m_entryDialogs;
  qel::ScriptedBasketDialogs m_basketDialogs;
  qel::FakeBasketBook m_basketBook;
  // Kept until the area goes, because the document may still hold a basket's address after its
  // event is over.
  std::vector<std::unique_ptr<qel::FakeBasketOfLines>> m_baskets;
};

// Plays the router's side: starting and stopping the two routers, breaking the line, booking the
// desk's orders and reporting executions. Its checks look at what the routers received, not at the
// station's document.
class RouterArea : public DayArea {
public:
  explicit RouterArea(DayStation &station) : m_station(station) {}
  std::string Name() const override { return "router"; }

  std::string Run(const DayLine &event, DayWorld &) override {
    // Any word other than "backup" means the primary. Fills, busts and corrections, as well as
    // morning orders, pick their router themselves and ignore which=.
    const bool backup = event.Get("which").value_or("primary") == "backup";
    if (event.verb == "start") {
      m_station.StartRouters();
      return m_station.Router(false) ? std::string() : "the router did not start";
    }
    if (event.verb == "kill") {
      m_station.KillRouter(backup);
      return {};
    }
    if (event.verb == "restart")
      return m_station.RestartRouter(backup);
    if (event.verb == "line") {
      // A message of the router's own, not of an order: "text" with its
      // type (L: a local line of accounts or queues; X: an element).
      const std::string type = event.Get("type").value_or("L");
      if (event.words.empty() || type.size() != 1)
        return "a router line gives its text and a one-letter type";
      // Publish takes a single character, which is why the type must be exactly one letter.
      m_station.Publish(type[0], event.words[0]);
      return {};
    }
    if (event.verb == "grant") {
      // The trader's quote grant, as the router sends it after the logon.
      m_station.Publish('X', DayQuotes::QuoteAuthMessage(m_station.Identity().branch, m_station.Identity().trader));
      return {};
    }
    if (event.verb == "morning")
      return Morning(event);
    if (event.verb == "nextday") {
      // New York midnight and the given seconds past it; the events after
      // this one run in the new day.
      std::string error;
      const auto after = WholeWord(event, "after", error);
      if (!after)
        return error;
      // Milliseconds counted from midnight of the day now ending: after=60 gives 86'460'000, one
      // minute into the new day.
      m_station.AdvanceTo((24 * 3600 + *after) * 1000);
      return {};
    }
    if (event.verb == "wait")
      return m_station.RunUntil([&] { return m_station.IsLoggedOn(); }, 120'000) ? std::string()
                                                                                 : "the station did not log on again";
    if (event.verb == "fill" || event.verb == "bust" || event.verb == "correct")
      return Execution(event);
    // The verbs above work without the named router running; drop and cut act on a live one, so it
    // is fetched and tested here.
    qel::tools::TestRouter *router = m_station.Router(backup);
    if (!router)
      return "the " + std::string(backup ? "backup" : "primary") + " router is down";
    if (event.verb == "drop") {
      router->DropConnections();
      return {};
    }
    if (event.verb == "cut") {
      router->CutNextFrame();
      return {};
    }
    return "unknown router event '" + event.verb + "'";
  }

  // Needs no station document, so these lines can be checked while the station is down.
  std::string Check(const DayLine &expected, DayWorld &) override {
    if (expected.verb == "received") {
      std::string error;
      const auto orders = WholeWord(expected, "orders", error);
      if (!orders)
        return error;
      size_t count = 0;
      for (bool backup : {false, true})
        for (const auto &message : m_station.ReceivedBy(backup))
          if (StationArea::IsOrderMessage(message))
            ++count;
      return Compare("order messages received", std::to_string(*orders), std::to_string(count));
    }
    if (expected.verb == "notice") {
      // A notice the station filed with the router: "text".
      if (expected.words.empty())
        return "a notice line gives the notice's text";
      for (bool backup : {false, true})
        for (const auto &message : m_station.ReceivedBy(backup))
          if (message.destination == "NOTICE" && message.body.find(expected.words[0]) != std::string::npos)
            return {};
      return "the station filed no notice saying \"" + expected.words[0] + "\"";
    }
    return "unknown router ledger line '" + expected.verb + "'";
  }

  std::vector<std::string> Secrets() const override { return {m_station.Identity().password}; }

  // Every order message the station sent reached the routers once.
  std::vector<std::string> EndOfDay(DayWorld &) override {
    std::vector<std::string> faults;
    // The count is kept over both routers together, so a message sent to the primary and again to
    // the backup after a switch shows up as 2. Messages count as the same when destination, type
    // and body all match.
    std::map<std::string, int> seen;
    for (bool backup : {false, true})
      for (const auto &message : m_station.ReceivedBy(backup))
        if (StationArea::IsOrderMessage(message))
          ++seen[message.destination + " " + message.type + " " + message.body];
    for (const auto &[text, count] : seen)
      if (count > 1)
        faults.push_back("the router got this order message " + std::to_string(count) + " times: " + text);
    return faults;
  }

private:
  // One of the desk's orders of the morning, booked by both routers.
  std::string Morning(const DayLine &event) {
    std::string error;
    const auto quantity = WholeWord(event, "qty", error);
    if (!quantity)
      return error;
    dov::CDovFix fields;
    // Written as a station writes a new order; the router gives the number.
    const std::string &date = m_station.Date();
    // The date is cut as YYYYMMDD into year, month and day for the date letters. The !SEQ! mark
    // stands where the router puts the order's number.
    fields.SetField(dov::tag::kClOrdID,
                    dov::EncodeDateLetters(std::stoi(date.substr(0, 4)), std::stoi(date.substr(4, 2)),
                                           std::stoi(date.substr(6, 2))) +
                        "-" + m_station.Identity().branch + "-!SEQ!");
    fields.SetField(dov::tag::kMsgType, "D");
    // Sides other than BUY are all written as the second value.
    fields.SetField(dov::tag::kSide, event.Get("side").value_or("BUY") == "BUY" ? "1" : "2");
    fields.SetField(dov::tag::kSymbol, event.Get("symbol").value_or(""));
    fields.SetField(dov::tag::kOrderQty, std::to_string(*quantity));
    fields.SetField(dov::tag::kOrdType, "2");
    fields.SetField(dov::tag::kPrice, event.Get("price").value_or(""));
    fields.SetField(dov::tag::kTimeInForce, "0");
    fields.SetField(dov::tag::kOnBehalfOfCompID, event.Get("account").value_or(m_station.Identity().account));
    fields.SetField(dov::tag::kOnBehalfOfSubID, m_station.Identity().trader);
    fields.SetField(dov::tag::kTargetLocationID, event.Get("route").value_or("NYSE"));
    std::string order;
    if (fields.Format(order, false) <= 0)
      return "the desk's order cannot be written";
    // The routers share the day: one books it for both.
    qel::tools::TestRouter *router = m_station.Router(false) ? m_station.Router(false) : m_station.Router(true);
    // Booked once, on one router; booking on both would enter the order twice in the shared day. 0
    // covers a failed booking as well as having no router up.
    const int32_t number = router ? router->BookOrder(m_station.Identity().queue, order) : 0;
    if (number == 0)
      return "the router could not book the order";
    // Checked after booking, so the order stays in the books even when its number is not the one
    // the script gives.
    if (const auto want = event.Get("order"); want && *want != std::to_string(number))
      return "the router booked the order as number " + std::to_string(number);
    return {};
  }

  // A fill, bust or correction on both routers (the backup mirrors the day).
  std::string Execution(const DayLine &event) {
    std::string error;
    const auto number = WholeWord(event, "order", error);
    // Each read depends on the one before it, so a single test of price covers all three and error
    // names the first that failed.
    const auto quantity = number ? WholeWord(event, "qty", error) : std::nullopt;
    const auto price = quantity ? PriceWord(event, "price", error) : std::nullopt;
    if (!price)
      return error;
    std::optional<double> to;
    // to= is the corrected price. It is required for a correction and not read for the other
    // verbs, so *to is used in the correction branch alone.
    if (event.verb == "correct" && !(to = PriceWord(event, "to", error)))
      return error;
    qel::tools::TestRouter *router = m_station.Router(false) ? m_station.Router(false) : m_station.Router(true);
    if (!router)
      return "both routers are down";
    const auto n = static_cast<int32_t>(*number);
    const auto q = static_cast<int32_t>(*quantity);
    bool done = false;
    if (event.verb == "fill")
      done = router->Fill(n, q, *price);
    else if (event.verb == "bust")
      done = router->Bust(n, q, *price);
    else
      done = router->Correct(n, q, *price, *to);
    return done ? std::string() : "the router has no order " + std::to_string(*number) + " to " + event.verb;
  }

  DayStation &m_station;
};

} // namespace

// The area classes are local to this file, so the runner gets them through these two functions as
// plain DayArea pointers that it owns.
std::unique_ptr<DayArea> MakeStationArea(DayStation &station) { return std::make_unique<StationArea>(station); }
std::unique_ptr<DayArea> MakeRouterArea(DayStation &station) { return std::make_unique<RouterArea>(station); }

} // namespace day
