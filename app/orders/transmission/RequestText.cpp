/*
 * Converts an order request to and from the ZovevOrder record, renders it as order text and
 * derives the key of its security. Going out, RequestToText fills a record through
 * RequestToZovevOrder and lets the record format itself; coming back, RequestFromZovevOrder clears
 * the request and rebuilds it through setters. Fields written without a setter go through the
 * request's byte image: copy it out, change the bytes at the field's offset, load it back. The
 * text member is saved and restored around each such reload, and later changes have to start from
 * a fresh image.
 */
#include "app/orders/transmission/RequestText.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fmt/printf.h>
#include <sstream>
#include <vector>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

std::string Cut(const std::string &text, size_t width) { return text.size() > width ? text.substr(0, width) : text; }

// Stops at the first null or at the field's full size, so a field filled to its last byte without
// a terminator is still read within its bounds.
std::string FieldText(const char *field, size_t size) { return std::string(field, strnlen(field, size)); }

// Needs a local f that refers to the request's fields, and a name that is a char array, since
// sizeof has to give the array's width.
#define QEL_FIELD(name) FieldText(f.name, sizeof(f.name))

bool IsStockRequest(const NewOrderRequest &request) {
  return !request.HasFlag(kReqPut) && !request.HasFlag(kReqCall) &&
         request.GetSymbol().find(" CURRENCY") == std::string::npos;
}

std::vector<std::string> Tokens(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string token;
  while (in >> token)
    out.push_back(token);
  return out;
}

// The prefix that identifies an item: one or two characters and the dash. "A-12" gives "A-",
// "AB-12" gives "AB-", while "ABC-12" and words without a dash give an empty key and are compared
// whole.
std::string ItemKey(const std::string &token) {
  if (token.size() > 1 && token[1] == '-')
    return token.substr(0, 2);
  if (token.size() > 2 && token[2] == '-')
    return token.substr(0, 3);
  return {};
}

// The tokens of the source that the request's own fields do not write back.
std::string GatherOtherItems(NewOrderRequest &request, const std::string &source, const std::string &stationIfNone) {
  // Compares against what the request writes at this moment, so the customer-extra text must
  // already have been parsed into it.
  const std::vector<std::string> written = Tokens(request.FormatCustomerExtra(stationIfNone));
  std::vector<std::string> gathered;
  auto holds = [](const std::vector<std::string> &list, const std::string &token, const std::string &key) {
    for (const auto &item : list) {
      // A keyed item matches on its prefix alone, whatever its value: if "A-1" is written, "A-2"
      // counts as held.
      if (!key.empty() ? item.compare(0, key.size(), key) == 0 : item == token)
        return true;
    }
    return false;
  };
  std::string out;
  for (const auto &token : Tokens(source)) {
    const std::string key = ItemKey(token);
    // Checking the gathered list too means that the first of several items with the same key wins.
    if (holds(written, token, key) || holds(gathered, token, key))
      continue;
    // The 95 includes the blank after each token, so the result has at most 94 characters. A token
    // that does not fit is skipped whole, and a shorter one after it may still get in.
    if (out.size() + token.size() + 1 > 95)
      continue;
    gathered.push_back(token);
    out += token + " ";
  }
  if (!out.empty())
    out.pop_back();
  return out;
}

// Overwrites one text field in the image. The whole width is zeroed first so that a shorter text
// leaves no tail of the old one, and at most width - 1 bytes are copied so that a terminator
// remains. The width must be at least 1, or the subtraction wraps round. The text member is read
// before the reload and set again after it, so it keeps its value whatever FromImage does.
void PutText(NewOrderRequest &request, size_t offset, size_t width, const std::string &text) {
  NewOrderRequest::Image image = request.ToImage();
  std::memset(image.data() + offset, 0, width);
  std::memcpy(image.data() + offset, text.data(), std::min(text.size(), width - 1));
  const std::string textMember = request.GetTextMember();
  request.FromImage(image.data(), image.size());
  request.SetTextMember(textMember);
}

} // namespace

void SetRequestBranch(NewOrderRequest &request, const std::string &branch) {
  PutText(request, offsetof(NewOrderRequestFields, branch), sizeof(NewOrderRequestFields::branch), branch);
}

void SetRequestOriginal(NewOrderRequest &request, const std::string &branch, int32_t sequence, int32_t date) {
  PutText(request, offsetof(NewOrderRequestFields, originalBranch), sizeof(NewOrderRequestFields::originalBranch),
          branch);
  // Taken after PutText has loaded the new branch; an image from before that call would bring the
  // old branch back. The numbers are copied bytewise, so their offsets in the byte buffer need no
  // alignment.
  NewOrderRequest::Image image = request.ToImage();
  std::memcpy(image.data() + offsetof(NewOrderRequestFields, originalSequence), &sequence, sizeof sequence);
  std::memcpy(image.data() + offsetof(NewOrderRequestFields, originalDate), &date, sizeof date);
  const std::string textMember = request.GetTextMember();
  request.FromImage(image.data(), image.size());
  request.SetTextMember(textMember);
}

void SetRequestChildOrderName(NewOrderRequest &request, const std::string &name) {
  PutText(request, offsetof(NewOrderRequestFields, childOrderText), sizeof(NewOrderRequestFields::childOrderText),
          name);
}

// The list id lives in the itemI field, where GetRequestListId reads it; an id that fills the
// field or more loses its end.
void SetRequestListId(NewOrderRequest &request, const std::string &listId) {
  PutText(request, offsetof(NewOrderRequestFields, itemI), sizeof(NewOrderRequestFields::itemI), listId);
}

std::string GetRequestBranch(const NewOrderRequest &request) {
  return FieldText(request.Fields().branch, sizeof(NewOrderRequestFields::branch));
}

std::string GetRequestListId(const NewOrderRequest &request) {
  return FieldText(request.Fields().itemI, sizeof(NewOrderRequestFields::itemI));
}

// Starts from an empty record, so nothing of the caller's earlier contents survives. Texts are cut
// to fixed byte widths without notice, and request flags only add bits until the good-till rule at
// the end, which may also clear one.
void RequestToZovevOrder(NewOrderRequest &request, dov::ZovevOrder &record, const std::string &stationIfNone) {
  record = dov::ZovevOrder{};
  const NewOrderRequestFields &f = request.Fields();
  record.destination = Cut(QEL_FIELD(deliverTo), 7);
  record.branch = Cut(QEL_FIELD(branch), 7);
  record.sequence = f.sequence;
  const std::string exchange = QEL_FIELD(primaryExchange);
  // Only names starting with N or A are passed on, cut to three characters: "NYSE" gives "NYS".
  // Any other leaves the record's exchange empty.
  if (!exchange.empty() && (exchange[0] == 'N' || exchange[0] == 'A'))
    record.exchange = Cut(exchange, 3);
  record.booth = Cut(QEL_FIELD(boothId), 7);
  record.routing = Cut(QEL_FIELD(routingCode), 7);
  record.side = Cut(QEL_FIELD(side), 23);
  record.symbol = Cut(QEL_FIELD(symbol), 19);
  record.tif = Cut(QEL_FIELD(timeInForce), 3);
  record.capacity = f.capacity;
  record.onBehalfOfCompId = Cut(QEL_FIELD(customer), 20);
  // The account line's other two parts, as the customer-extra text begins
  // with them: the line then names them once, and the router reads the
  // trader and the basket id where they belong.
  const std::string trader = QEL_FIELD(trader);
  record.onBehalfOfSubId = Cut(trader, 9);
  // The basket id goes out only together with a trader; without one the location stays empty.
  if (!trader.empty())
    record.onBehalfOfLocation = Cut(QEL_FIELD(basketId), 3);
  record.account = Cut(QEL_FIELD(customer), 19);
  record.targetLocation = Cut(QEL_FIELD(boothMessage), 23);
  // The route is stored twice, cut to 7 and to 15 characters. RequestFromZovevOrder prefers the
  // longer copy.
  record.routing2 = Cut(QEL_FIELD(route), 7);
  record.changedRouting = Cut(QEL_FIELD(route), 15);
  record.giveUp = Cut(QEL_FIELD(execBroker), 7);
  record.leaves = f.leavesQuantity;
  record.leavesNote = Cut(QEL_FIELD(leavesWord), 3);
  record.replacedBranch = Cut(QEL_FIELD(originalBranch), 7);
  record.replacedSequence = f.originalSequence;
  record.replacedDate = f.originalDate;
  record.tag10028 = f.number10028;
  record.sellerDays = f.sellerDays;
  record.strike = f.strike;
  record.quantity = f.quantity;
  record.maturityDay = static_cast<int8_t>(f.maturityDay & 0xFF);
  record.maturityMonth = f.maturityMonth;
  record.maturityYear = f.maturityYear;
  record.cancelPrice = f.secondLimitPrice;
  record.cancelStopPrice = f.secondStopPrice;
  record.cmta = f.cmta;
  record.marketMakerId = Cut(QEL_FIELD(fourDigitCode), 4);
  record.ReplaceCustomerExtra(request.FormatCustomerExtra(stationIfNone));

  struct FlagMap {
    uint32_t from;
    uint32_t to;
  };
  static constexpr FlagMap kFlags[] = {
      {kReqAllOrNone, dov::kOrdAon},  {kReqDoNotReduce, dov::kOrdDnr},     {kReqDoNotIncrease, dov::kOrdDni},
      {kReqNotHeld, dov::kOrdNh},     {kReqCashSettlement, dov::kOrdCash}, {kReqNextDaySettlement, dov::kOrdNd},
      {kReqTryToStop, dov::kOrdTts},  {kReqFirm, dov::kOrdFirm},           {kReqCustomer, dov::kOrdCust},
      {kReqCovered, dov::kOrdCvrd},   {kReqUncovered, dov::kOrdUncvrd},    {kReqBDMarker, dov::kOrdBd},
      {kReqPut, dov::kOrdPut},        {kReqCall, dov::kOrdCall},           {kReqNonMember, dov::kOrdNmem},
      {kReqPrincipal, dov::kOrdPrin}, {kReqCancelMarker, dov::kOrdCxl},
  };
  for (const auto &flag : kFlags) {
    if (request.HasFlag(flag.from))
      record.flags |= flag.to;
  }
  // Any value other than O or C sets neither bit.
  if (request.GetOpenClose() == 'O')
    record.flags |= dov::kOrdOpen;
  else if (request.GetOpenClose() == 'C')
    record.flags |= dov::kOrdClose;

  // The typed text travels beside the numeric limit and stop. On the way back it is used first,
  // and the numbers only when it is empty.
  record.priceText = Cut(request.GetPriceText(), 31);
  record.priceType.limit = f.limitPrice;
  record.priceType.stop = f.stopPrice;
  if (request.HasFlag(kReqMarket))
    record.priceType.flags |= dov::kPriceMkt;
  if (request.HasFlag(kReqMarketOnClose)) {
    record.priceType.flags |= dov::kPriceClo;
    // A close order without a limit is also marked as market; with a limit it carries the close
    // bit alone, as a limit-on-close order does.
    if (f.limitPrice == 0)
      record.priceType.flags |= dov::kPriceMkt;
  }
  if (request.HasFlag(kReqLimitOnClose))
    record.priceType.flags |= dov::kPriceClo;
  if (request.HasFlag(kReqAtTheOpen)) {
    // Replaces whatever time in force was copied above, so an at-the-open order never meets the
    // GTC rule below.
    record.tif = "OPG";
    if (f.limitPrice == 0 && f.stopPrice == 0)
      record.priceType.flags |= dov::kPriceMkt;
  }
  if (request.HasFlag(kReqOB))
    record.priceType.flags |= dov::kPriceOb;
  if (request.HasFlag(kReqWOW))
    record.priceType.flags |= dov::kPriceWow;
  if (request.HasFlag(kReqCAB))
    record.priceType.flags |= dov::kPriceCab;
  if (request.HasFlag(kReqSpread))
    record.priceType.flags |= dov::kPriceSpread;
  if (request.HasFlag(kReqEXCZ))
    record.priceType.flags |= dov::kPriceExcz;

  // Good-till stock orders: a buy may not be reduced, a sell not increased.
  if (IsStockRequest(request) && record.tif == "GTC") {
    // Has to follow the flag table, because it overrides the reduce and increase bits copied
    // there. A side starting with B ends with only DNR of the two; every other side, an empty one
    // included, ends with only DNI.
    if (!record.side.empty() && record.side[0] == 'B') {
      record.flags |= dov::kOrdDnr;
      record.flags &= ~static_cast<uint32_t>(dov::kOrdDni);
    } else {
      record.flags |= dov::kOrdDni;
      record.flags &= ~static_cast<uint32_t>(dov::kOrdDnr);
    }
  }
}

std::string RequestToText(NewOrderRequest &request, const std::string &stationIfNone) {
  dov::ZovevOrder record;
  RequestToZovevOrder(request, record, stationIfNone);
  const bool pair = request.IsCurrencyPair();
  dov::OrderTextBuffer buffer(pair ? 0x04 : 0x41);
  record.Format(buffer);
  std::string text = buffer.Text();
  // Cuts the end off without notice, so a caller cannot tell a text of exactly the limit from a
  // shortened one.
  if (text.size() > dov::OrderTextBuffer::kTextLimit)
    text.resize(dov::OrderTextBuffer::kTextLimit);
  return text;
}

// The order of steps matters: clear, parse the customer-extra text, gather what parsing did not
// take up, then set the remaining fields, and touch the image last.
void RequestFromZovevOrder(NewOrderRequest &request, const dov::ZovevOrder &record, const std::string &traderId,
                           const std::string &stationIfNone) {
  request.Clear();
  NewOrderRequest &r = request;
  r.SetSideText(record.side);
  r.SetQuantity(record.quantity);
  r.SetSymbol(record.symbol);
  r.SetTimeInForce(record.tif);
  r.SetFlag(kReqAllOrNone, (record.flags & dov::kOrdAon) != 0);
  r.SetFlag(kReqNotHeld, (record.flags & dov::kOrdNh) != 0);
  r.SetFlag(kReqDoNotIncrease, (record.flags & dov::kOrdDni) != 0);
  r.SetFlag(kReqDoNotReduce, (record.flags & dov::kOrdDnr) != 0);
  r.SetFlag(kReqTryToStop, (record.flags & dov::kOrdTts) != 0);
  r.SetFlag(kReqNextDaySettlement, (record.flags & dov::kOrdNd) != 0);
  r.SetFlag(kReqCashSettlement, (record.flags & dov::kOrdCash) != 0);
  r.SetFlag(kReqBDMarker, (record.flags & dov::kOrdBd) != 0);
  r.ParseCustomerExtra(record.customerExtra);
  const std::string others = GatherOtherItems(r, record.customerExtra, stationIfNone);
  r.SetOtherItems(others);
  // Set after the parsing, so the record's own customer and the caller's trader have the last
  // word.
  r.SetCustomer(record.onBehalfOfCompId.substr(0, 21));
  r.SetTrader(traderId);
  r.SetRoute(record.changedRouting.empty() ? record.routing2 : record.changedRouting);
  r.SetCmta(record.cmta);
  std::string price = record.priceText;
  if (price.empty()) {
    dov::FormatPriceTypeText(record.priceType, price);
  }
  r.SetPriceText(price.c_str());
  // If both bits are set, open wins.
  if (record.flags & dov::kOrdOpen)
    r.SetOpenClose('O');
  else if (record.flags & dov::kOrdClose)
    r.SetOpenClose('C');
  r.SetStrike(record.strike);
  r.SetMaturity(record.maturityDay, record.maturityMonth, record.maturityYear);
  if (record.flags & dov::kOrdPut)
    r.SetPut(1);
  if (record.flags & dov::kOrdCall)
    r.SetCall(1);
  r.SetFlag(kReqCustomer, (record.flags & dov::kOrdCust) != 0);
  r.SetFlag(kReqFirm, (record.flags & dov::kOrdFirm) != 0);
  if (record.flags & dov::kOrdCvrd)
    r.SetCovered(1);
  if (record.flags & dov::kOrdUncvrd)
    r.SetUncovered(1);
  // Branch, deliver-to, capacity and the sequence have no setter of their
  // own; they travel through the image.
  NewOrderRequest::Image image = r.ToImage();
  // Works like PutText but on one shared image, so all these fields need a single reload. The
  // image is taken after the setters have run; a setter called between here and FromImage would
  // have its change overwritten.
  auto put = [&image](size_t offset, size_t width, const std::string &text) {
    std::memset(image.data() + offset, 0, width);
    std::memcpy(image.data() + offset, text.data(), std::min(text.size(), width - 1));
  };
  put(offsetof(NewOrderRequestFields, deliverTo), sizeof(NewOrderRequestFields::deliverTo), record.destination);
  put(offsetof(NewOrderRequestFields, branch), sizeof(NewOrderRequestFields::branch), record.branch);
  put(offsetof(NewOrderRequestFields, boothId), sizeof(NewOrderRequestFields::boothId), record.booth);
  put(offsetof(NewOrderRequestFields, routingCode), sizeof(NewOrderRequestFields::routingCode), record.routing);
  put(offsetof(NewOrderRequestFields, primaryExchange), sizeof(NewOrderRequestFields::primaryExchange),
      record.exchange);
  image[offsetof(NewOrderRequestFields, capacity)] = static_cast<uint8_t>(record.capacity);
  const std::string textMember = r.GetTextMember();
  r.FromImage(image.data(), image.size());
  r.SetTextMember(textMember);
}

// Stocks give the plain symbol, currencies a pair and options a composed key: an IBM call for 15
// January 2027 whose strike formats as "150.50" gives "IBM_CALL_15JAN27_150.5".
std::string RequestSecurityKey(const NewOrderRequest &request, const FoundationHost *host) {
  const std::string symbol = request.GetSymbol();
  const bool put = request.HasFlag(kReqPut);
  const bool call = request.HasFlag(kReqCall);
  if (!put && !call) {
    const size_t at = symbol.find(" CURRENCY");
    if (at == std::string::npos || at == 0)
      return symbol;
    const std::string code = symbol.substr(0, at);
    // A code that is not three characters long is returned without the CURRENCY word and without a
    // pair: "EURUSD CURRENCY" gives "EURUSD".
    if (code.size() != 3)
      return code;
    // "EUR CURRENCY" gives "EUR/USD" if the host knows EUR as a pair, else "USD/EUR". Without a
    // host the dollar always comes first.
    return host && host->IsKnownFxPair(code) ? code + "/USD" : "USD/" + code;
  }
  static constexpr const char *kMonths[] = {"...", "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int month = request.GetMaturityMonth();
  int year = request.GetMaturityYear() % 100;
  // A year of zero is filled in from the New York date: a month already past means next year. In
  // October 2026, March gives 27 while October and December give 26; the day is not considered.
  if (year == 0) {
    plat::SystemTime now{};
    plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), now);
    int full = now.wYear;
    if (month < now.wMonth)
      ++full;
    year = full % 100;
  }
  // Call wins if both flags are set.
  std::string key = symbol + (call ? "_CALL_" : "_PUT_");
  // Without a day the key goes straight to the month, as in "IBM_CALL_JAN27_".
  if (request.GetMaturityDay() != 0)
    key += fmt::sprintf("%02d", request.GetMaturityDay());
  // Month 0 and any value outside the table both give "...", so the index stays in range.
  key += (month >= 0 && month <= 12) ? kMonths[month] : "...";
  key += fmt::sprintf("%02d_", year);
  std::string strike = dov::FormatPriceText(request.GetStrike());
  // Zeros are stripped only after a decimal point; otherwise a strike of "100" would shrink to
  // "1". "150.00" loses its zeros and then the point, leaving "150".
  if (strike.find('.') != std::string::npos) {
    while (!strike.empty() && strike.back() == '0')
      strike.pop_back();
    if (!strike.empty() && strike.back() == '.')
      strike.pop_back();
  }
  return key + strike;
}

} // namespace qel
