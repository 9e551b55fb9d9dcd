#pragma once
// The send of a basket a basket window (the quick basket order window, the
// basket order bar) has just made from a template: one new order per line
// with the window's side, account, route, time in force and price base (with
// the quick window's modifier), after the credit check of every account the
// lines go to and a price for every line.
//
// The station is the basket order box's (StreamingBasketOrderRoles), the
// boxes and dialogs go through StreamingBasketOrderPrompts, the credit check
// is the basket senders' own (BasketSends::CreditCheck), and the ping routes,
// strategy links and customer choices through QuickBasketSendLinks, so tests
// script all of them. The boxes run the message loop: while one is open a
// second send is refused. User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "app/orders/transmission/BasketSends.h"
#include "app/tools/baskets/StreamingBasketOrder.h"

namespace qel {

class Basket;
class NewOrderRequest;

// What the window hands the send besides the basket.
struct QuickBasketSendRequest {
  std::string side{};     // "BUY", "SL", "SSHRT" or "SSHRT EXEMPT"
  std::string customer{}; // at most 20 characters
  char capacity = 0;      // the customer record's Rule 80A letter
  std::string route{};    // "DEFAULT", a route name or a "Ping-" route
  std::string priceBase{};
  // "MORE", "LESS", "UP" or "DOWN"; empty: no modifier.
  std::string direction{};
  double percent = 0;
  double cents = 0; // counts only when the percent is 0
  std::string timeInForce = "DAY";
  std::string maxShow{};  // digits, or empty
  std::string strategy{}; // a strategy template's name, or empty
  bool located = false;
  // Put first among every line's instructions: the order bar's cover mark
  // ("3"), empty from the quick window.
  std::string instructions{};
};

// Where the basket windows' sends part: the window the trace names, the
// price alert's title, whether the MaxShow also goes on opening orders, and
// whether the account joins the station's customer choices once sent.
struct BasketSendWindow {
  std::string caller = "CQuickBasketOrder";
  std::string alertTitle = "Quick Basket Alert";
  bool maxShowOnOpening = true;
  bool addCustomerChoice = true;
};

// The order bar's differences.
BasketSendWindow BasketOrderBarSendWindow();

// The station's ping routes, strategy links and customer choices as the
// send uses them.
class QuickBasketSendLinks {
public:
  virtual ~QuickBasketSendLinks() = default;
  // The next order id of the ping routes; empty when none is left.
  virtual std::string PingRouteOrderId(const std::string &destination) = 0;
  virtual bool HasPingRoute(const std::string &name) = 0;
  // Sends through the ping route; true when the order went out.
  virtual bool NewPingOrder(const std::string &pingRoute, NewOrderRequest &request, const std::string &id) = 0;
  virtual bool HasStrategyTemplate(const std::string &name) = 0;
  // The document's logon branch, which strategy links carry.
  virtual std::string GetLogonBranch() = 0;
  // Takes the next number of the document's one strategy-link counter.
  virtual int NextStrategyLink() = 0;
  // Keeps the template until the router acknowledges the order.
  virtual void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                               const std::string &account) = 0;
  virtual void AddCustomerChoice(const std::string &account) = 0;
};

struct QuickBasketSendResult {
  // The send ran to its end (lines may have been skipped on the way).
  bool completed = false;
  // The basket was booked as sent and holds a reference of its own: the
  // caller must not discard it, even when the send stopped after orders
  // went out.
  bool booked = false;
  // The window empties its price base ("Basket"/"DontResetBasketPrice").
  bool resetPriceBase = false;
};

// The price a modifier makes of a base price: percent first, cents only
// when the percent is 0; "LESS" for a buy, "MORE" for a sell and "DOWN"
// lower it, anything else raises it; no direction leaves the price.
double QuickBasketModifiedPrice(double base, const std::string &side, const std::string &direction, double percent,
                                double cents);

// Whether a ping route has ids for `lines` more orders after `id`: its
// letters after the first are a base-26 number ('A' 0, last letter lowest)
// that must not pass the largest number of as many letters. False for an id
// that is no such number.
bool PingIdsSuffice(const std::string &id, int64_t lines);

// What the basket windows' sends take of the document: the basket box's
// station, the basket senders' credit check and the order lists the
// neutralize exports file with, answered by the baskets' module.
class BasketSendSource {
public:
  virtual ~BasketSendSource() = default;
  virtual StreamingBasketOrderStation &SendStation() = 0;
  virtual BasketSends::CreditCheck SendCredit() = 0;
  // Null while the station has no order lists.
  virtual NeutralizeListSink *NeutralizeLists() const { return nullptr; }
};

class QuickBasketSend {
public:
  QuickBasketSend(StreamingBasketOrderRoles station, StreamingBasketOrderPrompts &prompts,
                  BasketSends::CreditCheck credit, QuickBasketSendLinks &links, BasketSendWindow window = {});

  QuickBasketSendResult Send(Basket &basket, const QuickBasketSendRequest &request);
  // A box or dialog of a send is open.
  bool IsBusy() const { return m_busy; }

private:
  struct Line;
  struct Account;
  struct Run;

  QuickBasketSendResult SendChecked(Basket &basket, const QuickBasketSendRequest &request);
  bool CollectLines(Basket &basket, Run &run);
  bool PassCredit(Basket &basket, Run &run);
  bool PriceLines(Basket &basket, Run &run);
  double PromptLinePrice(const std::string &symbol, char letter);
  // False when the send must stop (no ping ids).
  bool SendLine(Basket &basket, Line &line, Run &run);
  void Book(Basket &basket, Run &run);

  StreamingBasketOrderRoles m_station;
  StreamingBasketOrderPrompts &m_prompts;
  BasketSends::CreditCheck m_credit;
  QuickBasketSendLinks &m_links;
  BasketSendWindow m_window;
  bool m_busy = false;
};

} // namespace qel
