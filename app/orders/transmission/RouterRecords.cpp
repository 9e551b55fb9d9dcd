#include "app/orders/transmission/RouterRecordText.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include <fmt/printf.h>

#include "app/orders/transmission/OrderMessages.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kStockLocateSource = "StockLocateMgr";

bool StockLocateIsSafeValue(const std::string &value) {
  if (value.size() > kRouterLocateValueLimit)
    return false;
  for (const char c : value) {
    if (c == '"' || c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) < 0x20)
      return false;
  }
  return true;
}

// A notice's values are written as stored: a double quote would end the
// attribute, a line break the record.
std::string NoticeAttributeValue(std::string text) {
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
  std::map<std::string_view, const std::string *> attributes{
      {"Acct", &fields.account},    {"ClOrdID", &fields.clOrdId}, {"Qty", &fields.quantity},
      {"ReplyTo", &fields.replyTo}, {"SID", &fields.stationId},   {"Sym", &fields.symbol},
      {"Tm", &fields.time},         {"Tr", &fields.trader},       {"Type", &fields.type},
  };
  if (fields.type == "ACCPT") {
    attributes.emplace("OrderID", &fields.orderId);
    attributes.emplace("Pr", &fields.price);
  }
  std::string text = "<StockLocate";
  for (const auto &[name, value] : attributes) {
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

std::string FormatCustomerChange(const RouterCustomerChange &change) {
  if (change.element) {
    const int32_t year = change.year < 100 ? change.year + 2000 : change.year;
    std::string text = FormatCustomerChangeElement(change.branch, change.sequence, change.symbol,
                                                   year * 10000 + change.month * 100 + change.day, change.account);
    text.erase(text.find(" EXCU="));
    text += fmt::sprintf(" EXCU=\"%s\" BAS=\"%s\" COM=\"%s\" REP=\"%s\"", change.extraCustomer, change.basis,
                         change.commission, change.rep);
    if (change.openClose == "O" || change.openClose == "C")
      text += " OC=\"" + change.openClose + "\"";
    return text + "  /> x";
  }
  const std::string stamp = dov::FormatTicketStamp(change.firmOnHeader, change.branch, 'R');
  const std::string identity =
      fmt::sprintf("%s %d %s %02d%02d%02d %s %s ", change.branch, change.sequence, AccountChangeSymbol(change.symbol),
                   change.year, change.month, change.day, change.account, change.extraCustomer);
  std::string text = FormatAccountChangeText(stamp, identity, change.newYork);
  // The shared builder ends with the default terms; this change carries its own.
  text.erase(text.rfind("TABLE 0.0000 NOREP"));
  text += " " + change.basis + " " + change.commission + " " + change.rep;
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
  auto optional = [&element](const char *name, const std::string &value) {
    if (!value.empty())
      element.SetAttribute(name, NoticeAttributeValue(value));
  };
  element.SetAttribute("Tr", NoticeAttributeValue(notice.trader));
  element.SetAttribute("StaID", NoticeAttributeValue(args.station.empty() ? notice.stationId : args.station));
  element.SetAttribute("Br", NoticeAttributeValue(args.branch.empty() ? notice.branch : args.branch));
  element.SetAttribute("NoticeText", NoticeAttributeValue(args.text.substr(0, 639)));
  element.SetAttribute("ErrLvl", std::to_string(args.errorLevel));
  optional("GrpID", args.groupId);
  optional("Cust", args.customer);
  optional("Type", args.type);
  if (args.beep)
    element.SetAttribute("Beep", "1");
  optional("Sym", args.symbol);
  optional("Prc", args.price);
  if (args.quantity != 0)
    element.SetAttribute("Qty", std::to_string(args.quantity));
  return element.ToString();
}

bool IsEchoTextWritable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 1 || byte > 126 || c == '"' || c == '<' || c == '>' || c == '&')
      return false;
  }
  return true;
}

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

std::string FormatServerChange(const RouterServerChange &change) {
  return "BRANCH: [" + change.branch + "] TRADER: [" + change.trader + "]\nRTR CHANGE TO " + change.server;
}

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

std::optional<RouterTextMessage> SecurityInfoRequest(std::string_view cusip) {
  const auto isCusipCharacter = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '*' || c == '@' || c == '#';
  };
  if (!std::all_of(cusip.begin(), cusip.end(), isCusipCharacter))
    return std::nullopt;
  return RouterTextMessage{.destination = kSecurityInfoDestination,
                           .kind = 'X',
                           .text = fmt::sprintf("<SecurityInfoReq Cusip=\"%s\"/>", std::string(cusip))};
}

std::string FormatIdentity(const RouterIdentity &identity) {
  std::string text;
  dov::QelID::MakeLogonIdText(identity.application.c_str(), identity.trader.c_str(), text, 254,
                              identity.settingsFile.c_str(), identity.branch.c_str());
  return text;
}

} // namespace qel
