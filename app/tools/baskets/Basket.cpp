/*
 * Keeps a basket's lines in step with its orders and works out what the basket costs, earns and is
 * worth as an index. An order enters through Basket::AddOrder, which finds or makes the line for
 * its symbol; the line turns its orders into signed shares and sums them, and reports whether a
 * figure moved. A move leads to OnChange, which runs Recalculate, then CalculateIndexValues, then
 * posts to the listening windows. That order matters, because the index figures divide the money
 * totals. Lines are owned by m_items, while m_itemOrder points to the same lines.
 */
#include "app/tools/baskets/Basket.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/printf.h>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kBasketSource = "Basket.cpp";
constexpr size_t kBasketKeyLength = 127;

struct SideWord {
  char code;
  const char *word;
};
// Used in both directions, so each code and each word appears once. The words must match in full:
// "sshrt" gives 'H', while "SELL" is not in the table and gives no code.
constexpr SideWord kSideWords[] = {{'B', "BUY"},   {'-', "BUY MINUS"}, {'S', "SL"},
                                   {'H', "SSHRT"}, {'+', "SL PLUS"},   {'X', "SSHRT EXEMPT"}};

// The casts are needed because toupper is undefined for a negative char, which a byte above 127
// can be.
bool SameWordIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A quote that is no finite number counts as missing.
double QuoteOrZero(double value) { return std::isfinite(value) ? value : 0; }

// Keeps a divisor that was not set from causing a division by zero.
double OneWhenZero(double value) { return value == 0 ? 1 : value; }

std::string TrimmedField(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin]))
    ++begin;
  while (end > begin && blank(text[end - 1]))
    --end;
  return std::string(text.substr(begin, end - begin));
}

} // namespace

// Reads plain prices directly and splits a number with an exponent at the e: "1.5e3" is read as
// 1.5 and 3 and gives 1500. Either half failing fails the whole.
dov::NumberOr<double> ReadBasketNumber(std::string_view text, std::string_view field) {
  const std::string trimmed = TrimmedField(text);
  const size_t e = trimmed.find_first_of("eE");
  if (e == std::string::npos)
    return dov::ReadPrice(trimmed, field);
  const dov::NumberOr<double> mantissa = dov::ReadPrice(std::string_view(trimmed).substr(0, e), field);
  if (!mantissa)
    return mantissa;
  const dov::NumberOr<int32_t> exponent =
      dov::ReadInt32InRange(std::string_view(trimmed).substr(e + 1), field, -400, 400);
  if (!exponent)
    return exponent.error();
  // The range check on the exponent does not rule out overflow: 1e400 passes it and becomes
  // infinite here, so the product is tested as well.
  const double value = *mantissa * std::pow(10.0, *exponent);
  if (!std::isfinite(value))
    return dov::NumberError{std::string(field), trimmed.substr(0, 40), dov::NumberFault::kNotFinite};
  return dov::NumberOr<double>(value, trimmed.size());
}

// Returns 0 for an unknown word. Basket::AddOrder stores that as the side, which leaves the side
// open for the next order to settle.
char ParseBasketSideWord(std::string_view word) {
  for (const SideWord &side : kSideWords)
    if (SameWordIgnoringCase(word, side.word))
      return side.code;
  return 0;
}

std::string FormatBasketSideWord(char code) {
  for (const SideWord &side : kSideWords)
    if (side.code == code)
      return side.word;
  return {};
}

std::string MakeOneCharText(char c) { return c == 0 ? std::string() : std::string(1, c); }

// ---- FillAdjustment

FillAdjustment FillAdjustment::Parse(std::string_view text, const std::string &defaultCurrency) {
  std::string_view fields[4];
  size_t count = 0;
  // Splits into at most four fields: "0.5;A;fee;USD" gives the amount 0.5, operation 'A', comment
  // "fee" and currency "USD". Fields that are absent stay empty, and text after a fourth semicolon
  // is ignored.
  while (count < 4) {
    const size_t semicolon = text.find(';');
    fields[count++] = text.substr(0, semicolon);
    if (semicolon == std::string_view::npos)
      break;
    text.remove_prefix(semicolon + 1);
  }
  FillAdjustment read;
  double amount = 0;
  const std::string amountText = TrimmedField(fields[0]);
  if (!amountText.empty()) {
    const dov::NumberOr<double> number = ReadBasketNumber(amountText, "fill adjustment amount");
    if (!number) {
      BugOutLog(1, kBasketSource, __LINE__, "FillAdjustment::Parse() %s", number.error().Describe().c_str());
      // An unreadable amount is treated as zero, which makes the whole adjustment fall back to its
      // defaults below.
      amount = 0;
    } else {
      amount = *number;
    }
  }
  const char operation = fields[1].empty() ? 'N' : fields[1][0];
  const std::string comment(fields[2].substr(0, 7));
  std::string currency = TrimmedField(fields[3].substr(0, 3));
  const bool known = operation == 'A' || operation == 'D' || operation == 'M' || operation == 'S';
  // All four fields are taken or none: with a zero amount or an unknown operation the comment and
  // currency read are dropped too, and the currency becomes the default one.
  if (amount != 0 && known) {
    read.amount = amount;
    read.operation = operation;
    read.comment = comment;
    read.currency = currency;
  }
  if (read.currency.empty())
    read.currency = defaultCurrency.substr(0, 3);
  return read;
}

// Writes the fields in the order Parse reads them. Six significant digits are kept, so 1234567 is
// written as 1.23457e+06, the exponent form that ReadBasketNumber splits.
std::string FillAdjustment::Format() const {
  return fmt::sprintf("%.6g;%c;%s;%s", amount, operation, comment, currency);
}

bool FillAdjustment::IsValid() const {
  return amount != 0 && std::isfinite(amount) &&
         (operation == 'A' || operation == 'D' || operation == 'M' || operation == 'S');
}

// ---- BasketItem

BasketItem::BasketItem(std::string_view symbol, double targetQuantity)
    : m_changeTime(plat::GetSystemTimeAsFileTime()), m_symbol(symbol.substr(0, kBasketSymbolLength)),
      m_targetQuantity(targetQuantity) {}

// Marks the line as changed. Basket::GetChangeCount adds up these counts, so a setter that skips
// this call goes unnoticed there.
void BasketItem::Touch() {
  m_changeTime = plat::GetSystemTimeAsFileTime();
  ++m_changeCount;
}

void BasketItem::AddSentQuantity(int64_t quantity) {
  m_sentQuantity += quantity;
  Touch();
}

void BasketItem::SetTargetQuantity(double quantity) {
  m_targetQuantity = quantity;
  Touch();
}

// Sets six figures with a single touch. They hold until an order is attached, when the sums over
// the orders replace them, apart from the target and the benchmark.
void BasketItem::SetFileFigures(double target, int64_t sent, int64_t cancelled, double benchmark, int64_t executed,
                                double executedMoney) {
  m_targetQuantity = target;
  m_sentQuantity = sent;
  m_cancelledQuantity = cancelled;
  m_benchmarkPrice = benchmark;
  m_executedQuantity = executed;
  m_executedMoney = executedMoney;
  Touch();
}

namespace {

// -1 for an order on the other side of the basket.
int64_t SignOf(const BasketOrderIdentity &order, char sideLetter) {
  // Compares just the first letter, so "SL" and "SSHRT" both match 'S'. While the basket's side is
  // unknown (0) the sign is 1; with a known side, an order without side text counts as the other
  // side.
  const std::string side = order.GetSideText();
  return sideLetter != 0 && (side.empty() || side[0] != sideLetter) ? -1 : 1;
}

} // namespace

// Works out what one order adds to its line. Every figure carries the sign, so an order on the
// opposite side reduces the sums: 200 executed at 10 then gives -200 shares and -2000 money. A
// child order gives an all-zero share.
BasketItem::OrderShare BasketItem::ShareOf(const BasketOrderRoles &order, char sideLetter) {
  OrderShare share;
  if (order.identity.IsChildOrder())
    return share;
  const int64_t sign = SignOf(order.identity, sideLetter);
  share.ordered = sign * order.fills.GetTotalQuantity();
  // The raise is the part of the order that may lift the line's target. Excluded orders still
  // count as ordered, but leave the target alone.
  if (!order.identity.IsExcludedFromTarget() && !order.identity.HasCustomerExtraR())
    share.raise = share.ordered;
  if (const std::optional<BasketParentFigures> parent = order.fills.GetMasterOrder()) {
    share.parent = true;
    // A parent's sent quantity is built from its parts: 300 executed, 200 open and 100 cancelled
    // make 600. The first operand is widened to 64 bits so that the sum is not limited to 32.
    share.sent = sign * (int64_t{parent->executed} + parent->openIntraday + parent->cancelled);
    if (parent->available > 0)
      share.remaining = sign * parent->available;
  } else {
    share.sent = sign * order.fills.GetQuantity();
    share.remaining = sign * order.fills.GetRemainingQuantity();
  }
  share.executed = sign * order.fills.GetExecutedTotal();
  share.cancelled = sign * order.fills.GetCancelledQuantity();
  share.open = sign * order.fills.GetOpenQuantity();
  // A price that is no number adds nothing rather than poisoning the line.
  const double average = order.fills.GetAveragePrice();
  if (std::isfinite(average))
    share.money = average * static_cast<double>(share.executed);
  return share;
}

// Recounts every order from scratch and records the side letter used. Afterwards m_shares runs
// parallel to m_orders, which the short path in AddOrder depends on.
void BasketItem::CountShares(char sideLetter) {
  m_shares.resize(m_orders.size());
  m_parentShares = 0;
  m_sharesSide = sideLetter;
  m_sharesOrdered = 0;
  m_sharesRaise = 0;
  for (size_t i = 0; i < m_orders.size(); ++i) {
    m_shares[i] = ShareOf(m_orders[i], sideLetter);
    m_parentShares += m_shares[i].parent ? 1 : 0;
    m_sharesOrdered += m_shares[i].ordered;
    m_sharesRaise += m_shares[i].raise;
  }
}

bool BasketItem::AddOrder(BasketOrderRoles order, char sideLetter, const Basket &basket) {
  // Once per order: both roles name the same order.
  const auto found = std::find_if(m_orders.begin(), m_orders.end(),
                                  [&order](const BasketOrderRoles &each) { return &each.identity == &order.identity; });
  bool changed = false;
  // The short path needs shares that match the orders one to one and were signed for the same
  // side, because a changed side flips signs. It also needs a line without parents, whose shares
  // can move with the updates of other orders.
  if (found != m_orders.end() && m_shares.size() == m_orders.size() && m_parentShares == 0 &&
      m_sharesSide == sideLetter) {
    // Only this order's share moves: the others' figures change with their
    // own updates.
    OrderShare &share = m_shares[static_cast<size_t>(found - m_orders.begin())];
    const OrderShare now = ShareOf(*found, sideLetter);
    // Swaps the old share for the new one in the running sum: with 1000 in total, a share going
    // from 300 to 500 gives 1200.
    m_sharesOrdered += now.ordered - share.ordered;
    m_sharesRaise += now.raise - share.raise;
    share = now;
    // The order has just become a parent. A full recount also updates m_parentShares, so later
    // updates leave the short path.
    if (now.parent) {
      changed = RefreshFromOrders(sideLetter);
    } else {
      changed = SetFiguresFromShares();
    }
  } else {
    if (found == m_orders.end())
      m_orders.push_back(order);
    changed = RefreshFromOrders(sideLetter);
  }
  m_orderedQuantity = m_sharesOrdered;
  // For a basket from elsewhere the target follows the orders upwards and is not lowered here: a
  // target of 500 with a raise of 800 becomes 800, and one of 1000 stays.
  if (!basket.IsOriginatedHere() && !basket.IsBackedOut() && static_cast<double>(m_sharesRaise) > m_targetQuantity)
    m_targetQuantity = static_cast<double>(m_sharesRaise);
  return changed;
}

bool BasketItem::RefreshFromOrders(char sideLetter) {
  // A line read back from its bench file has no orders until the router
  // replays them; its figures from the file stand until then.
  if (m_orders.empty())
    return false;
  CountShares(sideLetter);
  return SetFiguresFromShares();
}

bool BasketItem::SetFiguresFromShares() {
  // Summed in the orders' order, as a count of every order sums them.
  int64_t sent = 0, remaining = 0, executed = 0, cancelled = 0, open = 0;
  double money = 0;
  for (const OrderShare &share : m_shares) {
    sent += share.sent;
    remaining += share.remaining;
    executed += share.executed;
    cancelled += share.cancelled;
    open += share.open;
    money += share.money;
  }
  // The exact comparison of money works because unchanged shares added in the same order round the
  // same way. Equal figures mean no touch and, through the false result, no message to the
  // windows.
  if (sent == m_sentQuantity && executed == m_executedQuantity && cancelled == m_cancelledQuantity &&
      remaining == m_remainingQuantity && open == m_openQuantity && money == m_executedMoney)
    return false;
  m_sentQuantity = sent;
  m_executedQuantity = executed;
  m_cancelledQuantity = cancelled;
  m_remainingQuantity = remaining;
  m_openQuantity = open;
  m_executedMoney = money;
  Touch();
  return true;
}

// ---- Basket

Basket::Basket(BasketServices &services, BasketOwner *owner) : m_services(services), m_owner(owner) {}

Basket::~Basket() = default;

// Joins the parts with just the first two characters of the id: "BR1", 20261216, "WS01" and "A7B"
// give "BR120261216WS01_A7". Ids that differ from the third character on share a key. An empty id
// leaves the key ending in the underscore.
std::string Basket::FormatBasketKey(const std::string &branch, int32_t date, const std::string &station,
                                    const std::string &basketId) {
  const char first = basketId.size() > 0 ? basketId[0] : 0;
  const char second = basketId.size() > 1 ? basketId[1] : 0;
  std::string key = fmt::sprintf("%s%ld%s_", branch, static_cast<long>(date), station);
  if (first != 0) {
    key += first;
    if (second != 0)
      key += second;
  }
  return key.substr(0, kBasketKeyLength);
}

// Gives up one hold on the basket; the last one hands it back to the owner. Without an owner
// nothing more happens.
void Basket::Release() {
  if (m_released)
    return;
  if (--m_refCount > 0)
    return;
  if (!m_owner)
    return;
  // Once handed back the basket is the owner's to delete; a second
  // Release through a stale holder must not hand it back twice.
  m_released = true;
  m_owner->RollBackBasketID(*this);
  // The bench file goes only for a basket kept for analysis or preview. AddOrder clears the
  // analysis flag, so a basket with orders keeps its file unless it is a preview.
  if (m_analysisOnly || m_preview)
    m_owner->DeleteBenchFile(*this);
  // Has to come last, since the owner may delete the basket here and its members must not be
  // touched afterwards.
  m_owner->Remove(*this);
}

void Basket::AddFillAdjustment(const FillAdjustment &adjustment) {
  if (adjustment.operation == 'D' && adjustment.amount == 0) {
    BugOutLog(1, kBasketSource, __LINE__, "Basket('%s') fill adjustment 'D' of 0 skipped", m_key.c_str());
    return;
  }
  m_fillAdjustments.push_back(adjustment);
}

// Replaces the list, passing the entries through the same check as single additions. The argument
// must not be the basket's own list, which is emptied first.
void Basket::SetFillAdjustments(const std::vector<FillAdjustment> &adjustments) {
  m_fillAdjustments.clear();
  for (const FillAdjustment &adjustment : adjustments)
    AddFillAdjustment(adjustment);
}

// Without an owner the result is a platform error code; otherwise the owner's result is passed on
// unchanged.
int Basket::SaveBenchFile() {
  if (!m_owner) {
    BugOutLog(1, kBasketSource, __LINE__, "Basket::SaveBenchFile('%s') the basket has no collection: not written",
              m_basketName.c_str());
    return static_cast<int>(plat::kErrorInvalidParameter);
  }
  return m_owner->SaveBenchFile(*this);
}

// Cuts the symbol to kBasketSymbolLength and returns null when it is empty or already has a line,
// so symbols that agree up to that length cannot both be added.
BasketItem *Basket::AddItem(std::string_view symbol, double targetQuantity) {
  const std::string key(symbol.substr(0, kBasketSymbolLength));
  if (key.empty() || m_items.count(key) != 0)
    return nullptr;
  auto item = std::make_unique<BasketItem>(key, targetQuantity);
  BasketItem *added = item.get();
  const auto where = m_items.emplace(key, std::move(item)).first;
  // Inserts the pointer at the position the line took in m_items, so that both run in the same
  // sequence.
  m_itemOrder.insert(m_itemOrder.begin() + std::distance(m_items.begin(), where), added);
  return added;
}

// Starts from the number of lines so that adding an untouched line moves the count as well: two
// lines with 3 and 4 changes give 9.
uint64_t Basket::GetChangeCount() const {
  uint64_t count = m_items.size();
  for (const auto &entry : m_items)
    count += entry.second->GetChangeCount();
  return count;
}

// Looks up the symbol as given, while the keys are cut to kBasketSymbolLength; a caller with a
// longer symbol has to cut it first, as AddOrder does.
BasketItem *Basket::FindItem(std::string_view symbol) {
  const auto found = m_items.find(std::string(symbol));
  return found == m_items.end() ? nullptr : found->second.get();
}

// Keeps one entry per window: advising again replaces the parameter instead of causing a second
// message.
void Basket::Advise(plat::WindowId window, plat::LParam parameter) {
  for (auto &listener : m_listeners) {
    if (listener.first == window) {
      listener.second = parameter;
      return;
    }
  }
  m_listeners.emplace_back(window, parameter);
}

void Basket::Unadvise(plat::WindowId window) {
  std::erase_if(m_listeners, [window](const auto &listener) { return listener.first == window; });
}

// Without listeners nothing is recalculated, so the totals keep their earlier values until a
// caller runs the two calculations itself.
void Basket::OnChange() {
  if (m_listeners.empty())
    return;
  Recalculate();
  CalculateIndexValues();
  // A window may unadvise while its post is made; post to a copy.
  const auto listeners = m_listeners;
  for (const auto &[window, parameter] : listeners) {
    const auto tag = static_cast<plat::WParam>(static_cast<intptr_t>(m_messageTag));
    if (!m_services.PostMessage(window, kMsgBasketChanged, tag, parameter))
      BugOutLog(4, kBasketSource, __LINE__, "Basket::OnChange() PostMessage Failed. Key='%s', hWnd=0x%p\n",
                m_key.c_str(), reinterpret_cast<void *>(static_cast<uintptr_t>(window)));
  }
}

char Basket::GetSideLetter() const {
  if (IsBuySide())
    return 'B';
  if (IsSellSide())
    return 'S';
  return 0;
}

bool Basket::IsSellSide() const {
  return m_sideCode == 'S' || m_sideCode == 'H' || m_sideCode == '+' || m_sideCode == 'X';
}

void Basket::AddOrder(const BasketOrderView &order, Securities &securities) {
  // Counted on every call, also for an order already attached or one refused below for its empty
  // symbol. Release takes the count down again.
  ++m_refCount;
  if (m_sideCode == 0)
    m_sideCode = ParseBasketSideWord(order.GetSideText());
  m_analysisOnly = false;
  const char sideLetter = GetSideLetter();
  // The time comes from the first order that has a valid one; until then it stays 0 and the next
  // order is tried. An order time of 101530 gives hour 10 and minute 15, and the seconds are
  // dropped.
  if (m_basketTime == 0) {
    const int32_t hhmmss = order.GetOrderTime();
    const int32_t hour = hhmmss / 10000;
    const int32_t minute = (hhmmss - hour * 10000) / 100;
    const int32_t year = order.GetYear(), month = order.GetMonth(), day = order.GetDay();
    plat::SystemTime when;
    plat::FileTime stamp = 0;
    const auto fits = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
    // Checks the parts one at a time, with the years a FILETIME conversion accepts. A date such as
    // 31 April passes and is left to SystemTimeToFileTime to refuse.
    if (fits(year, 1601, 30827) && fits(month, 1, 12) && fits(day, 1, 31) && fits(hour, 0, 23) && fits(minute, 0, 59)) {
      when.wYear = static_cast<uint16_t>(year);
      when.wMonth = static_cast<uint16_t>(month);
      when.wDay = static_cast<uint16_t>(day);
      when.wHour = static_cast<uint16_t>(hour);
      when.wMinute = static_cast<uint16_t>(minute);
    }
    if (when.wYear != 0 && plat::SystemTimeToFileTime(when, stamp))
      m_basketTime = stamp;
    else
      BugOutLog(1, kBasketSource, __LINE__, "Basket::AddOrder('%s') order date %d/%d/%d time %d is no time: ignored",
                m_key.c_str(), month, day, year, hhmmss);
  }
  if (m_linkValue == 0 && order.IsOpen())
    m_linkValue = order.GetLinkedObject();
  const std::string basketId = order.GetBasketID();
  // A 'B' as the third character of the id marks a back-out. The targets are cleared once, on the
  // first such order, and lines added later start with a target of 0.
  if (!m_backOut && basketId.size() > 2 && basketId[2] == 'B') {
    m_backOut = true;
    for (auto &entry : m_items)
      entry.second->SetTargetQuantity(0);
  }
  const std::string symbol = order.GetSymbol();
  BasketItem *line = FindItem(symbol.substr(0, kBasketSymbolLength));
  if (!line) {
    line = AddItem(symbol, m_backOut ? 0 : order.GetTotalQuantity());
    if (!line) {
      BugOutLog(1, kBasketSource, __LINE__, "Basket::AddOrder('%s') an order without a symbol: not attached",
                m_key.c_str());
      return;
    }
    // Stands only until the line counts the order's share a few statements further down.
    line->m_sentQuantity = order.GetTotalQuantity();
    if (!line->m_security) {
      line->m_security = securities.FindOrAdd(line->m_symbol, m_key.c_str(), kKindStock, false);
      // A zero rate means not fetched yet: the next RateOf or Recalculate asks for it.
      if (line->m_security)
        m_rates[line->m_security->GetCurrency()] = 0;
    }
  }
  if (line->AddOrder(BasketOrderRoles::Of(order), sideLetter, *this))
    OnChange();
}

void Basket::UpdateSide() {
  const char sideLetter = GetSideLetter();
  bool changed = false;
  // The refresh stands to the left of the ||, so it runs for every line. The other way round, the
  // first changed line would keep the rest from being re-signed.
  for (BasketItem *line : m_itemOrder)
    changed = line->RefreshFromOrders(sideLetter) || changed;
  if (changed)
    OnChange();
}

// Can be called again after lines were added: a line that has its security is passed over, while
// the underlying is looked up each time.
void Basket::Subscribe(Securities &securities) {
  if (!m_underlying.empty())
    m_underlyingSecurity = securities.FindOrAdd(m_underlying, m_key.c_str(), kKindStock, false);
  for (BasketItem *line : m_itemOrder) {
    if (line->m_security)
      continue;
    line->m_security = securities.FindOrAdd(line->m_symbol, m_key.c_str(), kKindStock, false);
    if (line->m_security)
      m_rates[line->m_security->GetCurrency()] = 0;
  }
}

// A kind outside 2 to 6 sets the benchmark to zero and so clears it. Lines without a security keep
// the benchmark they have.
void Basket::SetBenchmarks(int kind) {
  for (BasketItem *line : m_itemOrder) {
    const Security *security = line->m_security;
    if (!security)
      continue;
    double price = 0;
    switch (kind) {
    case 2:
      price = security->GetBid();
      break;
    case 3:
      price = security->GetAsk();
      break;
    case 4:
      price = security->GetLast();
      break;
    case 5:
      price = security->GetPreviousClose();
      break;
    case 6:
      price = security->GetMid();
      break;
    default:
      break;
    }
    line->m_benchmarkPrice = QuoteOrZero(price);
  }
}

bool Basket::HasBenchmarks() const {
  return std::any_of(m_itemOrder.begin(), m_itemOrder.end(),
                     [](const BasketItem *line) { return line->m_benchmarkPrice != 0; });
}

// Sent less cancelled, against the target: 300 of 400 gives 75. A zero target gives 0.
double Basket::GetPercentSent() const {
  return m_totals.targetQuantity == 0 ? 0 : m_totals.committedQuantity / m_totals.targetQuantity * 100;
}

// Measured in money, not shares: 250 executed against a projected cost of 1000 gives 25.
double Basket::GetPercentDone() const {
  return m_totals.money.projectedCost == 0 ? 0 : m_totals.executedMoney / m_totals.money.projectedCost * 100;
}

// The lookup inserts a zero for a currency not seen before, and a rate of zero is asked for again
// on each call. A rate that cannot be had stays zero, so the amounts multiplied by it drop out.
double Basket::RateOf(const std::string &currency) {
  double &rate = m_rates[currency];
  if (rate == 0 || !std::isfinite(rate)) {
    const double fetched = m_services.GetCurrencyConversionRate(currency, "USD");
    rate = std::isfinite(fetched) ? fetched : 0;
  }
  return rate;
}

// Applies the adjustments per share, in list order, and scales back up. A value of 1000 over 100
// shares is 10; adding 0.5 at a rate of 1 and then multiplying by 2 gives 21, so 2100. The reverse
// order would give 2050. shares must not be zero.
double Basket::Adjust(double value, double shares) {
  // A missing value stays zero instead of turning into the bare sum of the adjustments.
  if (value == 0)
    return 0;
  double adjusted = value / shares;
  for (const FillAdjustment &adjustment : m_fillAdjustments) {
    switch (adjustment.operation) {
    case 'A':
      adjusted += adjustment.amount * QuoteOrZero(m_services.GetCurrencyConversionRate(adjustment.currency, "USD"));
      break;
    case 'S':
      adjusted -= adjustment.amount * QuoteOrZero(m_services.GetCurrencyConversionRate(adjustment.currency, "USD"));
      break;
    case 'M':
      adjusted *= adjustment.amount;
      break;
    case 'D':
      if (adjustment.amount != 0)
        adjusted /= adjustment.amount;
      break;
    default:
      break;
    }
  }
  return adjusted * shares;
}

void Basket::Recalculate() {
  const bool missing = m_totals.missingQuote;
  const BasketMoneyTotals index = m_totals.index;
  const double indexes[6] = {m_totals.bidIndex,         m_totals.askIndex,         m_totals.lastIndex,
                             m_totals.adjustedBidIndex, m_totals.adjustedAskIndex, m_totals.adjustedLastIndex};
  m_totals = BasketTotals{};
  // The index figures belong to CalculateIndexValues.
  m_totals.missingQuote = missing;
  m_totals.index = index;
  m_totals.bidIndex = indexes[0];
  m_totals.askIndex = indexes[1];
  m_totals.lastIndex = indexes[2];
  m_totals.adjustedBidIndex = indexes[3];
  m_totals.adjustedAskIndex = indexes[4];
  m_totals.adjustedLastIndex = indexes[5];

  // Fetches the known rates afresh once per run. The loop over the lines then reuses them through
  // RateOf, which asks again just for those that are zero.
  for (auto &[code, rate] : m_rates) {
    const double fetched = m_services.GetCurrencyConversionRate(code, "USD");
    rate = std::isfinite(fetched) ? fetched : 0;
  }
  BasketMoneyTotals &money = m_totals.money;
  const bool buy = IsBuySide();
  const bool sell = IsSellSide();
  for (BasketItem *line : m_itemOrder) {
    const Security *security = line->m_security;
    // A line without a security uses the USD rate with zero quotes, so its executed money still
    // reaches the totals.
    const double rate = RateOf(security ? security->GetCurrency() : std::string("USD"));
    double bid = 0, ask = 0, last = 0, vwap = 0;
    if (security) {
      bid = QuoteOrZero(security->GetBid());
      ask = QuoteOrZero(security->GetAsk());
      last = QuoteOrZero(security->GetLast());
      vwap = QuoteOrZero(security->GetVwap());
      if (bid == 0)
        bid = last;
      if (ask == 0)
        ask = last;
    }
    const double T = line->m_targetQuantity;
    const double S = static_cast<double>(line->m_sentQuantity);
    const double C = static_cast<double>(line->m_cancelledQuantity);
    const double E = static_cast<double>(line->m_executedQuantity);
    const double M = line->m_executedMoney;
    const double B = line->m_benchmarkPrice;
    m_totals.bidValue += bid * T * rate;
    m_totals.askValue += ask * T * rate;
    m_totals.lastValue += last * T * rate;
    m_totals.executed += line->m_executedQuantity;
    m_totals.ordered += line->m_orderedQuantity;
    m_totals.cancelled += line->m_cancelledQuantity;
    m_totals.remaining += line->m_remainingQuantity;
    m_totals.open += line->m_openQuantity;

    // N is ordered less cancelled, K is sent but neither cancelled nor executed, and U is the part
    // of the target not yet sent. With a target of 1000, 600 ordered and sent, 100 cancelled and
    // 300 executed, N is 500, K is 200 and U is 500.
    const double N = static_cast<double>(line->m_orderedQuantity) - C;
    const double K = S - C - E;
    const double U = T - (S - C);
    // Shares still to trade are priced at the side they would meet: a buyer pays the ask, a seller
    // gets the bid. With no known side the last price is used.
    const double P = buy ? ask : sell ? bid : last;
    BasketLineFigures f;
    // Continuing the example for a buy at an ask of 11 with 3000 already executed: committed cost
    // is 200 * 11 + 3000 = 5200, and projected cost is 500 * 11 + 5200 = 10700.
    f.committedCost = K * P + M;
    f.projectedCost = U * P + f.committedCost;
    f.committedValue = N * P;
    f.targetValue = T * P;
    // Turned for sells so that positive slippage means a worse result and positive P/L a gain on
    // both sides. Selling 500 for 4500 against a benchmark of 10 gives a slippage of -(4500 -
    // 5000) = 500.
    const double sign = sell ? -1 : 1;
    f.committedSlippage = sign * (f.committedCost - B * N);
    f.committedPL = sign * (N * last - f.committedCost);
    f.committedVsVwap = sign * (N * vwap - f.committedCost);
    f.executedPL = sign * (E * last - M);
    f.projectedSlippage = sign * (f.projectedCost - B * T);
    f.projectedPL = sign * (T * last - f.projectedCost);
    f.projectedVsVwap = sign * (T * vwap - f.projectedCost);
    // Without a VWAP the comparison would come out as the whole cost.
    if (vwap == 0)
      f.committedVsVwap = f.projectedVsVwap = 0;
    if (T == 0)
      f.projectedCost = f.projectedSlippage = f.projectedPL = f.projectedVsVwap = f.targetValue = 0;
    // Without a benchmark the slippage would also be the whole cost. The same test clears both
    // slippages when N is zero.
    if (B * N == 0)
      f.committedSlippage = f.projectedSlippage = 0;
    line->m_figures = f;

    // The line's own figures stay in the security's currency; the rate is applied only as they
    // enter the totals. The share quantities are added without it.
    money.benchmarkCommitted += B * N * rate;
    money.committedCost += f.committedCost * rate;
    money.committedSlippage += f.committedSlippage * rate;
    money.committedPL += f.committedPL * rate;
    money.executedPL += f.executedPL * rate;
    money.executedMarketValue += E * last * rate;
    money.benchmarkTarget += B * T * rate;
    money.projectedCost += f.projectedCost * rate;
    money.projectedSlippage += f.projectedSlippage * rate;
    money.projectedPL += f.projectedPL * rate;
    money.projectedVsVwap += f.projectedVsVwap * rate;
    m_totals.executedMoney += M * rate;
    m_totals.targetQuantity += T;
    m_totals.sentQuantity += S;
    m_totals.committedQuantity += S - C;
  }

  const double shares = OneWhenZero(m_shares);
  // The adjustments are applied to the basket's totals and not line by line, because an added
  // amount would otherwise count once per line.
  money.adjustedCommittedCost = Adjust(money.committedCost, shares);
  money.adjustedProjectedCost = Adjust(money.projectedCost, shares);
  m_totals.adjustedBidValue = Adjust(m_totals.bidValue, shares);
  m_totals.adjustedAskValue = Adjust(m_totals.askValue, shares);
  m_totals.adjustedLastValue = Adjust(m_totals.lastValue, shares);
  m_totals.fractionDone = money.committedCost == 0 ? 0 : m_totals.executedMoney / money.committedCost;
}

void Basket::CalculateIndexValues() {
  // Cleared and set again here, which is why Recalculate carries it over untouched. Lines without
  // a security are passed over and do not set it.
  m_totals.missingQuote = false;
  double bidSum = 0, askSum = 0, lastSum = 0;
  for (BasketItem *line : m_itemOrder) {
    const Security *security = line->m_security;
    if (!security)
      continue;
    const double rate = RateOf(security->GetCurrency());
    const double last = QuoteOrZero(security->GetLast());
    double bid = QuoteOrZero(security->GetBid());
    double ask = QuoteOrZero(security->GetAsk());
    if (bid == 0)
      bid = last;
    if (ask == 0)
      ask = last;
    // A line without a rate adds nothing: the index is then incomplete.
    if (bid == 0 || ask == 0 || rate == 0)
      m_totals.missingQuote = true;
    const double T = line->m_targetQuantity;
    bidSum += T * bid * rate;
    askSum += T * ask * rate;
    lastSum += T * last * rate;
  }
  const double shares = OneWhenZero(m_shares);
  const double adjustedBid = Adjust(bidSum, shares);
  const double adjustedAsk = Adjust(askSum, shares);
  const double adjustedLast = Adjust(lastSum, shares);

  // The weighting picks what the sums are divided by. A zero factor is replaced by 1 in the member
  // itself, so the basket keeps the 1 afterwards. Price weighted with a divisor of 2 and 50 base
  // shares gives 100; with 10 shares the sums are divided by 1000, so 50000 becomes an index of
  // 50.
  double divisor = 1;
  switch (m_weighting) {
  case kCapWeighted:
    m_delta = OneWhenZero(m_delta);
    divisor = m_delta;
    break;
  case kPriceWeighted:
    m_divisor = OneWhenZero(m_divisor);
    m_baseShares = OneWhenZero(m_baseShares);
    divisor = m_divisor * m_baseShares;
    break;
  case kEqualDollarWeighted:
    m_divisor = OneWhenZero(m_divisor);
    m_delta = OneWhenZero(m_delta);
    divisor = m_divisor * m_delta;
    break;
  default:
    break;
  }
  const double by = divisor * shares;
  m_totals.bidIndex = bidSum / by;
  m_totals.askIndex = askSum / by;
  m_totals.lastIndex = lastSum / by;
  m_totals.adjustedBidIndex = m_totals.bidIndex == 0 ? 0 : adjustedBid / by;
  m_totals.adjustedAskIndex = m_totals.askIndex == 0 ? 0 : adjustedAsk / by;
  m_totals.adjustedLastIndex = m_totals.lastIndex == 0 ? 0 : adjustedLast / by;
  const BasketMoneyTotals &m = m_totals.money;
  // Scales the money totals by the same divisor as the prices, so they can be read in index
  // points. They must be those of a Recalculate just made.
  m_totals.index = BasketMoneyTotals{
      .benchmarkCommitted = m.benchmarkCommitted / by,
      .committedCost = m.committedCost / by,
      .adjustedCommittedCost = m.adjustedCommittedCost / by,
      .committedSlippage = m.committedSlippage / by,
      .committedPL = m.committedPL / by,
      .executedPL = m.executedPL / by,
      .executedMarketValue = m.executedMarketValue / by,
      .benchmarkTarget = m.benchmarkTarget / by,
      .projectedCost = m.projectedCost / by,
      .adjustedProjectedCost = m.adjustedProjectedCost / by,
      .projectedSlippage = m.projectedSlippage / by,
      .projectedPL = m.projectedPL / by,
      .projectedVsVwap = m.projectedVsVwap / by,
  };
}

} // namespace qel
