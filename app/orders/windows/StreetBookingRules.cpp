/*
 * Holds the shared rules of the street booking tickets as functions without state: they read
 * broker lists, check typed entries, fill the booking record and ask for the confirmation. Each
 * check stops at the first fault and answers its text. Filling the record cuts long texts without
 * a word to the caller, so the checks have to run before it.
 */
#include "app/orders/windows/StreetBookingRules.h"

#include <cctype>

#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {
namespace {

// The cast matters: isalnum is undefined for negative values, which a plain char above 127 can be.
bool StreetIsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string StreetCut(std::string_view text, size_t width) { return std::string(text.substr(0, width)); }

} // namespace

std::vector<std::string> ParseStreetBrokerList(std::string_view setting) {
  std::vector<std::string> entries;
  size_t start = 0;
  // Two bars in a row yield an empty entry: "A||B|" gives "A", "" and "B".
  for (size_t bar = setting.find('|'); bar != std::string_view::npos; bar = setting.find('|', start)) {
    entries.push_back(StreetCut(setting.substr(start, bar - start), 31));
    start = bar + 1;
  }
  return entries;
}

void FillStreetBrokerBox(plat::ControlSurface &surface, int box, std::string_view setting) {
  surface.ResetContent(box);
  for (const std::string &broker : ParseStreetBrokerList(setting))
    surface.AddString(box, broker);
  surface.SetCurSel(box, surface.GetCount(box) > 0 ? 0 : -1);
}

std::string TrimStreetText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0;
  size_t end = text.size();
  // On text that is all blank this loop runs up to end, the second one does nothing, and the
  // result is empty.
  while (begin < end && blank(text[begin]))
    ++begin;
  while (end > begin && blank(text[end - 1]))
    --end;
  return std::string(text.substr(begin, end - begin));
}

std::optional<std::string> CheckStreetBranch(std::string_view branch) {
  if (branch.empty())
    return street_text::kNoBranch;
  if (branch.size() > 4)
    return street_text::kBranchTooLong;
  for (const char c : branch)
    if (!StreetIsAlnum(c))
      return street_text::kInvalidBranch;
  return std::nullopt;
}

std::optional<std::string> CheckStreetSymbol(std::string_view symbol) {
  if (symbol.empty())
    return street_text::kMissingSymbol;
  // The longest symbol that passes has 19 characters, the same width the booking record keeps, so
  // a checked symbol is not cut there.
  if (symbol.size() >= 20)
    return street_text::kSymbolTooLong;
  // Looks at the whole symbol before the loop, so a later dash also admits earlier signs: "A.B-C"
  // passes, while "A.B" is refused at the dot.
  const bool foreign = symbol.find('-') != std::string_view::npos;
  for (const char c : symbol) {
    if (StreetIsAlnum(c) || c == ' ')
      continue;
    if (foreign && (c == '&' || c == '*' || c == '-' || c == '.' || c == '/'))
      continue;
    std::string text = street_text::kInvalidSymbol;
    if (foreign)
      text += street_text::kForeignSymbol;
    return text;
  }
  return std::nullopt;
}

std::optional<std::string> CheckStreetAccount(std::string_view account) {
  if (account.empty())
    return street_text::kMissingCustomer;
  if (account.size() > 20)
    return street_text::kCustomerTooLong;
  for (const char c : account)
    if (!StreetIsAlnum(c) && c != '_' && c != '-')
      return street_text::kInvalidCustomer;
  return std::nullopt;
}

std::optional<std::string> CheckStreetBrokers(std::string_view contra, std::string_view clearing) {
  if (contra.size() != 4)
    return street_text::kContraBroker;
  if (clearing.empty())
    return street_text::kClearingBroker;
  return std::nullopt;
}

void FillStreetBookingRecord(dov::ZovevOrder &record, const StreetBookingFields &fields) {
  // Wipes everything the record held, so a ticket must set its own additional fields after this
  // call.
  record = dov::ZovevOrder{};
  record.destination = StreetCut(fields.deliverTo, 7);
  record.branch = StreetCut(fields.branch, 7);
  record.side = StreetCut(fields.side, 23);
  record.quantity = fields.quantity;
  record.symbol = StreetCut(fields.symbol, 19);
  record.tif = StreetCut(fields.tif, 3);
  // The request reads the account from the behalf-of field; the account
  // field carries it too for the order text.
  record.account = StreetCut(fields.account, 19);
  record.onBehalfOfCompId = StreetCut(fields.account, 20);
  record.marketMakerId = StreetCut(fields.contra, 4);
  record.targetLocation = kStreetRoute;
  record.customerExtra = fields.customerExtra;
  dov::ParseOrderTypeWords(record.priceType, fields.priceText.c_str());
}

NewOrderArgs StreetBookingSendArgs(const NewOrderRequest &request) {
  return {.route = request.GetRoute(), .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true};
}

bool ConfirmStreetBooking(const StreetBookingRoles &view, const NewOrderRequest &request) {
  // Reached only when the setting is on; otherwise the trader is not asked and the booking counts
  // as confirmed.
  return !view.trader.ConfirmOrderTransmit() || view.sends.ConfirmTransmit(request);
}

} // namespace qel
