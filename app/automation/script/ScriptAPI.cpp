/*
 * Checks a script's order arguments, turns them into a NewOrderRequest and gives it to the
 * ScriptHost's queue. SendNewOrder2 runs the checks in a fixed order, so the first one that fails
 * decides the message the script is shown. It then fills the request from the station's facts, the
 * symbol, the special instructions and the customer record, where later steps may overwrite what
 * earlier ones set. ParseScriptOptionSymbol reads the series of an option order and can be called
 * by itself. Account, price, route and credit questions go to the host, and no refusal leaves an
 * order in the queue.
 */
#include "app/automation/script/ScriptAPI.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <fmt/printf.h>
#include <sstream>
#include <vector>

#include "app/automation/script/ScriptHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {
namespace {

const char *const kScriptApiSource = "ScriptAPI";
// Three letters a month with no gaps, so a name's offset tells its month: MAR stands at 6, and 6 /
// 3 + 1 = 3.
const char *const kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
// The symbol reader takes at most this many characters a field.
constexpr size_t kOptionFieldWidth = 30;
constexpr size_t kFreeTextWidth = 95;

// For a refused argument or order. A switched-off API answers AccessDenied and a failed file write
// answers Fail, so the code tells the caller which kind of failure it was.
RtdResult Refuse(std::string message) { return RtdResult{RtdCode::InvalidArg, std::move(message)}; }

bool Contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// Strips spaces only; tabs stay. A text of nothing but spaces must return early, because substr
// throws when its start is npos.
std::string Trim(const std::string &text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The letters and digits after "KEY=" in the special instructions, at most
// width of them; nothing when the key is absent.
std::optional<std::string> InstructionValue(const std::string &special, const char *key, size_t width) {
  // The key is found as plain text at its first place in the instructions. Reading stops at the
  // first character that is no letter or digit, so "TIF=GTC,BR=AB" gives "GTC" for "TIF=". A key
  // with nothing after it gives an empty string, not nullopt, and SendNewOrder2 relies on the
  // difference: a bare "BR=" still needs the right to change branch.
  const size_t at = special.find(key);
  if (at == std::string::npos)
    return std::nullopt;
  std::string value;
  for (size_t i = at + std::char_traits<char>::length(key); i < special.size() && value.size() < width; ++i) {
    if (!std::isalnum(static_cast<unsigned char>(special[i])))
      break;
    value += special[i];
  }
  return value;
}

// The side text of the first letter (upper case only); empty when none.
std::string SideText(const std::string &side) {
  if (side.empty())
    return {};
  // Several letters share one text, so the letter can't be told from the result. SendNewOrder2
  // therefore looks at the original side again to mark a buy to cover.
  switch (side[0]) {
  case 'B':
  case 'C':
    return "BUY";
  case 'S':
    return "SL";
  case 'T':
  case 'H':
  case 'X':
    return "SSHRT";
  case 'M':
    return "BUY MINUS";
  case 'P':
    return "SL PLUS";
  default:
    return {};
  }
}

// The request has no setter of its own for the capacity byte.
void SetRequestCapacity(NewOrderRequest &request, char capacity) {
  // Patches the byte in a copy of the request's image and loads the image back. The offset comes
  // from NewOrderRequestFields, so that layout and the image's must stay the same. The text member
  // is read before the load and set again after it, which keeps its value whatever the load does
  // to it.
  NewOrderRequest::Image image = request.ToImage();
  image[offsetof(NewOrderRequestFields, capacity)] = static_cast<uint8_t>(capacity);
  const std::string textMember = request.GetTextMember();
  request.FromImage(image.data(), image.size());
  request.SetTextMember(textMember);
}

} // namespace

// Reads four words parted by blanks: underlying, PUT or CALL, expiry, strike. Words after the
// fourth are not looked at.
std::optional<ScriptOptionSymbol> ParseScriptOptionSymbol(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> fields;
  std::string field;
  while (fields.size() < 4 && in >> field) {
    if (field.size() > kOptionFieldWidth)
      return std::nullopt;
    fields.push_back(field);
  }
  if (fields.size() < 4)
    return std::nullopt;
  const std::string &expiry = fields[2];
  ScriptOptionSymbol option;
  std::string monthText, yearText;
  // Seven characters mean a leading two-digit day: "19JAN18" splits into 19, JAN and 18. Other
  // lengths start with the month, so a one-digit day as in "5JAN18" gives the month "5JA" and is
  // refused.
  if (expiry.size() == 7) {
    const dov::NumberOr<int32_t> day = dov::ReadInt32InRange(expiry.substr(0, 2), "option expiry day", 1, 31);
    if (!day) {
      BugOutLog(2, kScriptApiSource, __LINE__, "CScriptAPI::ParseScriptOptionSymbol() %s",
                day.error().Describe().c_str());
      return std::nullopt;
    }
    option.day = *day;
    monthText = expiry.substr(2, 3);
    yearText = expiry.substr(5, 2);
  } else {
    monthText = expiry.substr(0, 3);
    yearText = expiry.size() > 3 ? expiry.substr(3, 4) : std::string();
  }
  // A month is one of the twelve three-letter names; "ANF" found across two
  // of them is none.
  const size_t at = monthText.size() == 3 ? std::string(kMonths).find(monthText) : std::string::npos;
  if (at == std::string::npos || at % 3 != 0)
    return std::nullopt;
  // FEB is found at 3 and gives 2; DEC at 33 gives 12.
  option.month = static_cast<int32_t>(at / 3 + 1);
  const dov::NumberOr<int32_t> year = dov::ReadInt32InRange(yearText, "option expiry year", 1, 9999);
  if (!year) {
    BugOutLog(2, kScriptApiSource, __LINE__, "CScriptAPI::ParseScriptOptionSymbol() %s",
              year.error().Describe().c_str());
    return std::nullopt;
  }
  // Two-digit years below 50 are this century's; others stay as written.
  option.year = *year < 50 ? *year + 2000 : *year;
  const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(fields[3], "option strike", dov::ReadMode::kPrefix);
  if (!strike) {
    BugOutLog(2, kScriptApiSource, __LINE__, "CScriptAPI::ParseScriptOptionSymbol() %s",
              strike.error().Describe().c_str());
    return std::nullopt;
  }
  // Zero passes a non-negative reader, so a zero strike is turned away here, with anything else
  // below 0.0001.
  if (*strike < 0.0001)
    return std::nullopt;
  option.strike = *strike;
  // Either case is accepted here, but SendNewOrder2 takes a symbol for an option only when the
  // word is in upper case. "IBM call DEC19 97.5" parses when this function is called directly, yet
  // goes out as a stock symbol in an order.
  const std::string word = Upper(fields[1]);
  if (word != "PUT" && word != "CALL")
    return std::nullopt;
  option.putCall = word[0];
  option.underlying = fields[0].substr(0, 7);
  return option;
}

// Refusals quote the caller's own text rather than a normalised or cut form, so the script can
// recognise what it sent.
RtdResult CScriptAPI::SendNewOrder2(const std::string &side, int32_t quantity, const std::string &symbol,
                                    const std::string &priceTextIn, const std::string &account,
                                    const std::string &route, const std::string &special) {
  BugOutLog(2, kScriptApiSource, __LINE__, "CScriptAPI::SendNewOrder2(%s, %d, %s, %s, %s, %s, %s) called..",
            side.c_str(), quantity, symbol.c_str(), priceTextIn.c_str(), account.c_str(), route.c_str(),
            special.c_str());
  if (!m_host.IsScriptApiEnabled())
    return RtdResult{RtdCode::AccessDenied, "Script API is disabled."};

  const std::string sideText = SideText(side);
  if (sideText.empty())
    return Refuse(fmt::sprintf("Invalid Parameter: Side__B_or_S='%s'  must be one of: B, S, T, C, P, M, H, X", side));
  if (quantity < 1)
    return Refuse(fmt::sprintf("Invalid Parameter: Quantity=%d   must be positive", quantity));
  // This refusal goes two ways: the full notice to the station's user, and a shorter result to the
  // script.
  if (!m_host.CheckPermissionToTrade(account)) {
    const std::string notice = fmt::sprintf(
        "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account %s.  Order not sent.",
        account);
    BugOutLog(2, kScriptApiSource, __LINE__, "CScriptAPI::SendNewOrder2() %s", notice.c_str());
    m_host.NoticeRefusal(notice);
    return Refuse(fmt::sprintf("Invalid Parameter: AccountAcronym='%s'   is not valid", account));
  }
  // The blanks on both sides are part of the test, so a stock symbol that merely contains the
  // letters PUT is not taken for an option.
  const bool option = Contains(symbol, " PUT ") || Contains(symbol, " CALL ");
  const std::string priceText = m_host.NormalizePrice(priceTextIn);
  if (priceText.empty())
    return Refuse(fmt::sprintf("Invalid Parameter: Price='%s'   must be numeric, or 'MKT' etc...", priceTextIn));
  // The resolved destination serves twice: cut to 11 characters as the request's route, and in
  // full as the queue's target.
  const std::string destination = m_host.ResolveDestination(route, symbol, option);
  if (destination.empty())
    return Refuse(fmt::sprintf("Invalid Parameter: Route='%s'   is not valid", route));

  // Asked for once, so the firm, branch, trader and defaults in one order come from the same
  // answer.
  const ScriptStation station = m_host.Station();
  NewOrderRequest request;
  request.Clear();
  request.SetDeliverTo(station.firm.substr(0, 3));
  request.SetBranch(station.branch.substr(0, 7));
  request.SetCustomer(account.substr(0, 21));
  request.SetQuantity(quantity);
  request.SetSideText(sideText);
  // Only the bare letter marks a buy to cover; "Cover" and the like are
  // plain buys.
  if (side == "C")
    request.SetMark3(1);
  request.SetRoute(destination.substr(0, 11));

  std::string freeText;
  if (!option) {
    request.SetSymbol(symbol.substr(0, 63));
  } else {
    // Finding PUT or CALL in the symbol does not make it valid: "IBM PUT JAN18 0" gets this far
    // and is refused for its strike.
    const std::optional<ScriptOptionSymbol> parsed = ParseScriptOptionSymbol(symbol);
    if (!parsed)
      return Refuse(fmt::sprintf("Invalid Parameter: option Symbol2='%s'   is not valid", symbol));
    request.SetSymbol(parsed->underlying);
    if (parsed->putCall == 'P')
      request.SetPut(1);
    else
      request.SetCall(1);
    request.SetMaturity(parsed->day, parsed->month, parsed->year);
    request.SetStrike(parsed->strike);
    // The day also travels as a text item. An expiry without a day gives "OD-0".
    freeText = fmt::sprintf("OD-%i", parsed->day);
  }

  // CLOSE is looked for second and overwrites the letter, so instructions with both words close.
  if (Contains(special, "OPEN"))
    request.SetOpenClose('O');
  if (Contains(special, "CLOSE"))
    request.SetOpenClose('C');
  // An option order must carry a letter. The instructions come first; without them the credit
  // session's letter beats the station's setting. The credit check is therefore not asked when
  // OPEN or CLOSE was given. The test for empty must stay ahead of openClose[0].
  if (option && request.GetOpenClose() == 0) {
    std::string openClose = station.optionOpenClose == "None" ? std::string() : station.optionOpenClose;
    const int letter = m_host.CheckClientCreditLimit(account, sideText, quantity, symbol);
    if (letter == 'O' || letter == 'C')
      openClose = std::string(1, static_cast<char>(letter));
    if (openClose.empty())
      return Refuse(fmt::sprintf("Missing Parameter: SpecialInstructions='%s'   Open/Close must be specified in "
                                 "Option orders, or set default in QEL",
                                 special));
    request.SetOpenClose(openClose[0]);
  }

  request.SetTimeInForce("DAY");
  request.SetPriceText(priceText.c_str());
  request.SetTrader(station.trader.substr(0, 7));

  // The mere presence of the key calls for the right to trade any account, asked with an empty
  // name. A value under two characters then leaves the station's branch in place.
  if (const std::optional<std::string> branch = InstructionValue(special, "BR=", 5)) {
    if (!m_host.CanTradeAccount(""))
      return Refuse(fmt::sprintf("Invalid Parameter.  Change branch not allowed: '%s'", special));
    if (branch->size() >= 2)
      request.SetBranch(*branch);
  }
  // Four characters are read though a code has three, so that "GTCX" is seen as too long instead
  // of being cut to a valid "GTC". The field is emptied first: whatever is not recognised leaves
  // it blank and falls back to DAY.
  if (const std::optional<std::string> tif = InstructionValue(special, "TIF=", 4)) {
    request.SetTimeInForce("");
    if (tif->size() == 3)
      request.SetTimeInForce(GetTifEntryName(tif->c_str()));
    if (Trim(request.GetTimeInForce()).empty()) {
      BugOutLog(1, kScriptApiSource, __LINE__, "CScriptAPI::SendNewOrder2 - Invalid TIF: '%s'", tif->c_str());
      request.SetTimeInForce("DAY");
    }
  }
  // The client's tag rides among the order's items, where the order topic
  // reads it back.
  if (const std::optional<std::string> tag = InstructionValue(special, "CX=", 125))
    freeText = Trim(Trim(freeText) + " CX-" + *tag);

  if (Contains(" " + freeText, " ZA-"))
    return Refuse(fmt::sprintf("Reserved tag for customer exrtra.  : '%s'", special));
  // The outer Trim drops the leading space when there are no other items. An option with a day and
  // a tag ends as "OD-19 CX-TAG1 ZA-A".
  freeText = Trim(Trim(freeText) + " ZA-A").substr(0, kFreeTextWidth);
  request.SetOtherItems(freeText);

  // A stock order carries the customer's capacity as a byte, an option order as flags: 'P' is
  // firm, anything else customer, with 'W' and '*' marked further. Without a record neither is set
  // and the order still goes on.
  if (const std::optional<ScriptCustomer> customer = m_host.FindOrAddKtwCustomer(account)) {
    if (!option) {
      SetRequestCapacity(request, customer->capacity);
    } else if (customer->capacity == 'P') {
      request.SetFlag(kReqFirm, 1);
    } else {
      request.SetFlag(kReqCustomer, 1);
      if (customer->capacity == 'W' || customer->capacity == '*')
        request.SetFlag(kReqBDMarker, 1);
    }
    // Three things must agree: the customer locates for itself, the side is a short sale, and the
    // station's default is on.
    if (customer->selfLocate && Contains(sideText, "SSHRT") && station.defaultToLocated)
      request.SetLocate("SELFLOC");
  }

  if (!m_host.QueueOrder(request, destination))
    return Refuse("New order request rejected by the system");
  return {};
}

RtdResult CScriptAPI::SavePositionsToFile(const std::string &file) {
  BugOutLog(2, kScriptApiSource, __LINE__, "CScriptAPI::SavePositionsToFile(%s) called..", file.c_str());
  if (!m_host.IsScriptApiEnabled())
    return RtdResult{RtdCode::AccessDenied, "Script API is disabled."};
  std::string error;
  // The host fills in the reason, which reaches the script unchanged.
  if (m_host.SavePositions(file, error) != 0)
    return RtdResult{RtdCode::Fail, error};
  return {};
}

} // namespace qel
