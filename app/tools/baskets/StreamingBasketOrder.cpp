/*
 * Turns the basket order box of a streaming quotes dialog into one order per basket line, and
 * turns deviations into offsetting stock orders or an order list. The button handler validates the
 * box, creates a basket from the template, confirms it with the trader and hands it to SendOrder,
 * which collects the lines, runs the credit gate, prices the lines, sends them and books the
 * basket. The box state, once normalised by validation, is read again by the later steps, so
 * validation has to come first. Lines and per-account checks live only for one send and are
 * matched to each other by account text. A shared open flag keeps a second box action from
 * starting while a prompt of the first is still up.
 */
#include "app/tools/baskets/StreamingBasketOrder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <fmt/printf.h>
#include <limits>
#include <ostream>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kStreamingBasketOrderSource = "StreamingBasketOrder.cpp";
using Controls = StreamingBasketOrderControls;

// Inclusive: a customer of 20 characters passes, one of 21 is refused.
constexpr size_t kMaxCustomerLength = 20;
// Unpriced shares above this make a local result of 4 refuse the basket.
constexpr int64_t kMostUnpricedShares = 5000;
// A dialog that keeps coming back without an answer counts as cancelled
// rather than holding the trader in a loop.
constexpr int kBasketOrderReprompts = 20;
// The order is a contract: AskMissingPricesChoice hands these over as answers 1, 2 and 3, and
// PriceLines acts on those numbers. Reordering the texts without changing both would make a button
// do something other than what it says.
constexpr const char *kBasketOrderPriceChoices[] = {"Prompt for prices I do not have.",
                                                    "Send to the Market those symbols whose price I do not have.",
                                                    "Cancel sending/changing the basket."};

constexpr const char *kBasketNotAllowed = "Tarv6 connection is down.  Basket not allowed.";
constexpr const char *kApproachingLimit = "You are approaching your credit limit in this account.\r\n\r\n";
constexpr const char *kApproachingUnpriced =
    "You are approaching your credit limit in this account, and we are unable to determine the current market "
    "price of over 5000 shares of this basket.  Basket not sent.\r\n\r\n";
constexpr const char *kEveryOrderEstablishing =
    "You have exceeded your credit limit in this account, or these trades would make you exceed your limit.  Every "
    "trade in this basket order is an establishing trade, therefore no orders will be sent at this time.\r\n\r\n";
// The placeholders take, in this order, the orders that would still go, all orders of the account
// and the credit check's own message. Keep them in step with the sprintf call in PassCreditGate.
constexpr const char *kSomeOrdersEstablishing =
    "You have exceeded your credit limit, or these trades would make you exceed your limit, and only liquidating "
    "trades may be entered in this account.\r\nTherefore, only %ld of %ld total orders will be sent.  Would you "
    "still like to send those orders?\r\n\r\n%s";

// The cast matters: isalnum is undefined for a negative value, which a plain char above 127 can
// be.
bool IsCustomerCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; }

// The quote a price letter reads; 0 when it is missing (midpoint: the bid or
// the ask missing) or no finite number.
double BasketOrderQuote(const Security *security, char letter) {
  if (!security)
    return 0;
  double quote = 0;
  switch (letter) {
  case 'A':
    quote = security->GetAsk();
    break;
  case 'B':
    quote = security->GetBid();
    break;
  case 'L':
    quote = security->GetLast();
    break;
  // Both sides have to be above 0, or half of a single side would pass for a midpoint. A bid of
  // 10.00 and an ask of 10.10 give 10.05; a bid of 0 and the same ask give 0, not 5.05.
  case 'I': {
    const double bid = security->GetBid();
    const double ask = security->GetAsk();
    quote = bid > 0 && ask > 0 ? (bid + ask) / 2 : 0;
    break;
  }
  // Letters without a quote of their own, such as M and C, leave 0. SendOrder does not price lines
  // for those two, so the 0 is not taken for a missing price there.
  default:
    break;
  }
  return std::isfinite(quote) && quote > 0 ? quote : 0;
}

// Each label ends in a space because AskBasketLinePrice joins the symbol directly to it. An
// unknown letter gives an empty label, so the prompt still reads properly.
const char *BasketOrderPriceLabel(char letter) {
  switch (letter) {
  case 'A':
    return "Offer for ";
  case 'B':
    return "Bid for ";
  case 'I':
    return "Midpoint for ";
  case 'L':
    return "Last for ";
  default:
    return "";
  }
}

// A typed limit price: the whole text one price (decimal or fraction),
// finite and above 0; 0 otherwise.
double ReadTypedLimitPrice(const std::string &text) {
  int used = 0;
  const double price = dov::ParsePriceText(text.c_str(), &used);
  // What follows the parsed part may only be spaces: if the parser stops after 4 characters of
  // "12.5x", the x makes the result 0. The min keeps the start iterator inside the text even if
  // the reported length were larger.
  const bool whole = used > 0 && std::all_of(text.begin() + std::min<size_t>(static_cast<size_t>(used), text.size()),
                                             text.end(), [](char c) { return c == ' '; });
  return whole && std::isfinite(price) && price > 0 ? price : 0;
}

} // namespace

// One line of the basket that takes part in the send.
struct StreamingBasketOrder::Line {
  // The pointer is not owned here, and pricing and sending write the working price and the sent
  // quantity through it.
  BasketItem *item = nullptr; // owned by the basket, which outlives the send
  std::string symbol{};
  int32_t quantity = 0; // what is left to send
  std::string account{};
  // Stays 0 when the order goes at the market by its price letter. Otherwise PriceLines replaces
  // it with a quote, a typed limit or one of the two markers before anything is sent.
  double price = 0; // kBasketPriceMarket, kBasketPriceSkip, 0 or a limit
};

// One account the lines go to, with its part of the credit batch.
struct StreamingBasketOrder::AccountCheck {
  // The key: SendLine and PassCreditGate find the lines of this record by comparing this text with
  // the line's account.
  std::string account{};
  BasketOrderCustomer customer{};
  dov::CreditCheckBatch batch{};
  // Counts shares, not lines, whose last price in USD was missing or unusable. PassCreditGate
  // weighs it against kMostUnpricedShares.
  int64_t unpricedShares = 0;
  // After the local check's 3 the trader agreed to send only what does not
  // establish a position of this account (or group).
  bool withoutEstablishing = false;
  // The account named by the local credit answer, which may differ from the one above. SendLine
  // asks about establishing trades under this name so that it uses the same account as the gate
  // did.
  std::string checkedAccount{};
};

// Holds the box's open flag for one scope and clears it on every way out, early returns and
// exceptions included. An action that finds the flag already set gets a refused guard and has to
// leave without prompting.
class StreamingBasketOrder::BoxGuard {
public:
  // m_refused takes the old value of the flag before the body sets it. A refused guard must not
  // clear the flag on destruction, because the action that set it is still running.
  explicit BoxGuard(bool &open) : m_open(open), m_refused(open) { m_open = true; }
  ~BoxGuard() {
    if (!m_refused)
      m_open = false;
  }
  // A copy would clear the flag at its own destruction while the first guard is still in scope.
  BoxGuard(const BoxGuard &) = delete;
  BoxGuard &operator=(const BoxGuard &) = delete;
  bool Refused() const { return m_refused; }

private:
  bool &m_open;
  bool m_refused;
};

void PrintTo(const NeutralizeListItem &item, std::ostream *os) {
  *os << item.side << " " << item.quantity << " " << item.symbol;
}

// Station and origin run together with the rest in one line, and " shown only" appears when
// sendAll is false. An item of side S, 300 shares and symbol XYZ adds " S 300 XYZ" after the
// colon.
void PrintTo(const NeutralizeList &list, std::ostream *os) {
  *os << "{" << list.branch << " " << list.stationId << (list.originatedHere ? " here" : " elsewhere") << " \""
      << list.description << "\" " << list.customer << " @" << list.basketReference
      << (list.sendAll ? "" : " shown only") << ":";
  for (const NeutralizeListItem &item : list.items) {
    *os << " ";
    PrintTo(item, os);
  }
  *os << "}";
}

void PrintTo(const StreamingBasketOrderResult &result, std::ostream *os) {
  *os << "{" << (result.ok ? "ok" : "refused") << " \"" << result.message << "\" focus " << result.focusControl << "}";
}

// Closes a send: fills in benchmarks, marks the basket as sent in full, writes its bench file and
// then announces it. The values are set before the save and the message, so both work from the
// updated basket.
void BookSentBasket(Basket &basket, StreamingBasketOrderMarket &market, StreamingBasketOrderSender &sender,
                    const char *caller) {
  for (size_t i = 0; i < basket.GetItemCount(); ++i) {
    BasketItem *item = basket.GetItem(i);
    // A benchmark that is already set is kept, so a repeated call fills in only the lines still at
    // 0.
    if (!item || item->GetBenchmarkPrice() != 0)
      continue;
    if (const Security *security = market.FindOrAddSecurity(item->GetSymbol());
        security && std::isfinite(security->GetLast()))
      item->SetBenchmarkPrice(security->GetLast());
  }
  basket.SetCumulativePercentSent(100);
  basket.SetLastPercentSent(100);
  BugOutLog(4, kStreamingBasketOrderSource, __LINE__, "%s saving Benchmark for Basket %s", caller,
            basket.GetName().c_str());
  // Takes one more reference that this function does not give back, so a caller must not count the
  // basket's references as unchanged afterwards.
  basket.AddRef();
  // A failed write is logged and nothing more: the orders are already out, so the basket is
  // announced all the same.
  if (const int error = basket.SaveBenchFile(); error != 0)
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__, "%s bench file of basket '%s' not written (%d)", caller,
              basket.GetBasketId().c_str(), error);
  sender.SendBasketTypeXMessage(basket);
}

// The result is 1, 2 or 3 and nothing else. An answer outside that range counts as 3, cancel, and
// so does running through all the tries without an answer, so doubt ends in not sending.
int AskMissingPricesChoice(StreamingBasketOrderPrompts &prompts, const std::string &text, const std::string &title) {
  for (int tries = 0; tries < kBasketOrderReprompts; ++tries) {
    const MissingPricesResult answer = prompts.RunMissingPricesAlert(
        text, title, kBasketOrderPriceChoices[0], kBasketOrderPriceChoices[1], kBasketOrderPriceChoices[2]);
    if (answer.Ok())
      return answer.choice >= 1 && answer.choice <= 3 ? answer.choice : 3;
  }
  return 3;
}

// Gives a limit above 0, the market marker or the skip marker, and does not return a plain 0.
// Unreadable text is logged and asked again; once the tries are used up the line is skipped rather
// than sent at a guessed price.
double AskBasketLinePrice(StreamingBasketOrderPrompts &prompts, const std::string &label, const std::string &symbol,
                          const char *caller) {
  const std::string prompt = "Enter the current " + label + symbol;
  for (int tries = 0; tries < kBasketOrderReprompts; ++tries) {
    const LimitEntryResult answer = prompts.RunLimitEntry(prompt);
    // Tested before Ok(), so a skip counts whatever Ok() says about that answer.
    if (answer.skipped)
      return kBasketPriceSkip;
    if (!answer.Ok())
      continue;
    // The word may stand anywhere in the text, so "MKT CLO" means market too. The search is
    // case-sensitive: "mkt" goes on to the price reader instead.
    if (answer.priceText.find("MKT") != std::string::npos)
      return kBasketPriceMarket;
    if (const double price = ReadTypedLimitPrice(answer.priceText); price > 0)
      return price;
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__, "%s limit price '%s' for '%s' is no price: asked again", caller,
              answer.priceText.c_str(), symbol.c_str());
  }
  BugOutLog(1, kStreamingBasketOrderSource, __LINE__, "%s no price given for '%s': skipped", caller, symbol.c_str());
  return kBasketPriceSkip;
}

// Rounds the size to the nearest share, halves upward, and drops the sign: 149.5 gives 150 and
// -250.6 gives 251. The caller takes the side from the sign. A size under 0.5 gives 0, which
// callers filter out beforehand.
std::optional<int32_t> NeutralizeQuantity(double deviation) {
  if (!std::isfinite(deviation))
    return std::nullopt;
  const double shares = std::floor(std::fabs(deviation) + 0.5);
  // Compared as a double before the cast, because converting a value outside the int32_t range is
  // undefined. The largest quantity accepted is 2147483647.
  if (shares > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return static_cast<int32_t>(shares);
}

// The template may be null: validation then refuses the send, and the neutralize actions use an
// empty underlying. The list sink may be null as well, which makes an export end in "Cannot save
// List File."
StreamingBasketOrder::StreamingBasketOrder(StreamingBasketOrderRoles station, StreamingBasketOrderPrompts &prompts,
                                           BasketCollection &baskets,
                                           std::shared_ptr<const BasketTemplate> basketTemplate,
                                           NeutralizeListSink *lists)
    : m_station(station), m_prompts(prompts), m_baskets(baskets), m_template(std::move(basketTemplate)),
      m_lists(lists) {}

// Keeps the fields that depend on the instruction in step with it. Set the instruction through
// here rather than directly, or the cover box and the side code keep the values of the previous
// side.
void StreamingBasketOrder::OnInstructionChange(const std::string &text) {
  m_box.instruction = text;
  // Cover is a buy to cover a short: no other side has it.
  m_box.coverShown = text == "BUY";
  // A tick left over from BUY would otherwise still reach NormalizeInstructionText while its box
  // is hidden.
  if (!m_box.coverShown)
    m_box.cover = false;
  m_box.sideCode = GetFixSideCode(text.c_str());
}

// Returns the control that should get the focus. The instruction is reset through
// OnInstructionChange so that cover and side code are cleared too. The quantity of "0" does not
// pass validation, so the trader has to type one before sending.
int StreamingBasketOrder::Clear() {
  OnInstructionChange("");
  m_box.quantityText = "0";
  m_box.priceChoice = kStreamingBasketPriceChoices[0];
  m_box.route = "DEFAULT";
  m_box.customer = m_station.facts.GetDefaultCustomer();
  m_box.orderInstructions.clear();
  return Controls::kInstruction;
}

// Shows the text and returns the same text with the control to focus, so a caller passing the
// result on must not show it again. Focus 0 is used where no single field is to blame.
StreamingBasketOrderResult StreamingBasketOrder::Refuse(const std::string &text, int focus) {
  m_prompts.ShowMessage(text);
  return {.ok = false, .message = text, .focusControl = focus};
}

StreamingBasketOrderResult StreamingBasketOrder::RefuseSystem(const std::string &text, int focus) {
  m_prompts.ShowSystemError(text);
  return {.ok = false, .message = text, .focusControl = focus};
}

// Decides without prompting, so that the order box and the list export can each show the refusal
// their own way; no value means accepted. The first failing test wins. "ACCT_1-A" passes, while
// "ACCT 1" is refused for its space, as is any space left at the ends.
std::optional<NeutralizeCustomerRefusal> CheckNeutralizeCustomer(const std::string &customer) {
  if (customer.empty())
    return NeutralizeCustomerRefusal{.text = "Missing Customer.", .systemModal = false};
  // A text that starts with a terminator is empty to the router.
  if (customer.front() == '\0')
    return NeutralizeCustomerRefusal{.text = "Missing Customer.", .systemModal = true};
  if (customer.size() > kMaxCustomerLength)
    return NeutralizeCustomerRefusal{.text = "Maximum Customer length exceeded.", .systemModal = true};
  if (!std::all_of(customer.begin(), customer.end(), IsCustomerCharacter))
    return NeutralizeCustomerRefusal{
        .text = "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
        .systemModal = true};
  return std::nullopt;
}

// Shows the refusal in the kind of box it asks for and returns the finished result; no value means
// the caller may go on.
std::optional<StreamingBasketOrderResult> StreamingBasketOrder::CheckCustomer(const std::string &customer, int focus) {
  const std::optional<NeutralizeCustomerRefusal> refused = CheckNeutralizeCustomer(customer);
  if (!refused)
    return std::nullopt;
  return refused->systemModal ? RefuseSystem(refused->text, focus) : Refuse(refused->text, focus);
}

// More than a check: it stores the quantity, the trimmed customer, the capacity and the normalised
// instructions that the later steps read. It stops at the first failing field, having already told
// the trader, except where a question was answered with no, which yields a result without text.
StreamingBasketOrderResult StreamingBasketOrder::ValidateBasketOrder() {
  if (!m_template)
    return Refuse("Missing Basket.", 0);
  if (m_box.instruction.empty())
    return Refuse("Missing Instruction.", Controls::kInstruction);
  // Every line's order carries the instruction as its side: a word that is
  // no side would reach the router on every line.
  if (ParseBasketSideWord(m_box.instruction) == 0)
    return Refuse("Invalid Instruction.", Controls::kInstruction);
  NormalizeInstructionText(m_box.orderInstructions, m_box.cover);

  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(m_box.quantityText, "basket quantity");
  if (!quantity) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__, "CStreamingQuotesDlg::ValidateBasketOrder() %s",
              quantity.error().Describe().c_str());
    return Refuse("Invalid Quantity.", Controls::kQuantity);
  }
  if (*quantity <= 0)
    return Refuse("Invalid Quantity.", Controls::kQuantity);
  m_quantity = *quantity;

  const StreamingBasketOrderSettings settings = m_station.facts.GetSettings();
  // The threshold itself is still allowed: with 10 set, 10 baskets go through unasked and 11 are
  // either refused or put to the trader.
  if (m_quantity > settings.warnAboveQuantity) {
    if (settings.disallowAboveQuantity != 0) {
      const std::string text = fmt::sprintf("Your basket order exceeds your '%ld' quantity limit.  Basket not sent.",
                                            long{settings.warnAboveQuantity});
      BugOutLog(4, kStreamingBasketOrderSource, __LINE__, "%s", text.c_str());
      return Refuse(text, 0);
    }
    if (!m_prompts.AskYesNo(fmt::sprintf("Are you sure that you want to send '%ld' baskets?", long{m_quantity}), "QEL",
                            true))
      return {};
  }

  // Only the list's entries price a line; another text would send unpriced.
  const char letter = BasketPriceLetter(m_box.priceChoice, BasketBasisKind::kSend);
  if (letter == 0 || std::string_view("MCBALI").find(letter) == std::string_view::npos)
    return Refuse("Missing Price.", Controls::kPriceChoice);

  // Trimmed and written back before the check, because SendOrder later compares this text with the
  // default customer and with account names. A stray space would make those comparisons fail.
  m_box.customer = TrimmedCopy(m_box.customer);
  if (auto refused = CheckCustomer(m_box.customer, Controls::kCustomer))
    return *refused;
  // The record is needed for its capacity, which SendOrder puts on the orders that go to this
  // customer.
  const std::optional<BasketOrderCustomer> record = m_station.facts.FindOrAddKtwCustomer(m_box.customer);
  if (!record)
    return Refuse("Customer not added.", Controls::kCustomer);
  m_box.capacity = record->capacity;

  if (m_box.route.empty())
    return Refuse("No route selected.", Controls::kRoute);
  return {.ok = true};
}

// Refuses early what needs no basket, then creates the basket, asks the trader, checks the dollar
// limit and sends. An exception is logged and becomes a result that is not ok, so none derived
// from std::exception leaves the handler.
StreamingBasketOrderResult StreamingBasketOrder::OnBnClickedButtonBasketSendOrder() {
  BoxGuard guard(m_boxOpen);
  if (guard.Refused()) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::OnBnClickedButtonBasketSendOrder() a box of the basket order is open: refused");
    return {};
  }
  try {
    // A refusal has already been shown by the validation, so the result is only passed on here.
    StreamingBasketOrderResult checked = ValidateBasketOrder();
    if (!checked.ok)
      return checked;
    // Checked before the basket exists, so a refusal uses no basket id.
    if (!m_station.credit.IsHouseDeskBranch() && !m_station.credit.IsTarv6Available()) {
      m_station.credit.ReportTarv6Down(kBasketNotAllowed);
      return {.ok = false, .message = kBasketNotAllowed, .focusControl = 0};
    }

    // The collection's reference stands for the box's until the basket is
    // sent: declining gives it back, so the id returns and the basket leaves.
    Basket *basket = m_baskets.CreateFromTemplate(m_template, m_station.facts.GetBranch(),
                                                  m_station.facts.GetStationId(), static_cast<double>(m_quantity));
    if (!basket) {
      BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
                "CStreamingQuotesDlg::OnBnClickedButtonBasketSendOrder() no basket id available: not sent");
      return Refuse("No basket id available", 0);
    }
    basket->SetOriginatedHere(true);
    // Until its orders go, the basket is only a proposal: its bench file
    // goes with it when it is declined.
    basket->SetAnalysisOnly(true);
    const std::string id = basket->GetBasketId();
    if (id.empty() || !ValidateBasketId(id))
      return {};

    const StreamingBasketOrderSettings settings = m_station.facts.GetSettings();
    if (settings.confirmBasket) {
      const std::string question = m_box.instruction + " " + dov::FormatPriceText(static_cast<double>(m_quantity)) +
                                   " " + m_template->m_name + " @ " + m_box.priceChoice + "\n\nBasket ID " + id +
                                   "\n\nDo you wish to continue?";
      // Declining gives the new basket back, as does a no or a refusal at the dollar limit further
      // down.
      if (!m_prompts.AskYesNo(question, "QEL", false)) {
        DiscardUnsent(*basket);
        return {};
      }
    }

    // Side and customer go in before the bench file is written and the totals are recalculated, so
    // both steps see the basket as it will be sent.
    basket->SetSideCode(ParseBasketSideWord(m_box.instruction));
    basket->SetCustomer(m_box.customer);
    if (const int error = basket->SaveBenchFile(); error != 0)
      BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
                "CStreamingQuotesDlg::OnBnClickedButtonBasketSendOrder() bench file of basket '%s' not written (%d)",
                id.c_str(), error);

    // Has to run before Totals() is read, since the side and customer were only just set.
    basket->Recalculate();
    const double total = basket->Totals().money.projectedCost;
    // A negative limit counts as 0, so any basket with a projected cost above 0 exceeds it. A cost
    // equal to the limit passes.
    const double limit = std::max(0.0, settings.basketDollarLimit);
    if (total > limit) {
      const std::string money = fmt::sprintf("%.2f", total);
      if (settings.disallowAboveLimit) {
        const std::string text =
            fmt::sprintf("Your basket order for $%s exceeds your dollar limit.  Basket not sent.", money);
        BugOutLog(4, kStreamingBasketOrderSource, __LINE__, "%s", text.c_str());
        m_prompts.ShowSystemError(text);
        DiscardUnsent(*basket);
        return {.ok = false, .message = text, .focusControl = 0};
      }
      const std::string text =
          fmt::sprintf("Your basket order for $%s exceeds your dollar limit.\nDo you still want to send it?", money);
      BugOutLog(4, kStreamingBasketOrderSource, __LINE__, "%s", text.c_str());
      if (!m_prompts.AskYesNo(text, "QEL", false)) {
        DiscardUnsent(*basket);
        return {};
      }
    }
    return {.ok = SendOrder(*basket)};
  } catch (const std::exception &e) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::OnBnClickedButtonBasketSendOrder() failed: %s", e.what());
    return {};
  }
}

// The flag is set before the reference is dropped, because the release may end the basket. Do not
// touch the basket after this call.
void StreamingBasketOrder::DiscardUnsent(Basket &basket) {
  basket.SetAnalysisOnly(true);
  basket.Release();
}

// Works in four steps: collect the lines and group them by account, check credit, price the lines,
// then send and book. A false return comes before the first order goes out, so nothing has been
// sent in that case. Once sending starts, a failing line is dropped alone and the result is still
// true.
bool StreamingBasketOrder::SendOrder(Basket &basket) {
  const StreamingBasketOrderSettings settings = m_station.facts.GetSettings();
  const std::string side = FormatBasketSideWord(ParseBasketSideWord(m_box.instruction));
  if (side.empty()) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::SendOrder() instruction '%s' is no side: basket '%s' not sent",
              m_box.instruction.c_str(), basket.GetBasketId().c_str());
    return false;
  }
  const std::string defaultCustomer = m_station.facts.GetDefaultCustomer();

  // The lines that take part, each with the account its order goes to.
  std::vector<Line> lines;
  std::vector<AccountCheck> accounts;
  for (size_t i = 0; i < basket.GetItemCount(); ++i) {
    BasketItem *item = basket.GetItem(i);
    if (!item)
      continue;
    // Cancelled shares are open again: a target of 1000 with 600 sent and 100 cancelled leaves
    // 500.
    const double remaining = item->GetTargetQuantity() - (static_cast<double>(item->GetSentQuantity()) -
                                                          static_cast<double>(item->GetCancelledQuantity()));
    const double shares = std::floor(remaining + 0.5);
    // Tested before the cast to int32_t, which could not hold such a value. Amounts that round to
    // less than one share, negative ones included, are dropped quietly below.
    if (!std::isfinite(shares) || shares > static_cast<double>(std::numeric_limits<int32_t>::max())) {
      BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
                "CStreamingQuotesDlg::SendOrder() line '%s' of %.0f shares is more than one order carries: not sent",
                item->GetSymbol().c_str(), remaining);
      continue;
    }
    if (shares < 1)
      continue;
    Line line{.item = item, .symbol = item->GetSymbol(), .quantity = static_cast<int32_t>(shares)};
    line.account = m_box.customer;
    // Only an order entered for the default customer is redirected, symbol by symbol, so one
    // basket can spread over several accounts. Another customer typed in the box gets all of the
    // lines.
    if (!defaultCustomer.empty() && line.account == defaultCustomer)
      line.account = m_station.facts.GetDefaultCustomerForSymbol(line.symbol);
    if (line.account.empty()) {
      BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
                "CStreamingQuotesDlg::SendOrder() no account for '%s': not sent", line.symbol.c_str());
      continue;
    }
    auto found = std::find_if(accounts.begin(), accounts.end(),
                              [&line](const AccountCheck &each) { return each.account == line.account; });
    // One record per distinct account, so the credit check sees all orders of that account as one
    // batch. An account without a customer record loses its lines, not the whole basket.
    if (found == accounts.end()) {
      const std::optional<BasketOrderCustomer> record = m_station.facts.FindOrAddKtwCustomer(line.account);
      if (!record) {
        BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
                  "CStreamingQuotesDlg::SendOrder() no customer record for '%s': '%s' not sent", line.account.c_str(),
                  line.symbol.c_str());
        continue;
      }
      AccountCheck check;
      check.account = line.account;
      check.customer = *record;
      // The box's own customer keeps the capacity stored by the validation; other accounts use the
      // one from their record.
      if (line.account == m_box.customer)
        check.customer.capacity = m_box.capacity;
      accounts.push_back(std::move(check));
      // push_back may move the vector's storage and invalidate the earlier iterator, so it is
      // taken anew.
      found = accounts.end() - 1;
    }
    double usdLast = 0;
    if (const Security *security = m_station.market.FindOrAddSecurity(line.symbol))
      usdLast = security->GetLast() * m_station.market.GetCurrencyConversionRate(security->GetCurrency(), "USD");
    // A useless price becomes 0 so that the line is counted as unpriced instead of distorting the
    // batch. A last of 50 at a rate of 1.1 goes in as 55.
    if (!std::isfinite(usdLast) || usdLast < 0)
      usdLast = 0;
    if (usdLast == 0)
      found->unpricedShares += line.quantity;
    found->batch.AddOrder(side, line.quantity, line.symbol, usdLast, line.account);
    lines.push_back(std::move(line));
  }

  // Runs before the price prompts, so the trader is not asked for prices of a basket that credit
  // refuses.
  if (!PassCreditGate(lines, accounts))
    return false;

  BugOutLog(4, kStreamingBasketOrderSource, __LINE__, "CStreamingQuotesDlg::SendOrder() Send of Basket '%s'",
            basket.GetBasketId().c_str());
  const char letter = BasketPriceLetter(m_box.priceChoice, BasketBasisKind::kSend);
  // These two letters need no quote: PriceLines is left out, the line prices stay 0 and SendLine
  // takes its price words from the letter.
  const bool atMarket = letter == 'M' || letter == 'C';
  if (!atMarket && !PriceLines(lines, letter))
    return false;

  // Comes after PriceLines, which has put new working prices on the items.
  basket.Recalculate();
  basket.ClearNotYetSent();
  for (const Line &line : lines) {
    // A price of 0 is normal for a market letter, hence the atMarket test. Otherwise it means the
    // line has no price and must not go out.
    if (line.price == kBasketPriceSkip || (!atMarket && line.price == 0))
      continue;
    SendLine(basket, line, letter, accounts, settings);
  }

  BookSentBasket(basket, m_station.market, m_station.sender, "CStreamingQuotesDlg::SendOrder()");
  if (settings.dontResetBasketPrice != 1)
    m_box.priceChoice = kStreamingBasketPriceChoices[0];
  return true;
}

// Asks the server about every account first and only then runs the local checks, so no local
// question appears for a basket the server turns down. A false return refuses the whole basket,
// not just one account. It sends no orders and removes no lines; it can only mark an account for
// SendLine to filter.
bool StreamingBasketOrder::PassCreditGate(std::vector<Line> &lines, std::vector<AccountCheck> &accounts) {
  const std::string branch = m_station.facts.GetBranch();
  const std::string station = m_station.facts.GetStationId();
  for (const AccountCheck &check : accounts) {
    const std::optional<BasketServerCreditAnswer> answer =
        m_station.credit.CheckOrdersOnServer(check.batch, check.account);
    // No answer is not a refusal: the account goes on to the local check.
    if (!answer)
      continue;
    // Code 1 passes silently, -1 and -2 pass with a notice, and any other code sends the notice
    // and also stops the basket. The notice goes out before the stop, so it is sent in both cases.
    const bool go = answer->code == 1 || answer->code == -1 || answer->code == -2;
    const std::string text = fmt::sprintf("Tarv6 (QEL) BASKET Credit Check%s: %s.", go ? "" : " Error", answer->text);
    if (answer->code != 1)
      m_station.sender.SendNotice(text, 1, branch, station, check.account);
    if (!go) {
      m_prompts.ShowMessage(text);
      return false;
    }
  }

  const std::string side = FormatBasketSideWord(ParseBasketSideWord(m_box.instruction));
  for (AccountCheck &check : accounts) {
    const BasketLocalCreditAnswer local = m_station.credit.CheckCreditLimit(check.account, check.batch);
    const int k = local.code;
    // Code 4 matters only with more than 5000 unpriced shares: 5000 passes, 5001 goes on to the
    // count below. Codes other than 2, 3 and 4 need nothing further.
    if (k != 2 && k != 3 && !(k == 4 && check.unpricedShares > kMostUnpricedShares))
      continue;
    long total = 0;
    long establishing = 0;
    for (const Line &line : lines) {
      if (line.account != check.account)
        continue;
      ++total;
      // Asked for the account named by the local answer, while the lines are picked by the account
      // they are sent to.
      if (m_station.credit.IsEstablishingTrade(local.account, side, line.quantity, line.symbol))
        ++establishing;
    }
    // An account whose lines only reduce positions passes whatever the code was.
    if (total < 1 || establishing < 1)
      continue;
    // Code 2 is a warning only; the account's orders still go.
    if (k == 2) {
      m_prompts.ShowMessage(kApproachingLimit + local.message);
      continue;
    }
    if (k == 4) {
      m_prompts.ShowMessage(kApproachingUnpriced + local.message);
      return false;
    }
    if (establishing == total) {
      m_prompts.ShowMessage(kEveryOrderEstablishing + local.message);
      return false;
    }
    // With 10 orders of which 4 establish a position, the text offers to send 6 of 10. Cancelling
    // refuses the whole basket, other accounts included.
    if (!m_prompts.AskOkCancelError(fmt::sprintf(kSomeOrdersEstablishing, total - establishing, total, local.message),
                                    "QEL"))
      return false;
    // Nothing is removed here; SendLine reads the mark and leaves out the establishing orders one
    // by one.
    check.withoutEstablishing = true;
    check.checkedAccount = local.account;
  }
  return true;
}

// Returns false only when the trader cancels. After true, a line holds a quote, a typed limit, or
// the market or skip marker. The same value is put on the basket item, so that the recalculation
// in SendOrder follows the choice.
bool StreamingBasketOrder::PriceLines(std::vector<Line> &lines, char letter) {
  int missing = 0;
  std::string names;
  for (Line &line : lines) {
    line.price = BasketOrderQuote(m_station.market.FindOrAddSecurity(line.symbol), letter);
    line.item->SetWorkingPrice(line.price);
    // The helper collects the names and the count that make up the question below.
    if (line.price == 0)
      AddMissingSymbol(names, missing, line.symbol);
  }
  if (missing == 0)
    return true;

  const std::string text = fmt::sprintf("There are %d symbols for which I don't have prices...(%s)", missing, names);
  const int choice = AskMissingPricesChoice(m_prompts, text, "Basket Price Alert");
  if (choice == 3)
    return false;
  for (Line &line : lines) {
    if (line.price != 0)
      continue;
    // Choice 2 sends all lines without a price at the market; choice 1 asks line by line. Lines
    // that had a quote keep it in either case.
    line.price = choice == 2 ? kBasketPriceMarket : PromptLinePrice(line, letter);
    line.item->SetWorkingPrice(line.price);
  }
  return true;
}

double StreamingBasketOrder::PromptLinePrice(const Line &line, char letter) {
  return AskBasketLinePrice(m_prompts, BasketOrderPriceLabel(letter), line.symbol, "CStreamingQuotesDlg::SendOrder()");
}

// Builds and sends the order of one line. Every early return drops this line alone, and SendOrder
// carries on with the next. The item's sent quantity changes only at the very end, so a dropped
// line still counts as left to send.
void StreamingBasketOrder::SendLine(Basket &basket, const Line &line, char letter,
                                    const std::vector<AccountCheck> &accounts,
                                    const StreamingBasketOrderSettings &settings) {
  const std::string symbol = UpperCopy(line.symbol);
  if (!ValidateSymbol(symbol, false, 0, false)) {
    BugOutLog(4, kStreamingBasketOrderSource, __LINE__, "CStreamingQuotesDlg::SendOrder() Skipping invalid symbol '%s'",
              symbol.c_str());
    return;
  }
  const std::string destination = m_station.sender.ResolveDestination(m_box.route, symbol);
  if (destination.empty()) {
    BugOutLog(4, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::SendOrder() Destination Queue empty for basket order '%s'", symbol.c_str());
    return;
  }
  const auto check = std::find_if(accounts.begin(), accounts.end(),
                                  [&line](const AccountCheck &each) { return each.account == line.account; });
  if (check == accounts.end())
    return;
  const std::string side = FormatBasketSideWord(ParseBasketSideWord(m_box.instruction));
  // The other half of the credit gate: the trader agreed to send only orders that do not establish
  // a position, so this one is logged and left out.
  if (check->withoutEstablishing &&
      m_station.credit.IsEstablishingTrade(check->checkedAccount, side, line.quantity, symbol)) {
    BugOutLog(4, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::SendOrder() Customer '%s' exceeded Credit Limit, Establishing order to '%s %ld %s' "
              "not sent",
              line.account.c_str(), side.c_str(), long{line.quantity}, symbol.c_str());
    return;
  }

  std::string priceWords;
  // The close is tested first because it applies to the whole basket. A line with the market
  // marker goes as plain MKT even though the basket was priced by quote; the remaining lines carry
  // their limit as text.
  if (letter == 'C')
    priceWords = "MKT CLO";
  else if (letter == 'M' || line.price == kBasketPriceMarket)
    priceWords = "MKT";
  else
    priceWords = dov::FormatPriceTrimmed4(line.price);

  const std::string station = m_station.facts.GetStationId();
  const std::string trader = m_station.facts.GetTraderId();
  dov::ZovevOrder record;
  record.branch = m_station.facts.GetBranch();
  record.side = side;
  record.symbol = symbol;
  record.quantity = line.quantity;
  record.priceText = priceWords;
  // Parsed from the very words stored as the price text, so the order's type and its text cannot
  // disagree.
  dov::ParseOrderTypeWords(record.priceType, priceWords.c_str());
  record.tif = "DAY";
  record.account = line.account;
  record.onBehalfOfCompId = line.account;
  record.onBehalfOfLocation = basket.GetBasketId();
  record.capacity = OrderAppliers::ProgramTradeRule80A(check->customer.capacity, settings.indexArb);
  record.destination = m_station.facts.GetFirm();
  record.targetLocation = destination;
  // The account line carries the trader and the basket id; the order
  // instructions and the items follow it.
  std::string extra = line.account + "." + trader + "." + basket.GetBasketId();
  // The parts are separated by spaces and their order is fixed. Account ACCT1, trader TR, basket
  // B7 and station 12 give "ACCT1.TR.B7 S-12"; the instruction text goes in before the S- item,
  // the underlying after it.
  if (!m_box.orderInstructions.empty())
    extra += " " + m_box.orderInstructions;
  extra += " S-" + station;
  if (!basket.GetUnderlying().empty())
    extra += " U-" + basket.GetUnderlying();
  // All three have to hold: a customer that locates its own shares, a side word containing SSHRT,
  // and the setting that allows it.
  if (check->customer.selfLocate && side.find("SSHRT") != std::string::npos && settings.defaultToLocated)
    extra += " A-SELFLOC";
  record.ReplaceCustomerExtra(extra);

  NewOrderRequest request;
  request.FromZovevOrder(record, {.traderId = trader, .station = station});
  // Declining one order skips that line only; the remaining lines are still offered.
  if (settings.confirmEachOrder && !m_prompts.ConfirmTransmit(request))
    return;
  // Counted only when the sender reports success. SendOrder subtracts this amount when it works
  // out what is left, so counting a failed order would hide shares that were not sent.
  if (m_station.sender.SendNewOrder(request, destination))
    line.item->AddSentQuantity(line.quantity);
}

// Opens the stock order bar filled in for one selected line, and sends nothing by itself. Any
// selection other than exactly one line is ignored without a message.
StreamingBasketOrderResult StreamingBasketOrder::OnSendOrderToNeutralize(const std::vector<NeutralizeLine> &selected,
                                                                         const std::string &customer) {
  if (selected.size() != 1)
    return {};
  BoxGuard guard(m_boxOpen);
  if (guard.Refused()) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::OnSendOrderToNeutralize() a box of the basket order is open: refused");
    return {};
  }
  const NeutralizeLine &line = selected.front();
  const double d = line.deviation;
  if (!std::isfinite(d)) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::OnSendOrderToNeutralize() deviation of '%s' is no number: nothing sent",
              line.symbol.c_str());
    return {};
  }
  if (d == 0)
    return Refuse("Deviation of zero.  Nothing to neutralize.", 0);
  // Half a share is the smallest deviation that rounds to a whole one: 0.4 is refused, 0.5 becomes
  // 1. Checking it here means the quantity below is at least 1.
  if (std::fabs(d) < 0.5)
    return Refuse("Need at least one share to send order.  Nothing to neutralize.", 0);
  if (auto refused = CheckCustomer(customer, Controls::kNeutralizeCustomer))
    return *refused;
  const std::optional<int32_t> shares = NeutralizeQuantity(d);
  if (!shares) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::OnSendOrderToNeutralize() deviation %.0f of '%s' is more than one order "
              "carries: nothing sent",
              d, line.symbol.c_str());
    return {};
  }
  const std::string underlying = m_template ? m_template->m_underlying : std::string();
  // The order works against the deviation: 250.4 opens a Sell of 250, -250.6 a Buy of 251.
  const bool opened =
      m_station.sender.OpenStockOrderBar(d > 0 ? "Sell" : "Buy", line.symbol, *shares, customer, underlying);
  return {.ok = opened};
}

// Prepares the list's header from the station, template and customer and leaves checks, items and
// saving to RunNeutralizeExport. The customer is not trimmed on the way, so spaces around it lead
// to a refusal.
StreamingBasketOrderResult StreamingBasketOrder::OnExportToListToNeutralize(const std::vector<NeutralizeLine> &lines,
                                                                            const std::string &customer) {
  BoxGuard guard(m_boxOpen);
  if (guard.Refused()) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
              "CStreamingQuotesDlg::OnExportToListToNeutralize() a box of the basket order is open: refused");
    return {};
  }
  const std::string underlying = m_template ? m_template->m_underlying : std::string();
  NeutralizeList list;
  list.branch = m_station.facts.GetBranch();
  list.stationId = m_station.facts.GetStationId();
  list.originatedHere = true;
  list.description = "Neutralize " + underlying + " for customer " + customer;
  list.customer = customer;
  list.basketReference = underlying;
  // The list goes to the List Analysis window, which sends it without a
  // question of its own.
  return RunNeutralizeExport(std::move(list), lines, underlying, m_prompts, m_lists,
                             "CStreamingQuotesDlg::OnExportToListToNeutralize()", Controls::kNeutralizeCustomer, false);
}

// The list comes by value with its header filled in; its items are rebuilt here from the lines.
// The caller says which control gets the focus on a bad customer, which name goes into the log and
// whether the trader is asked first. An ok result means the list was both saved and handed over
// for showing.
StreamingBasketOrderResult RunNeutralizeExport(NeutralizeList list, const std::vector<NeutralizeLine> &lines,
                                               const std::string &subject, NeutralizePrompts &prompts,
                                               NeutralizeListSink *lists, const char *caller, int customerControl,
                                               bool ask) {
  const auto refuse = [&prompts](const std::string &text, bool systemModal, int focus) {
    if (systemModal)
      prompts.ShowSystemError(text);
    else
      prompts.ShowMessage(text);
    return StreamingBasketOrderResult{.ok = false, .message = text, .focusControl = focus};
  };
  if (const std::optional<NeutralizeCustomerRefusal> refused = CheckNeutralizeCustomer(list.customer))
    return refuse(refused->text, refused->systemModal, customerControl);
  list.items.clear();
  for (const NeutralizeLine &line : lines) {
    // Lines that are no stock, have no finite deviation or round to zero shares are left out
    // without a message. A list left empty by this is refused below.
    if (!line.stock || !std::isfinite(line.deviation) || std::fabs(line.deviation) < 0.5)
      continue;
    const std::optional<int32_t> shares = NeutralizeQuantity(line.deviation);
    if (!shares) {
      BugOutLog(1, kStreamingBasketOrderSource, __LINE__,
                "%s deviation %.0f of '%s' is more than one order carries: left out", caller, line.deviation,
                line.symbol.c_str());
      continue;
    }
    // Here the side is a single letter, and again opposite to the deviation: above 0 sells, below
    // 0 buys.
    list.items.push_back({.symbol = line.symbol, .quantity = *shares, .side = line.deviation > 0 ? "S" : "B"});
  }
  if (list.items.empty())
    return refuse("No items to neutralize.", false, 0);
  // The list's orders go out as soon as it is made: the trader sees how many
  // and for whom first.
  const std::string question =
      fmt::sprintf("You are about to send %ld orders to neutralize %s for customer %s.\n\nDo you wish to continue?",
                   static_cast<long>(list.items.size()), subject, list.customer);
  // With ask false the prompt is not reached, so the export goes straight on to saving.
  if (ask && !prompts.AskYesNo(question, "QEL", false))
    return {};
  // The null test comes first, so a missing sink ends in the same refusal as a failed save.
  // Showing the list waits for the save to succeed.
  if (!lists || !lists->SaveList(list)) {
    BugOutLog(1, kStreamingBasketOrderSource, __LINE__, "%s list '%s' not saved", caller, list.description.c_str());
    return refuse("Cannot save List File.", false, 0);
  }
  lists->AddAndShow(list);
  return {.ok = true};
}

} // namespace qel
