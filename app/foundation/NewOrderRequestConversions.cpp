// The request as a text order record and back, its order text and its
// security key.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fmt/printf.h>
#include <memory>
#include <string_view>
#include <vector>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "libdov/dialect/CustomerExtra.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kConversionsSource = "NewOrderRequest";

// Reads a fixed character field up to its first zero byte. The scan stops at the smaller of the
// field's size and width, so a field filled to its last byte without a terminator is not read past
// its end.
template <size_t N> std::string RequestFieldText(const char (&field)[N], size_t width = N) {
  return std::string(field, strnlen(field, std::min(N, width)));
}

// RequestFieldText into an empty member of a record made anew: the member is
// made again from the text in place, which costs a fraction of an append or
// a moved string; nothing is done for an empty field, as most are.
template <size_t N> void AssignRequestField(std::string &member, const char (&field)[N], size_t width = N) {
  // A width above the field's size has no effect, as with the 4-byte deliverTo and width 7; a
  // smaller one cuts the text, as with the 64-byte symbol and width 19.
  const size_t length = strnlen(field, std::min(N, width));
  if (length == 0)
    return;
  // The text comes from the request's own array, never from the member, so destroying the member
  // first cannot lose it.
  std::destroy_at(&member);
  std::construct_at(&member, field, length);
}

// Splits at spaces only. Runs of spaces and those at either end give no empty tokens: " A-X  CMTA
// 5 " becomes "A-X", "CMTA" and "5".
std::vector<std::string> RequestTokens(std::string_view text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos)
      break;
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos)
      end = text.size();
    out.emplace_back(text.substr(start, end - start));
    pos = end;
  }
  return out;
}

// "A-" of "A-SELFLOC", "MQ-" of "MQ-100"; empty for a token that is no item.
std::string RequestItemKey(const std::string &token) {
  // The hyphen has to be the second or third character. A longer prefix such as "ABC-1" therefore
  // has no key, and KeepOtherItems compares such a token whole.
  if (token.size() > 1 && token[1] == '-')
    return token.substr(0, 2);
  if (token.size() > 2 && token[2] == '-')
    return token.substr(0, 3);
  return {};
}

bool HasBit(uint32_t flags, uint32_t flag) { return (flags & flag) != 0; }

} // namespace

// Works by difference: it formats the customer extra from the fields filled so far and keeps the
// source tokens that this output lacks. The fields must therefore be parsed from the same source
// first. The formatting also rewrites the stored customer-extra text and can give the request the
// station passed in.
void NewOrderRequest::KeepOtherItems(const std::string &source, const std::string &stationIfNone) {
  constexpr size_t kOtherItemsWidth = sizeof(NewOrderRequestFields::otherItems) - 1;
  const std::vector<std::string> written = RequestTokens(FormatCustomerExtra(stationIfNone));
  std::vector<std::string> gathered;
  // A keyed item counts as present when its key matches, whatever its value, so a field's value
  // wins over the source's. With "S-AB ZZ-1 ZZ-2" and a written S- item but no ZZ- item, only
  // "ZZ-1" is kept: "ZZ-2" finds its key already gathered.
  auto holds = [](const std::vector<std::string> &list, const std::string &token, const std::string &key) {
    for (const std::string &item : list) {
      if (!key.empty() ? item.compare(0, key.size(), key) == 0 : item == token)
        return true;
    }
    return false;
  };
  std::string out;
  for (const std::string &token : RequestTokens(source)) {
    const std::string key = RequestItemKey(token);
    if (holds(written, token, key) || holds(gathered, token, key))
      continue;
    // Items are kept whole or not at all, since a cut item would carry a wrong value. Each is
    // counted with its following space: with 60 characters gathered, a 40-character token would
    // need 101 of the 95 and is passed over, while a later one of 10 still fits.
    if (out.size() + token.size() + 1 > kOtherItemsWidth)
      continue;
    gathered.push_back(token);
    out += token + " ";
  }
  if (!out.empty())
    out.pop_back();
  SetOtherItems(out);
}

// Not const, because FormatCustomerExtra and GetPriceText store the texts they build in the
// request. The order inside matters: the second leg at the end is copied from record members and
// flags set further up.
bool NewOrderRequest::ToZovevOrder(dov::ZovevOrder &record, const std::string &stationIfNone) {
  // Made anew in place: cheaper than assigning a cleared record field by
  // field.
  std::destroy_at(&record);
  // The field copies below rely on this fresh record: AssignRequestField writes nothing for an
  // empty field, so an old value would otherwise survive.
  std::construct_at(&record);
  const NewOrderRequestFields &f = m_f;
  AssignRequestField(record.destination, f.deliverTo, 7);
  AssignRequestField(record.branch, f.branch, 7);
  record.sequence = f.sequence;
  // Only the NYSE and AMEX letters (and "NY") reach the router.
  if (f.primaryExchange[0] == 'N' || f.primaryExchange[0] == 'A')
    AssignRequestField(record.exchange, f.primaryExchange, 3);
  AssignRequestField(record.booth, f.boothId, 7);
  AssignRequestField(record.routing, f.routingCode, 7);
  AssignRequestField(record.side, f.side, 23);
  AssignRequestField(record.symbol, f.symbol, 19);
  AssignRequestField(record.tif, f.timeInForce, 3);
  record.capacity = f.capacity;
  // The customer goes out twice with different cuts: a 21-character customer loses one character
  // here and two in the account.
  AssignRequestField(record.onBehalfOfCompId, f.customer, 20);
  AssignRequestField(record.account, f.customer, 19);
  AssignRequestField(record.onBehalfOfSubId, f.trader, 9);
  AssignRequestField(record.onBehalfOfLocation, f.basketId, 3);
  // The booth message is free text; one a hand-edited hot-key file carries
  // that no router message may hold stays out.
  const std::string_view boothMessage(f.boothMessage, strnlen(f.boothMessage, 31));
  if (IsRouterSafeText(boothMessage))
    record.changedRouting.assign(boothMessage);
  else
    BugOutLog(1, kConversionsSource, __LINE__,
              "NewOrderRequest::ToZovevOrder: the booth message holds a control character or one of \" < > &; left "
              "out");
  AssignRequestField(record.targetLocation, f.route, 15);
  AssignRequestField(record.routing2, f.code10001, 7);
  AssignRequestField(record.giveUp, f.execBroker, 7);
  record.leaves = f.leavesQuantity;
  AssignRequestField(record.leavesNote, f.leavesWord, 3);
  AssignRequestField(record.replacedBranch, f.originalBranch, 7);
  record.replacedSequence = f.originalSequence;
  record.replacedDate = f.originalDate;
  record.tag10028 = f.number10028;
  record.sellerDays = f.sellerDays;
  record.strike = f.strike;
  record.quantity = f.quantity;
  // Only the low byte of the day is carried, so 0 to 31 pass unchanged.
  record.maturityDay = static_cast<int8_t>(static_cast<uint8_t>(f.maturityDay & 0xFF));
  record.maturityMonth = f.maturityMonth;
  record.maturityYear = f.maturityYear;
  // The replaced order's prices go here for every security; for an option replacement they move to
  // the second leg below and these two are zeroed again.
  record.cancelPrice = f.secondLimitPrice;
  record.cancelStopPrice = f.secondStopPrice;
  // The text just written is moved into the record, not copied.
  record.customerExtra = FormatCustomerExtra(stationIfNone);

  struct FlagMap {
    uint32_t from;
    uint32_t to;
  };
  // The record's flag word has its own constants, so bits are translated one by one. The price
  // bits and kReqMark3 are not in this table: they go to priceType and flag3 further down.
  static constexpr FlagMap kFlags[] = {
      {kReqCancelMarker, dov::kOrdCxl},
      {kReqSecondPriceMarket, dov::kOrdCxlMkt},
      {kReqNonMember, dov::kOrdNmem},
      {kReqPrincipal, dov::kOrdPrin},
      {kReqAllOrNone, dov::kOrdAon},
      {kReqDoNotReduce, dov::kOrdDnr},
      {kReqDoNotIncrease, dov::kOrdDni},
      {kReqNotHeld, dov::kOrdNh},
      {kReqCashSettlement, dov::kOrdCash},
      {kReqNextDaySettlement, dov::kOrdNd},
      {kReqTryToStop, dov::kOrdTts},
      {kReqFirm, dov::kOrdFirm},
      {kReqCustomer, dov::kOrdCust},
      {kReqCovered, dov::kOrdCvrd},
      {kReqUncovered, dov::kOrdUncvrd},
      {kReqBDMarker, dov::kOrdBd},
      {kReqPut, dov::kOrdPut},
      {kReqCall, dov::kOrdCall},
  };
  for (const FlagMap &flag : kFlags) {
    if (HasFlag(flag.from))
      record.flags |= flag.to;
  }
  // Any other letter, zero included, leaves both bits clear.
  if (f.openClose == 'O')
    record.flags |= dov::kOrdOpen;
  else if (f.openClose == 'C')
    record.flags |= dov::kOrdClose;
  if (HasFlag(kReqMark3))
    record.flag3 = 1;

  const std::string priceText = GetPriceText();
  // The text is cut to 31 characters, while the numeric prices and price flags below are taken
  // from the request's fields and do not depend on the cut.
  record.priceText.assign(priceText, 0, 31);
  record.priceType.limit = f.limitPrice;
  record.priceType.stop = f.stopPrice;
  if (HasFlag(kReqMarket))
    record.priceType.flags |= dov::kPriceMkt;
  // With no limit this is a market order on the close and gets both bits. With a limit, say 24, it
  // gets the close bit alone, the same as kReqLimitOnClose.
  if (HasFlag(kReqMarketOnClose)) {
    record.priceType.flags |= dov::kPriceClo;
    if (f.limitPrice == 0)
      record.priceType.flags |= dov::kPriceMkt;
  }
  if (HasFlag(kReqLimitOnClose))
    record.priceType.flags |= dov::kPriceClo;
  // The flag overrides whatever time in force was copied above. Without a limit or stop price the
  // order is a market order at the open; with a limit of 25.10 the market bit is not added here.
  if (HasFlag(kReqAtTheOpen)) {
    record.tif = "OPG";
    if (f.limitPrice == 0 && f.stopPrice == 0)
      record.priceType.flags |= dov::kPriceMkt;
  }
  if (HasFlag(kReqOB))
    record.priceType.flags |= dov::kPriceOb;
  if (HasFlag(kReqWOW))
    record.priceType.flags |= dov::kPriceWow;
  if (HasFlag(kReqCAB))
    record.priceType.flags |= dov::kPriceCab;
  if (HasFlag(kReqSpread))
    record.priceType.flags |= dov::kPriceSpread;
  if (HasFlag(kReqEXCZ))
    record.priceType.flags |= dov::kPriceExcz;

  // Good-till stock orders: a buy may not be reduced, a sell not increased.
  if (GetSecurityType() == kRequestStock && std::strcmp(f.timeInForce, "GTC") == 0) {
    // The pair is forced, not defaulted: a GTC stock buy whose request asked for do-not-increase
    // leaves with do-not-reduce only. Every side not starting with 'B' takes the other branch. The
    // test above reads the request's time in force, not the record's, which may have become "OPG".
    if (f.side[0] == 'B') {
      record.flags |= dov::kOrdDnr;
      record.flags &= ~static_cast<uint32_t>(dov::kOrdDni);
    } else {
      record.flags |= dov::kOrdDni;
      record.flags &= ~static_cast<uint32_t>(dov::kOrdDnr);
    }
  }

  // An option replacement names the order it cancels as a second leg of the
  // same series at the old price; the first leg then carries no second price.
  const bool option = HasBit(record.flags, dov::kOrdPut) || HasBit(record.flags, dov::kOrdCall);
  // An option with both second prices zero and no second-price market flag replaces nothing and
  // stays a single leg.
  if (option && (f.secondLimitPrice != 0 || f.secondStopPrice != 0 || HasBit(record.flags, dov::kOrdCxlMkt))) {
    uint32_t &leg = record.changeFlags;
    leg |= dov::kChgCxl;
    // Copied from the record rather than the request, so the shortened symbol and a time in force
    // changed to "OPG" are the same in both legs.
    record.changedSide = record.side;
    record.changedQuantity = record.quantity;
    record.changedSymbol = record.symbol;
    record.changedMaturityDay = record.maturityDay;
    record.changedMaturityMonth = record.maturityMonth;
    record.changedMaturityYear = record.maturityYear;
    record.changedStrike = record.strike;
    record.changedTif = record.tif;
    record.changedCapacity = record.capacity;
    static constexpr FlagMap kLegFlags[] = {
        {dov::kOrdPut, dov::kChgPut},     {dov::kOrdCall, dov::kChgCall},     {dov::kOrdAon, dov::kChgAon},
        {dov::kOrdDni, dov::kChgDni},     {dov::kOrdTts, dov::kChgTts},       {dov::kOrdOpen, dov::kChgOpen},
        {dov::kOrdClose, dov::kChgClose}, {dov::kOrdFirm, dov::kChgFirm},     {dov::kOrdCust, dov::kChgCust},
        {dov::kOrdCvrd, dov::kChgCvrd},   {dov::kOrdUncvrd, dov::kChgUncvrd}, {dov::kOrdBd, dov::kChgBd},
    };
    for (const FlagMap &flag : kLegFlags) {
      if (HasBit(record.flags, flag.from))
        leg |= flag.to;
    }
    if (HasBit(record.flags, dov::kOrdCxlMkt))
      record.changedPriceType.flags = dov::kPriceMkt;
    // For a call at 1.50 replacing one at 1.25, priceType.limit holds 1.50, this limit 1.25, and
    // cancelPrice ends at 0.
    record.changedPriceType.limit = f.secondLimitPrice;
    record.changedPriceType.stop = f.secondStopPrice;
    record.cancelPrice = 0;
    record.cancelStopPrice = 0;
    // Cleared last, because the leg's condition and its market price flag both test this bit.
    // Orders that are not options keep it.
    record.flags &= ~static_cast<uint32_t>(dov::kOrdCxlMkt);
  }
  return true;
}

// Goes through a temporary record, so it has the same effects on the request as ToZovevOrder: the
// price and customer-extra texts are rewritten and a missing station is filled in.
std::string NewOrderRequest::ToText(const std::string &stationIfNone) {
  dov::ZovevOrder record;
  ToZovevOrder(record, stationIfNone);
  constexpr unsigned kPlainPriceFlags = 0x41;
  constexpr unsigned kCurrencyPriceFlags = 0x04;
  dov::OrderTextBuffer buffer(IsCurrencyPair() ? kCurrencyPriceFlags : kPlainPriceFlags);
  record.Format(buffer);
  return std::string(buffer.View().substr(0, dov::OrderTextBuffer::kTextLimit));
}

// Later steps deliberately overwrite earlier ones: the customer extra is parsed first, then the
// record's own members and the sender's trader id replace what it supplied. The record's
// replaced-order fields and second leg are not read.
NewOrderRequest &NewOrderRequest::FromZovevOrder(const dov::ZovevOrder &record, const RequestSender &sender) {
  Clear();
  SetDeliverTo(record.destination);
  SetBranch(record.branch);
  SetSideText(record.side);
  SetQuantity(record.quantity);
  SetSymbol(record.symbol);
  SetCapacity(record.capacity);
  SetTimeInForce(record.tif);

  const uint32_t flags = record.flags;
  SetAllOrNone(HasBit(flags, dov::kOrdAon));
  SetNotHeld(HasBit(flags, dov::kOrdNh));
  SetDoNotIncrease(HasBit(flags, dov::kOrdDni));
  SetDoNotReduce(HasBit(flags, dov::kOrdDnr));
  SetTryToStop(HasBit(flags, dov::kOrdTts));
  SetNextDaySettlement(HasBit(flags, dov::kOrdNd));
  SetCashSettlement(HasBit(flags, dov::kOrdCash));
  SetFlag(kReqBDMarker, HasBit(flags, dov::kOrdBd));
  SetSellerDays(record.sellerDays);

  ParseCustomerExtra(record.customerExtra);
  // Done while account, trader and basket are still as parsed, so that the formatted text is
  // compared with the text it came from.
  KeepOtherItems(record.customerExtra, sender.station);

  // The cut leaves room for the terminator in the 22-byte field.
  SetCustomer(record.onBehalfOfCompId.substr(0, 21));
  SetTrader(sender.traderId);
  // At most 7 bytes are copied over the zeroed field, so it always ends in a zero.
  std::memset(m_f.fourDigitCode, 0, sizeof m_f.fourDigitCode);
  std::memcpy(m_f.fourDigitCode, record.marketMakerId.data(),
              std::min(record.marketMakerId.size(), sizeof m_f.fourDigitCode - 1));
  SetBasketID(record.onBehalfOfLocation);
  // Replaces a number taken from a CMTA token in the customer extra, even when the record's member
  // is 0.
  SetCmta(record.cmta);
  SetMark3(record.flag3);
  SetRoute(record.targetLocation);

  // The written price text has precedence; the numeric price type is formatted only when that text
  // is empty. Either way SetPriceText derives the flags and prices from text.
  std::string price = record.priceText;
  if (price.empty())
    dov::FormatPriceTypeText(record.priceType, price);
  SetPriceText(price.c_str());

  SetPrimaryExchange(record.exchange);
  SetRoutingID(record.routing);
  SetBoothID(record.booth);
  SetBoothMessage(record.changedRouting);

  // Looks the item up in the record's text again and copies it out of the view. For the station
  // this must follow KeepOtherItems, whose formatting may have put in the sender's; without an S
  // item SetStation is called with empty text.
  auto extraValue = [&record](const char *name) {
    return std::string(dov::customer_extra::FindValue(record.customerExtra, name, dov::customer_extra::kRecordRead));
  };
  SetCItem(extraValue("C"));
  SetStation(extraValue("S"));
  SetTItem(extraValue("T"));
  SetWItem(extraValue("W"));

  if (HasBit(flags, dov::kOrdOpen))
    SetOpenClose('O');
  else if (HasBit(flags, dov::kOrdClose))
    SetOpenClose('C');

  int32_t day = record.maturityDay;
  // A record without a day may carry it in an OD item, which has no field and so is found among
  // the items KeepOtherItems saved. "OD-19" gives day 19; a value outside 0 to 31 is logged and
  // the day stays 0.
  if (day == 0) {
    const std::string others = RequestFieldText(m_f.otherItems);
    const std::string_view od = dov::customer_extra::FindValue(others, "OD", dov::customer_extra::kRecordRead);
    if (!od.empty()) {
      const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(od, "OD item", 0, 31);
      if (read)
        day = *read;
      else
        BugOutLog(1, kConversionsSource, __LINE__, "NewOrderRequest::FromZovevOrder: %s",
                  read.error().Describe().c_str());
    }
  }
  SetMaturity(day, record.maturityMonth, record.maturityYear);
  SetStrike(record.strike);
  if (HasBit(flags, dov::kOrdPut))
    SetPut(1);
  // Put and call exclude each other, so a record with both bits ends as a call, the one set last.
  // Uncovered likewise wins over covered.
  if (HasBit(flags, dov::kOrdCall))
    SetCall(1);
  SetFlag(kReqCustomer, HasBit(flags, dov::kOrdCust));
  SetFlag(kReqFirm, HasBit(flags, dov::kOrdFirm));
  if (HasBit(flags, dov::kOrdCvrd))
    SetCovered(1);
  if (HasBit(flags, dov::kOrdUncvrd))
    SetUncovered(1);
  return *this;
}

std::string NewOrderRequest::GetSecurityKey(const CurrencyHost *currencies) const {
  const std::string symbol = GetSymbol();
  const int type = GetSecurityType();
  if (type == kRequestStock)
    return symbol;
  if (type == kRequestCurrencyPair) {
    const size_t at = symbol.find(" CURRENCY");
    if (at == 0)
      return symbol;
    const std::string code = symbol.substr(0, at);
    // Only a three-letter code is paired with the dollar: "EUR/USD CURRENCY" gives "EUR/USD" as it
    // stands.
    if (code.size() != 3)
      return code;
    return currencies && currencies->IsKnownFxPair(code) ? code + "/USD" : "USD/" + code;
  }
  static constexpr const char *kMonths[] = {"...", "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int32_t month = GetMaturityMonth();
  int32_t year = GetMaturityYear() % 100;
  // A missing year means the next time the month comes round by New York's date. In November 2018,
  // January gives 19, while November and December give 18.
  if (year == 0) {
    plat::SystemTime now{};
    plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), now);
    int32_t full = now.wYear;
    if (month < now.wMonth)
      ++full;
    year = full % 100;
  }
  std::string key = symbol + (HasFlag(kReqCall) ? "_CALL_" : "_PUT_");
  // Without a day the key goes straight to the month, as in "IBM_CALL_JAN18_150".
  if (GetMaturityDay() != 0)
    key += fmt::sprintf("%02d", GetMaturityDay());
  // The range check guards the table index; month 0 and months out of range both give "...".
  key += (month >= 0 && month <= 12) ? kMonths[month] : "...";
  key += fmt::sprintf("%02d_", year);
  std::string strike = dov::FormatPriceText(GetStrike());
  // Zeros are trimmed only after a decimal point: "150.00" becomes "150" and "12.50" becomes
  // "12.5", but a plain "150" keeps its zero.
  if (strike.find('.') != std::string::npos) {
    while (!strike.empty() && strike.back() == '0')
      strike.pop_back();
    if (!strike.empty() && strike.back() == '.')
      strike.pop_back();
  }
  return key + strike;
}

} // namespace qel
