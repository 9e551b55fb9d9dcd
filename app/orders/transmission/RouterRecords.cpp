/*
 * Builds the text of station messages bound for the router from plain field structs, and returns
 * it without sending anything. Two shapes come out: elements with quoted attributes, and
 * line-based records that mostly open with a ticket stamp. The builders share no state and can be
 * called in any order. Those that return an optional test their values and give nothing at all on
 * a refusal, so a half-built text does not get out; those that return a plain string substitute
 * characters or write the values as given. The small checks and formatters in the unnamed
 * namespaces serve the builders below them.
 */
#include "app/orders/transmission/RouterRecordText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include <fmt/printf.h>

#include "app/foundation/RouterSafeText.h"
#include "app/orders/transmission/OrderMessages.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kStockLocateSource = "StockLocateMgr";

// An empty value passes, and so does one of exactly kRouterLocateValueLimit characters; one more
// refuses it.
bool StockLocateIsSafeValue(const std::string &value) {
  if (value.size() > kRouterLocateValueLimit)
    return false;
  for (const char c : value) {
    // The cast matters where char is signed: a byte of 0x80 or above would be negative, compare
    // below 0x20 and be refused. With the cast such bytes pass.
    if (c == '"' || c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) < 0x20)
      return false;
  }
  return true;
}

// A notice's values are written as stored: a double quote would end the
// attribute, a line break the record.
std::string NoticeAttributeValue(std::string text) {
  // Swaps one character for one in the by-value copy, so the length stays the same and the
  // caller's string is untouched. A CR LF pair becomes two blanks.
  for (char &c : text) {
    if (c == '"')
      c = '\'';
    else if (c == '\r' || c == '\n')
      c = ' ';
  }
  return text;
}

} // namespace

std::optional<std::string> FormatStockLocateMessage(const RouterLocate &fields) {
  // The map sorts by name, which gives the byte order the element needs wherever an entry is
  // added. It holds pointers into fields, so no value is copied and fields must outlive the loop.
  std::map<std::string_view, const std::string *> attributes{
      {"Acct", &fields.account},    {"ClOrdID", &fields.clOrdId}, {"Qty", &fields.quantity},
      {"ReplyTo", &fields.replyTo}, {"SID", &fields.stationId},   {"Sym", &fields.symbol},
      {"Tm", &fields.time},         {"Tr", &fields.trader},       {"Type", &fields.type},
  };
  // Any other type leaves out the order id and the price, and their contents are then not tested
  // either. Sorting puts OrderID and Pr between ClOrdID and Qty.
  if (fields.type == "ACCPT") {
    attributes.emplace("OrderID", &fields.orderId);
    attributes.emplace("Pr", &fields.price);
  }
  std::string text = "<StockLocate";
  for (const auto &[name, value] : attributes) {
    // The test runs while the text grows, so a refusal at a late attribute drops everything
    // written so far.
    if (!StockLocateIsSafeValue(*value)) {
      BugOutLog(1, kStockLocateSource, __LINE__, "StockLocate %s refused: %s holds a character it may not",
                fields.type.c_str(), std::string(name).c_str());
      return std::nullopt;
    }
    text += " ";
    text += name;
    text += "=\"" + *value + "\"";
  }
  return text + " />";
}

// Writes one of two forms, chosen by change.element. Both let a shared writer produce its usual
// text, cut off the tail that holds its default terms and append this change's own basis,
// commission and rep.
std::string FormatCustomerChange(const RouterCustomerChange &change) {
  if (change.element) {
    // The element takes a whole yyyymmdd number, so a two-digit year is moved into the 2000s: year
    // 24, month 3, day 5 gives 2024 * 10000 + 300 + 5 = 20240305.
    const int32_t year = change.year < 100 ? change.year + 2000 : change.year;
    std::string text = FormatCustomerChangeElement(change.branch, change.sequence, change.symbol,
                                                   year * 10000 + change.month * 100 + change.day, change.account);
    // Everything from EXCU on is replaced. This relies on the shared writer putting " EXCU=" in
    // its text: with no match, erase would get npos and throw std::out_of_range.
    text.erase(text.find(" EXCU="));
    text += fmt::sprintf(" EXCU=\"%s\" BAS=\"%s\" COM=\"%s\" REP=\"%s\"", change.extraCustomer, change.basis,
                         change.commission, change.rep);
    // Only these two codes are written; any other text, including an empty one, leaves the
    // attribute out.
    if (change.openClose == "O" || change.openClose == "C")
      text += " OC=\"" + change.openClose + "\"";
    return text + "  /> x";
  }
  const std::string stamp = dov::FormatTicketStamp(change.firmOnHeader, change.branch, 'R');
  // Here the year goes out as the order keeps it, with no century added: 24 stays "24". The width
  // of 2 is a minimum, so a four-digit year is printed whole.
  const std::string identity =
      fmt::sprintf("%s %d %s %02d%02d%02d %s %s ", change.branch, change.sequence, AccountChangeSymbol(change.symbol),
                   change.year, change.month, change.day, change.account, change.extraCustomer);
  // The text must contain the default terms cut below. Searching from the right takes the last
  // match, so the same words earlier in the text would survive; with no match erase would throw.
  std::string text = FormatAccountChangeText(stamp, identity, change.newYork);
  // The shared builder ends with the default terms; this change carries its own.
  text.erase(text.rfind("TABLE 0.0000 NOREP"));
  text += " " + change.basis + " " + change.commission + " " + change.rep;
  // The record spells out the word where the element carries the letter.
  if (change.openClose == "O")
    text += " OPEN";
  else if (change.openClose == "C")
    text += " CLOSE";
  return text;
}

std::string FormatStationNotice(const RouterStationNotice &notice) {
  const NoticeArgs &args = notice.notice;
  dov::XmlElement element;
  element.SetName("QelNotice");
  // Leaves the attribute out when its value is empty, so the reader can tell an absent field from
  // a written one.
  auto optional = [&element](const char *name, const std::string &value) {
    if (!value.empty())
      element.SetAttribute(name, NoticeAttributeValue(value));
  };
  element.SetAttribute("Tr", NoticeAttributeValue(notice.trader));
  // The notice's own station and branch win; the sender's stand in only when those are empty.
  element.SetAttribute("StaID", NoticeAttributeValue(args.station.empty() ? notice.stationId : args.station));
  element.SetAttribute("Br", NoticeAttributeValue(args.branch.empty() ? notice.branch : args.branch));
  // The cut to 639 characters comes before the character swap, which keeps the length, so the
  // limit still holds afterwards. A shorter text is taken whole.
  element.SetAttribute("NoticeText", NoticeAttributeValue(args.text.substr(0, 639)));
  element.SetAttribute("ErrLvl", std::to_string(args.errorLevel));
  optional("GrpID", args.groupId);
  optional("Cust", args.customer);
  optional("Type", args.type);
  if (args.beep)
    element.SetAttribute("Beep", "1");
  optional("Sym", args.symbol);
  optional("Prc", args.price);
  // Zero means no quantity; a negative one would still be written. The error level above differs:
  // it is written even when 0.
  if (args.quantity != 0)
    element.SetAttribute("Qty", std::to_string(args.quantity));
  return element.ToString();
}

// Accepts bytes 1 to 126 except the four markup characters. Tabs and line breaks therefore pass,
// while NUL, DEL and bytes of 0x80 and above do not. An empty text passes, which is why the caller
// tests for an empty name itself.
bool IsEchoTextWritable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 1 || byte > 126 || c == '"' || c == '<' || c == '>' || c == '&')
      return false;
  }
  return true;
}

// The map supplies the attributes in byte order of their names: Qty with value 5 gives
// <Conditional Qty="5" />, and an empty map gives <Conditional />. A refusal is not logged here,
// so the caller learns of it only from the empty result.
std::optional<std::string> FormatConditionalEcho(const RouterConditionalEcho &echo) {
  std::string text = "<";
  text += "Conditional";
  for (const auto &[name, value] : echo.attributes) {
    // A name also may not hold '=' or a blank: the reader would split it.
    if (name.empty() || !IsEchoTextWritable(name) || name.find_first_of("= \t\r\n/") != std::string::npos ||
        !IsEchoTextWritable(value))
      return std::nullopt;
    text += ' ';
    text += name;
    text += "=\"";
    text += value;
    text += '"';
  }
  text += " />";
  return text;
}

// Two lines of plain text with the values written as given; the last line has no line end.
std::string FormatServerChange(const RouterServerChange &change) {
  return "BRANCH: [" + change.branch + "] TRADER: [" + change.trader + "]\nRTR CHANGE TO " + change.server;
}

// The element form reads only the id, branch and trader. The record form also needs the stamp's
// fields and the date, and it uses two branches: the logon branch in the stamp and on the last
// line, the allocation's own branch beside its id.
std::string FormatAllocationDelete(const RouterAllocationDelete &remove) {
  if (remove.element) {
    dov::XmlElement element;
    element.SetName("Allocation");
    element.SetAttribute("AllocID", remove.allocationId);
    element.SetAttribute("Br", remove.branch);
    element.SetAttribute("Tr", remove.trader);
    element.SetAttribute("Del", "Y");
    return element.ToString();
  }
  return dov::FormatTicketStamp(remove.firmOnHeader, remove.logonBranch, 'R') + "LCL_MSG_ALOC_DEL" +
         fmt::sprintf(" %04d%02d%02d\n", remove.newYork.wYear, remove.newYork.wMonth, remove.newYork.wDay) +
         remove.allocationId + " " + remove.branch + " " + remove.trader + "\n" + remove.logonBranch + "\n";
}

std::optional<RouterWireMessage> SecurityInfoRequest(std::string_view cusip) {
  // Besides letters and digits, these are the three special characters a CUSIP may hold. Since no
  // quote or angle bracket gets through, the value can go into the attribute unescaped. The cast
  // is needed because isalnum is undefined for negative values.
  const auto isCusipCharacter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '*' || c == '@' || c == '#';
  };
  // all_of is true for an empty range, so an empty cusip yields a request with an empty attribute
  // rather than a refusal.
  if (!std::all_of(cusip.begin(), cusip.end(), isCusipCharacter))
    return std::nullopt;
  return RouterWireMessage{.destination = kSecurityInfoDestination,
                           .kind = 'X',
                           .text = fmt::sprintf("<SecurityInfoReq Cusip=\"%s\"/>", std::string(cusip))};
}

std::string FormatIdentity(const RouterIdentity &identity) {
  std::string text;
  dov::QelID::MakeLogonIdText(identity.application.c_str(), identity.trader.c_str(), text, 254,
                              identity.settingsFile.c_str(), identity.branch.c_str());
  return text;
}

// ---- The blotter's, the document's and the tools' own sends.

namespace {

// The group cancel element both spreads and crosses use; none when a field
// is not router-safe.
std::optional<std::string> FormatGroupCancel(const char *element, const std::string &branch, const std::string &station,
                                             const std::string &group) {
  // The element name is not tested because both callers pass a literal.
  if (!IsRouterSafeText(branch) || !IsRouterSafeText(station) || !IsRouterSafeText(group)) {
    BugOutLog(1, "RouterOutbox", __LINE__, "%s cancel of %s %s: a field holds a character the router does not take",
              element, station.c_str(), group.c_str());
    return std::nullopt;
  }
  return fmt::sprintf("<%s MTy=\"X\" Brn=\"%s\" Sta=\"%s\" Grp=\"%s\" /> x", element, branch, station, group);
}

// Strips blanks only, not tabs or line ends. "AB  " gives "AB"; an empty or all-blank text gives
// an empty one.
std::string TrimmedRight(const std::string &text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The account brings its own trailing blank, so none is put before the quantity, and the three
// codes bring their leading blank. Account "ABC ", quantity 100, commission 0.05, rep R1 and basis
// "Cents/Share" give "ABC 100 0.05 R1 1" and a line end.
std::string AllocationShareText(const RouterAllocationShareLine &share) {
  std::string basis = share.basis;
  if (basis == "Total")
    basis = " 0";
  else if (basis == "Cents/Share")
    basis = " 1";
  else if (basis == "Table")
    basis = " 2";
  std::string text = share.account + share.quantity + " " + share.commission + " " + share.rep + basis;
  if (!share.extra.empty())
    text += " " + share.extra;
  return text + "\n";
}

} // namespace

std::optional<std::string> FormatSpreadCancel(const RouterSpreadCancel &cancel) {
  return FormatGroupCancel("Spread", cancel.branch, cancel.station, cancel.groupId);
}

std::optional<std::string> FormatCrossCancel(const RouterCrossCancel &cancel) {
  return FormatGroupCancel("Cross", cancel.branch, cancel.station, cancel.group);
}

// The same byte rule as IsEchoTextWritable; an empty value passes.
bool IsStockCrossValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == '<' || c == '>' || c == '&' || byte < 1 || byte > 126;
  });
}

std::optional<std::string> FormatStockCross(const RouterStockCross &cross) {
  // An array rather than a map, so the attributes leave in the order listed here. The pairs own
  // their strings because the quantity's text is a temporary.
  const std::pair<const char *, std::string> attributes[] = {
      {"MTy", "N"},
      {"Qty", std::to_string(cross.quantity)},
      {"Prc", cross.priceText},
      {"BrnBuy", cross.buyBranch},
      {"BrnSl", cross.sellBranch},
      {"CusBuy", cross.buyCustomer},
      {"CusSl", cross.sellCustomer},
      {"Trd", cross.trader},
      {"Sta", cross.station},
      {"Grp", cross.crossId},
      {"Tif", "DAY"},
      {"Cnt", "2"},
      {"Sym", cross.symbol},
  };
  std::string text = "<Cross ";
  bool first = true;
  for (const auto &[name, value] : attributes) {
    if (!IsStockCrossValue(value))
      return std::nullopt;
    // The opening text already ends in a blank, so the first attribute adds none.
    text += (first ? "" : " ") + std::string(name) + "=\"" + value + "\"";
    first = false;
  }
  return text + "/>x";
}

// Returns the attribute name of the first refused value in list order, or an empty string when all
// pass. The quantity and the cross type are numbers and need no test.
std::string RefusedNewCrossField(const NewCrossFields &fields) {
  const std::pair<const char *, const std::string *> values[] = {
      {"Prc", &fields.priceText},      {"BrnBuy", &fields.buyBranch},   {"BrnSl", &fields.sellBranch},
      {"CusBuy", &fields.buyCustomer}, {"CusSl", &fields.sellCustomer}, {"Trd", &fields.trader},
      {"Sta", &fields.station},        {"Grp", &fields.group},          {"Tif", &fields.timeInForce},
      {"Sym", &fields.symbol},
  };
  for (const auto &[name, value] : values)
    if (!IsRouterSafeText(*value))
      return name;
  return {};
}

// Unlike FormatStockCross, this takes the time in force from the fields, can carry a cross type
// and logs which attribute caused a refusal.
std::optional<std::string> FormatNewCross(const NewCrossFields &fields) {
  if (const std::string refused = RefusedNewCrossField(fields); !refused.empty()) {
    BugOutLog(1, "RouterOutbox", __LINE__, "new cross %s %s: the value of %s may not travel in a cross element",
              fields.station.c_str(), fields.group.c_str(), refused.c_str());
    return std::nullopt;
  }
  std::string text = fmt::sprintf(
      "<Cross MTy=\"N\" Qty=\"%d\" Prc=\"%s\" BrnBuy=\"%s\" BrnSl=\"%s\" CusBuy=\"%s\" CusSl=\"%s\" Trd=\"%s\" "
      "Sta=\"%s\" Grp=\"%s\" Tif=\"%s\" Cnt=\"2\" Sym=\"%s\"",
      fields.quantity, fields.priceText, fields.buyBranch, fields.sellBranch, fields.buyCustomer, fields.sellCustomer,
      fields.trader, fields.station, fields.group, fields.timeInForce, fields.symbol);
  // Tests whether a type is present, not its value, so a cross type of 0 is written too.
  if (fields.crossType)
    text += fmt::sprintf(" XTy=\"%i\"", *fields.crossType);
  return text + "/>x";
}

std::optional<std::string> FormatListRequest(const RouterListRequest &request) {
  dov::CZovevFIX message;
  message.SetField(dov::tag::kClOrdID, dov::FormatOrderKey(request.tradeDate, request.branch.c_str(), 0));
  // In FIX, L is List Execute and K is List Cancel Request.
  message.SetField(dov::tag::kMsgType, request.kind == RouterListRequestKind::kExecute ? "L" : "K");
  message.SetField(dov::tag::kListID, request.listId);
  const plat::SystemTime &ny = request.newYork;
  // The New York time goes in as given, with no conversion, for example 20240305-09:07:02.
  message.SetField(dov::tag::kTransactTime, fmt::sprintf("%04u%02u%02u-%02u:%02u:%02u", ny.wYear, ny.wMonth, ny.wDay,
                                                         ny.wHour, ny.wMinute, ny.wSecond));
  std::string text;
  // Either a result of zero or less or an empty text counts as failure, so the caller does not get
  // an empty message.
  if (message.Format(text, false) <= 0 || text.empty())
    return std::nullopt;
  return text;
}

std::string RefusedAllocationShareField(const RouterAllocationShareLine &share) {
  // The account normally ends in the blank that separates it from the quantity, so it is tested
  // without trailing blanks. A blank inside it stays and is tested.
  const std::string account = TrimmedRight(share.account);
  const std::pair<const char *, const std::string *> fields[] = {
      {"account", &account}, {"quantity", &share.quantity}, {"commission", &share.commission},
      {"rep", &share.rep},   {"basis", &share.basis},       {"extra", &share.extra}};
  for (const auto &[field, value] : fields)
    if (!IsRouterSafeItem(*value))
      return field;
  return {};
}

std::optional<std::vector<std::string>> FormatAllocationRecords(const RouterAllocationRecords &records) {
  // All shares are tested before anything is built, so one bad share refuses the order lines as
  // well and no partial set of messages is returned.
  for (const RouterAllocationShareLine &share : records.shares)
    if (!RefusedAllocationShareField(share).empty())
      return std::nullopt;
  const std::string stamp = dov::FormatTicketStamp(records.firmOnHeader, records.branch, 'R');
  // The tail ends in a blank after P or S. With the count formats below, three lines read "P  3"
  // with two blanks for the allocate dialog and "P 3" for the import.
  const std::string tail =
      fmt::sprintf(" %04d%02d%02d\n", records.newYork.wYear, records.newYork.wMonth, records.newYork.wDay) +
      records.sequence + "\n" + records.branch + " " + records.trader + " " + (records.percentage ? "P" : "S") + " ";
  const char *countFormat = records.form == RouterAllocationForm::kAllocateOrders ? " %d\n" : "%d\n";
  std::vector<std::string> messages;
  // Lines are gathered until the header and the lines reach this length;
  // what remains after the last line is a last message.
  constexpr size_t kGatherLength = 176;
  // Appends the messages for one kind of line; each repeats the full header with its own line
  // count. An empty list adds no message.
  auto gather = [&](const char *name, const std::vector<std::string> &lines) {
    const std::string header = stamp + name + tail;
    std::string gathered;
    int count = 0;
    for (const std::string &line : lines) {
      gathered += line;
      ++count;
      // The test follows the append, so a line is not split and a message may run past the limit;
      // the count line is not included in the sum. With a 60-character header and 30-character
      // lines, the fourth line reaches 60 + 120 = 180, so nine lines go out as 4, 4 and 1.
      if (header.size() + gathered.size() >= kGatherLength) {
        messages.push_back(header + fmt::sprintf(countFormat, count) + gathered);
        // Text and count must be reset together, or the next message would announce the wrong
        // number of lines.
        gathered.clear();
        count = 0;
      }
    }
    if (count > 0)
      messages.push_back(header + fmt::sprintf(countFormat, count) + gathered);
  };
  std::vector<std::string> orderLines;
  for (const RouterAllocationOrderLine &order : records.orders)
    orderLines.push_back(fmt::sprintf("%s %d %s %04d%02d%02d\n", order.branch, order.sequence, order.symbol, order.year,
                                      order.month, order.day));
  std::vector<std::string> shareLines;
  for (const RouterAllocationShareLine &share : records.shares)
    shareLines.push_back(AllocationShareText(share));
  // All order messages come before the share messages in the result, so a caller that sends them
  // in sequence keeps that order.
  gather("LCL_MSG_ALOC_OL", orderLines);
  gather("LCL_MSG_ALOC_CS", shareLines);
  return messages;
}

// ---- The stock point-and-click paste's booking of a principal fill.

RouterPrincipalSide PrincipalSideOf(const RouterPrincipalFill &fill) {
  // The firm takes the side opposite the order: a buy order is filled by the firm selling, with
  // the account and branch of the pane's sell side. The short box counts only in that case.
  if (fill.orderBuy)
    return {.side = fill.crossShort ? "SSHRT" : "SL", .principalAccount = fill.sellCustomer, .branch = fill.sellBranch};
  return {.side = "BUY", .principalAccount = fill.buyCustomer, .branch = fill.buyBranch};
}

std::string PrincipalFillText(const RouterPrincipalFill &fill) {
  const RouterPrincipalSide principal = PrincipalSideOf(fill);
  // The settlement words are independent and keep this order: cash with three seller days gives
  // "DAY CASH SELLER 3 P".
  std::string settle = "DAY ";
  if (fill.cashSettlement)
    settle += "CASH ";
  if (fill.nextDaySettlement)
    settle += "ND ";
  if (fill.sellerDays > 0)
    settle += "SELLER " + std::to_string(fill.sellerDays) + " ";
  settle += "P";
  // "!SEQ!" goes out literally where a sequence would stand, since the fill carries no sequence
  // number.
  return fill.firm + "\n" + principal.branch + " !SEQ!\nFILL_ORDER " + fill.orderAccount + "\n" + principal.side +
         "\n" + std::to_string(fill.quantity) + " " + fill.symbol + " " + fill.ticketPriceText + "\n" + settle +
         "\n\n" + principal.principalAccount + "." + fill.trader +
         (fill.customerExtra.empty() ? std::string() : " " + fill.customerExtra) + "\n";
}

std::string PrincipalFillReportText(const RouterPrincipalFillReport &r) {
  // The price is read only to decide on the LMT word; the order's price text itself is printed
  // unchanged. A text that yields no price, or one of zero or less, gets no LMT.
  const auto price = dov::ReadPrice(r.orderPriceText, "order price", dov::ReadMode::kPrefix);
  char time[16];
  // The remainders keep each part to two digits, so the time fits the buffer: 9:07:02 becomes
  // 090702.
  std::snprintf(time, sizeof time, "%02d%02d%02d", r.hour % 100, r.minute % 100, r.second % 100);
  // No separator stands between stamp and branch, so the stamp must bring its own line end.
  return r.stamp + r.branch + " " + std::to_string(r.sequence) + "\n" + r.sideWord + "\n" + std::to_string(r.quantity) +
         " " + r.symbol + " " + r.ticketPriceText + "\nON " + r.orderPriceText + (price && *price > 0 ? " LMT" : "") +
         "\nFILLS " + r.timeInForce + "\n\n000 " + r.mmid + "0 /0 " + time + "\n";
}

// ---- The baskets' sends.

std::optional<std::string> BasketEchoText(const RouterBasketEcho &echo) {
  dov::XmlElement element("BASKET");
  for (const auto &[name, value] : echo.attributes) {
    // Differs from IsEchoTextWritable: '&' and bytes of 0x80 and above pass, while tabs and line
    // breaks are refused. The cast keeps high bytes from comparing below a blank.
    const bool plain = std::none_of(value.begin(), value.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return c == '"' || c == '<' || c == '>' || u < ' ' || u == 0x7f;
    });
    if (!plain) {
      BugOutLog(1, "RouterOutbox", __LINE__,
                "basket echo refused: %s holds a quote, an angle bracket or a control character", name.c_str());
      return std::nullopt;
    }
    element.SetAttribute(std::string_view(name), std::string_view(value));
  }
  return element.ToString();
}

} // namespace qel
