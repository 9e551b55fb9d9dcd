#pragma once
// The "Basket Order" box of the streaming quotes desk: it sends the desk's
// basket itself, a number of baskets of the template as one order per line,
// after a quantity check, a dollar limit, the credit gate and a price for
// every line; and the two ways to neutralize how far the account's holdings
// stand from the basket (a stock order bar for one line, an order list for
// all of them).
//
// The box's controls are plain values here: the window copies their texts in
// and shows what the results name (the message and the control to mend).
// Every box and question goes through StreamingBasketOrderPrompts, and what
// the box needs of the station through its roles (StreamingBasketOrderRoles), so tests
// script both. While a box of an operation is open, a second operation is
// refused: the boxes run the message loop, and a second Enter would start a
// second basket. User-interface thread only.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderEntryDialogs.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class Basket;
class BasketCollection;
class BasketTemplate;
class NewOrderRequest;
class Security;

// The controls of the box and of the neutralize exports (dialog 315).
struct StreamingBasketOrderControls {
  static constexpr int kInstruction = 2818;
  static constexpr int kQuantity = 2653;
  static constexpr int kQuantitySpin = 2654;
  static constexpr int kPriceChoice = 2819;
  static constexpr int kRoute = 2820;
  static constexpr int kCustomer = 2821;
  static constexpr int kCover = 2776;
  static constexpr int kSend = 2777;
  static constexpr int kClear = 2448;
  static constexpr int kExportToNeutralize = 2835;
  static constexpr int kNeutralizeCustomer = 2845;
  static constexpr int kBasketList = 1552;
  // "Send Order to Neutralize..." of the basket list's context menu.
  static constexpr int kSendOrderToNeutralize = 20358;
};

// The entries of the price choice, in their order.
inline constexpr const char *kStreamingBasketPriceChoices[] = {"", "MKT", "LAST", "BID", "ASK", "MIDPOINT"};

// The settings the box reads, as the document read them once.
struct StreamingBasketOrderSettings {
  int32_t warnAboveQuantity = 20;     // "Basket" "WarnAboveQuantity"
  int32_t disallowAboveQuantity = 0;  // "Basket" "DisallowAboveQuantity"
  int32_t dontResetBasketPrice = 0;   // "Basket" "DontResetBasketPrice"
  bool confirmBasket = true;          // "Rir" "ConfirmOrderTransmit"
  bool confirmEachOrder = false;      // "Basket" "ConfirmOrderTransmit"
  double basketDollarLimit = 1000000; // "Basket" "BasketDollarLimit"; negative counts as 0
  bool disallowAboveLimit = false;    // "Basket" "DisallowAboveLimit"
  bool indexArb = false;              // "Basket" "IndexArb"
  bool defaultToLocated = false;      // "Input" "DefaultToLocated"
};

// What the box reads of an account's customer record.
struct BasketOrderCustomer {
  char capacity = 0;
  bool selfLocate = false; // "SelfLoc" was "Y"
  bool operator==(const BasketOrderCustomer &) const = default;
};

// The credit-limit server's answer to a batch: 1 passed, -1 and -2 no error
// for the caller, anything else a refusal; text: the server's response.
struct BasketServerCreditAnswer {
  int code = 0;
  std::string text{};
};

// The station's own position check of an account and its group: 0 no check,
// 1 pass, 2 warning, 3 exceeded, 4 warning with prices it could not find;
// account: the account or group it judged; message: why.
struct BasketLocalCreditAnswer {
  int code = 0;
  std::string account{};
  std::string message{};
};

// What the box asks of the station, as roles: a part of the box or a test
// takes only the role it uses; the document answers them all as one
// StreamingBasketOrderStation.

// The station, its customers and the settings the box reads.
class StreamingBasketOrderFacts {
public:
  virtual ~StreamingBasketOrderFacts() = default;
  virtual std::string GetBranch() = 0;
  virtual std::string GetStationId() = 0;
  virtual std::string GetTraderId() = 0;
  // "Firm" of section "Rir".
  virtual std::string GetFirm() = 0;
  // "DefaultCustomer" of section "Input".
  virtual std::string GetDefaultCustomer() = 0;
  // The per-symbol override of "DefaultCustomerOverrides", else the default.
  virtual std::string GetDefaultCustomerForSymbol(const std::string &symbol) = 0;
  // The account's record, made empty when the account is new; none for an
  // account the station cannot keep.
  virtual std::optional<BasketOrderCustomer> FindOrAddKtwCustomer(const std::string &account) = 0;
  virtual StreamingBasketOrderSettings GetSettings() = 0;
};

// The securities and rates the box prices the lines with.
class StreamingBasketOrderMarket {
public:
  virtual ~StreamingBasketOrderMarket() = default;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) = 0;
  // Null when the symbol has no security and none can be added.
  virtual Security *FindOrAddSecurity(const std::string &symbol) = 0;
};

// The send path: the lines' orders, the basket's message, notices and the
// stock order bar.
class StreamingBasketOrderSender {
public:
  virtual ~StreamingBasketOrderSender() = default;
  // The router destination of a basket order on the route; empty for none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol) = 0;
  // Runs the send path's checks and sends; true when the order went out.
  virtual bool SendNewOrder(NewOrderRequest &request, const std::string &route) = 0;
  virtual void SendNotice(const std::string &text, int errorLevel, const std::string &branch,
                          const std::string &station, const std::string &customer) = 0;
  virtual void SendBasketTypeXMessage(Basket &basket) = 0;
  // A new stock order bar filled with these values; the trader sends from
  // there. False when the station refused to open one.
  virtual bool OpenStockOrderBar(const std::string &side, const std::string &symbol, int32_t quantity,
                                 const std::string &customer, const std::string &reference) = 0;
};

// The credit checks a basket send passes.
class StreamingBasketOrderCredit {
public:
  virtual ~StreamingBasketOrderCredit() = default;
  // None when the server check does not apply (no server, or its check is
  // off); the account's own check flags are the server side's business.
  virtual std::optional<BasketServerCreditAnswer> CheckOrdersOnServer(const dov::CreditCheckBatch &batch,
                                                                      const std::string &account) = 0;
  virtual BasketLocalCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch) = 0;
  // The order opens or increases a position of the account (or group).
  virtual bool IsEstablishingTrade(const std::string &account, const std::string &side, int64_t quantity,
                                   const std::string &symbol) = 0;
  // The credit-limit server gate every basket send passes: a house desk
  // branch sends without the server; otherwise it must be connected, and a
  // refusal is reported (box, trace line, notice).
  virtual bool IsHouseDeskBranch() = 0;
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
};

// The roles are virtual bases, so a test's station can be put together from
// fakes of single roles.
class StreamingBasketOrderStation : public virtual StreamingBasketOrderFacts,
                                    public virtual StreamingBasketOrderMarket,
                                    public virtual StreamingBasketOrderSender,
                                    public virtual StreamingBasketOrderCredit {};

// The station's four roles as a basket send keeps them, each asked apart.
struct StreamingBasketOrderRoles {
  StreamingBasketOrderFacts &facts;
  StreamingBasketOrderMarket &market;
  StreamingBasketOrderSender &sender;
  StreamingBasketOrderCredit &credit;
  static StreamingBasketOrderRoles Of(StreamingBasketOrderStation &station) {
    return {station, station, station, station};
  }
};

// The boxes of a neutralize export.
class NeutralizePrompts {
public:
  virtual ~NeutralizePrompts() = default;
  // The window's own box with an OK button.
  virtual void ShowMessage(const std::string &text) = 0;
  // A system-modal error box titled "QEL" with an OK button.
  virtual void ShowSystemError(const std::string &text) = 0;
  // A question with Yes and No; true for Yes. noByDefault: Enter answers No.
  virtual bool AskYesNo(const std::string &text, const std::string &title, bool noByDefault) = 0;
};

// The box's boxes and dialogs.
class StreamingBasketOrderPrompts : public NeutralizePrompts {
public:
  // A system-modal error box with OK and Cancel; true for OK.
  virtual bool AskOkCancelError(const std::string &text, const std::string &title) = 0;
  // "Price Alert" with its three options.
  virtual MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                    const std::string &choice1, const std::string &choice2,
                                                    const std::string &choice3) = 0;
  // "Enter Limit Price".
  virtual LimitEntryResult RunLimitEntry(const std::string &prompt) = 0;
  // The order confirmation; true for OK.
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;
};

// An order list to neutralize an underlying for one customer.
struct NeutralizeListItem {
  std::string symbol{};
  int32_t quantity = 0;
  std::string side{}; // "S" sell, "B" buy
  bool operator==(const NeutralizeListItem &) const = default;
};

struct NeutralizeList {
  std::string branch{};
  std::string stationId{};
  bool originatedHere = true;
  std::string description{};
  std::string customer{};
  std::string basketReference{}; // the underlying
  std::vector<NeutralizeListItem> items{};
  // The List Analysis window sends all the list's orders once it shows the
  // list; false: the list is filed and shown, and the trader sends it.
  bool sendAll = true;
  bool operator==(const NeutralizeList &) const = default;
};

void PrintTo(const NeutralizeListItem &item, std::ostream *os);
void PrintTo(const NeutralizeList &list, std::ostream *os);

// The station's order lists as the neutralize export uses them.
class NeutralizeListSink {
public:
  virtual ~NeutralizeListSink() = default;
  // Writes the list file into the document's files folder; false when it
  // could not be written (the list then goes no further).
  virtual bool SaveList(const NeutralizeList &list) = 0;
  // The saved list joins the lists as the current one and is shown in the
  // list analysis window, which sends all its orders when the list says so.
  virtual void AddAndShow(const NeutralizeList &list) = 0;
};

// One line of the desk's basket list as the neutralize exports read it:
// its deviation is the account's net position less the basket's position,
// in shares.
struct NeutralizeLine {
  std::string symbol{};
  double deviation = 0;
  bool stock = true; // the line's security is a stock
};

// The box's values: the texts of its controls and what the box keeps.
struct StreamingBasketOrderBox {
  std::string instruction{};
  std::string orderInstructions{}; // extra order instructions
  bool coverShown = false;
  bool cover = false;
  std::string quantityText = "0";
  std::string priceChoice{};
  std::string route = "DEFAULT";
  std::string customer{};
  char capacity = 0; // the customer's, set by the validation
  char sideCode = 0; // of the Send button's picture
};

// What an operation of the box ended with.
struct StreamingBasketOrderResult {
  bool ok = false;
  std::string message{}; // the refusal shown, empty when none
  int focusControl = 0;  // the control to mend, 0 for none
  bool operator==(const StreamingBasketOrderResult &) const = default;
};

void PrintTo(const StreamingBasketOrderResult &result, std::ostream *os);

class StreamingBasketOrder {
public:
  // `basketTemplate` may be null (a desk without a template sends nothing);
  // `lists` may be null (the export then only judges its input).
  StreamingBasketOrder(StreamingBasketOrderRoles station, StreamingBasketOrderPrompts &prompts,
                       BasketCollection &baskets, std::shared_ptr<const BasketTemplate> basketTemplate,
                       NeutralizeListSink *lists);

  StreamingBasketOrderBox &Box() { return m_box; }
  const StreamingBasketOrderBox &Box() const { return m_box; }

  // The instruction's text changed: Cover shows only for exactly "BUY" (and
  // is unchecked when hidden); the Send button takes the side's code.
  void OnInstructionChange(const std::string &text);
  // Empties the box for a new basket; the control to focus.
  int Clear();

  StreamingBasketOrderResult ValidateBasketOrder();
  // Send (and Enter in the box). ok: the basket was sent.
  StreamingBasketOrderResult OnBnClickedButtonBasketSendOrder();
  // The orders of the basket's lines; true when the basket was sent.
  bool SendOrder(Basket &basket);

  // The one selected line's deviation as a stock order bar.
  StreamingBasketOrderResult OnSendOrderToNeutralize(const std::vector<NeutralizeLine> &selected,
                                                     const std::string &customer);
  // Every line's deviation as an order list.
  StreamingBasketOrderResult OnExportToListToNeutralize(const std::vector<NeutralizeLine> &lines,
                                                        const std::string &customer);

  bool IsBoxOpen() const { return m_boxOpen; }

private:
  struct Line;
  struct AccountCheck;
  class BoxGuard;

  StreamingBasketOrderResult Refuse(const std::string &text, int focus);
  StreamingBasketOrderResult RefuseSystem(const std::string &text, int focus);
  // The customer rules of the box, on the text as given.
  std::optional<StreamingBasketOrderResult> CheckCustomer(const std::string &customer, int focus);
  // False when the basket is not to be sent; the trader was told why.
  bool PassCreditGate(std::vector<Line> &lines, std::vector<AccountCheck> &accounts);
  bool PriceLines(std::vector<Line> &lines, char letter);
  double PromptLinePrice(const Line &line, char letter);
  void SendLine(Basket &basket, const Line &line, char letter, const std::vector<AccountCheck> &accounts,
                const StreamingBasketOrderSettings &settings);
  // A basket that never sent an order leaves the day's baskets.
  void DiscardUnsent(Basket &basket);

  StreamingBasketOrderRoles m_station;
  StreamingBasketOrderPrompts &m_prompts;
  BasketCollection &m_baskets;
  std::shared_ptr<const BasketTemplate> m_template;
  NeutralizeListSink *m_lists = nullptr;
  StreamingBasketOrderBox m_box;
  int32_t m_quantity = 0; // the baskets of the last validation
  bool m_boxOpen = false;
};

// The share count of a deviation: |d| rounded half up; none when it is no
// finite number or no order can carry it.
std::optional<int32_t> NeutralizeQuantity(double deviation);

// The customer rules of the neutralize exports: none when the customer
// passes, else the refusal and whether it is a system-modal error box.
struct NeutralizeCustomerRefusal {
  std::string text{};
  bool systemModal = false;
};
std::optional<NeutralizeCustomerRefusal> CheckNeutralizeCustomer(const std::string &customer);

// The neutralize export the station's windows share. `list` names its
// branch, station, description, customer and basket reference; its items are
// the stock lines whose deviation is at least half a share (a positive one
// sells). The customer must pass its rules; with `ask` the trader is asked
// ("%ld orders to neutralize <subject> for customer <customer>") before the
// list is saved and handed on to be sent; `lists` null saves nothing.
// `caller` names the window in the log, `customerControl` the control a
// customer refusal focuses.
StreamingBasketOrderResult RunNeutralizeExport(NeutralizeList list, const std::vector<NeutralizeLine> &lines,
                                               const std::string &subject, NeutralizePrompts &prompts,
                                               NeutralizeListSink *lists, const char *caller, int customerControl,
                                               bool ask = true);

// A basket whose lines went out is booked: each line without a benchmark
// takes its symbol's last price, the basket counts as sent whole, keeps a
// reference for the day, writes its bench file and goes to the router as its
// "BASKET" message. caller names the sender in the log.
void BookSentBasket(Basket &basket, StreamingBasketOrderMarket &market, StreamingBasketOrderSender &sender,
                    const char *caller);

// The missing-prices alert of a basket send, asked until answered (at most
// 20 times): 1 prompt for each price, 2 send those lines at the market,
// 3 cancel (also when never answered).
int AskMissingPricesChoice(StreamingBasketOrderPrompts &prompts, const std::string &text, const std::string &title);
// One line's missing price asked of the trader: the typed price (the whole
// text one price above 0), kBasketPriceMarket for "MKT", kBasketPriceSkip
// when skipped or after 20 asks without a price. caller names the sender in
// the log.
double AskBasketLinePrice(StreamingBasketOrderPrompts &prompts, const std::string &label, const std::string &symbol,
                          const char *caller);

} // namespace qel
