/*
 * Fills one shared order record in stages and renders each spread leg from it. StartSpread resets
 * the record and writes what the legs share, SetParty may then switch branch and account, and each
 * BuildLeg call overwrites the leg's own fields, with FillOption taking the option part out of the
 * display symbol. Because the record lives on between legs, BuildLeg clears old option fields
 * first and puts leg-only items back afterwards. The rendered leg is captured between those two
 * steps, so their order matters.
 */
#include "app/trading/spreads/SpreadLegOrders.h"

#include <algorithm>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/RouterSafeText.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/SpreadMessage.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kSpreadLegSource = "OptionSpreadOrder.cpp";
constexpr size_t kMaxUserLocates = 10;

std::string Cut(const std::string &text, size_t width) { return text.substr(0, width); }

void SetItem(dov::ZovevOrder &record, const char *key, const std::string &value) {
  dov::SetCustomerExtraValue(key, value.c_str(), record);
}

// Splits at every single space, so two spaces in a row give an empty word and shift the later
// positions. A trailing space adds no word. FillOption relies on these positions.
std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// An item of the import's customer extra: a name of one or two characters,
// '-', and at least one character.
bool IsImportItem(const std::string &piece) {
  const size_t dash = piece.find('-');
  // Without a dash, find gives npos, which is neither 1 nor 2, so the length test is not reached.
  // "OD-3" has its dash at 2 and passes.
  return (dash == 1 || dash == 2) && dash + 1 < piece.size();
}

} // namespace

// Any text other than the four letters gives an empty word.
std::string SpreadLegSideWord(const std::string &letter) {
  if (letter == "B")
    return "BUY";
  if (letter == "S")
    return "SL";
  if (letter == "T")
    return "SSHRT";
  if (letter == "X")
    return "SSHRT EXEMPT";
  return {};
}

std::string RememberLocateCode(const std::string &userLocates, const std::string &code) {
  std::vector<std::string> codes = SplitText(userLocates, "|", true);
  // Removing the code before appending it keeps it from appearing twice and makes a reused code
  // the newest.
  std::erase(codes, code);
  codes.push_back(code);
  // The oldest codes stand at the front, so the surplus is dropped there: 12 codes lose the first
  // 2.
  if (codes.size() > kMaxUserLocates)
    codes.erase(codes.begin(), codes.end() - kMaxUserLocates);
  std::string text;
  for (const std::string &entry : codes)
    text += (text.empty() ? "" : "|") + entry;
  return text;
}

// Must run before SetParty and BuildLeg, since it replaces the whole record. The Rule 80A letter
// is not reset here and carries over to the next spread until SetRule80a changes it.
void SpreadLegBuilder::StartSpread(const SpreadLegHeader &header) {
  m_record = dov::ZovevOrder{};
  m_locateCodes.clear();
  m_record.destination = Cut(header.firm, 7);
  m_record.branch = Cut(header.branch, 7);
  m_record.onBehalfOfSubId = Cut(header.trader, 9);
  m_record.priceType.flags = dov::kPriceSpread;
  m_record.priceText = "SPREAD";
  // The uncut account is kept beside the record's shortened copies, because the open/close lookup
  // and the send data use the full text.
  m_account = header.account;
  m_record.account = Cut(header.account, 19);
  m_record.onBehalfOfCompId = Cut(header.account, 20);
  m_record.tif = Cut(header.timeInForce, 3);
  m_record.targetLocation = Cut(header.destination, 15);
  // Decided on the full destination, not on the 15 characters stored in the record.
  m_spreadRoute = IsSpreadRoute(header.destination);
  if (header.allOrNone)
    m_record.flags |= dov::kOrdAon;
  SetItem(m_record, "G", header.spreadId);
  if (m_style == SpreadLegStyle::Import)
    SetItem(m_record, "Z", "M");
  SetItem(m_record, "S", header.station);
  m_importOwnOd = false;
  if (m_style == SpreadLegStyle::Import) {
    for (const std::string &piece : SplitText(header.customerExtra, " ", true)) {
      if (!IsImportItem(piece))
        continue;
      const size_t dash = piece.find('-');
      const std::string key = piece.substr(0, dash);
      // The name ends at the first dash, so a value may contain dashes itself: "A-B-C" sets A to
      // "B-C". A name that repeats G, Z or S replaces the value set above.
      SetItem(m_record, key.c_str(), piece.substr(dash + 1));
      // Tells BuildLeg to leave the spread's own OD alone instead of deriving one from each leg's
      // quote.
      if (key == "OD")
        m_importOwnOd = true;
    }
  }
}

// Applies to the legs built after the call and lasts until the next SetParty or StartSpread.
// Shared items, flags and time in force stay as they are.
void SpreadLegBuilder::SetParty(const std::string &branch, const std::string &account) {
  m_record.branch = Cut(branch, 7);
  m_account = account;
  m_record.account = Cut(account, 19);
  m_record.onBehalfOfCompId = Cut(account, 20);
}

// Expects words in the order symbol, CALL or PUT, expiry, strike, as in "IBM CALL 19JAN18 150".
// BuildLeg must already have cleared the option fields and set the quantity: flags are only added
// here, and a missing word leaves its field at zero.
void SpreadLegBuilder::FillOption(const SpreadLegInput &leg, const std::string &sideWord) {
  const std::vector<std::string> words = Words(leg.displaySymbol);
  m_record.symbol = Cut(words.empty() ? std::string() : words[0], 19);
  if (words.size() > 1) {
    if (words[1] == "CALL")
      m_record.flags |= dov::kOrdCall;
    else if (words[1] == "PUT")
      m_record.flags |= dov::kOrdPut;
  }
  if (words.size() > 2) {
    // [day]MMMYY
    const std::string &expiry = words[2];
    size_t at = 0;
    if (!expiry.empty() && expiry[0] >= '0' && expiry[0] <= '9') {
      if (const auto day = dov::ReadInt32InRange(expiry.substr(0, 2), "leg expiration day", 0, 31))
        m_record.maturityDay = static_cast<int8_t>(*day);
      // A leading digit means a two-character day, so in "19JAN18" the month starts at 2 and the
      // year at 5. In "JAN18" they start at 0 and 3.
      at = 2;
    }
    int month = 0;
    if (expiry.size() >= at + 3 && MonthCodeToIndex(expiry.substr(at, 3).c_str(), month))
      m_record.maturityMonth = month;
    // The import takes a year only from "19JAN18" or "JAN18" lengths. Its "19JAN2018" has 9
    // characters, so the year stays 0.
    const bool takeYear = m_style == SpreadLegStyle::Ticket || expiry.size() == 7 || expiry.size() == 5;
    if (takeYear && expiry.size() >= at + 5) {
      if (const auto year = dov::ReadInt32InRange(expiry.substr(at + 3, 2), "leg expiration year", 0, 99))
        m_record.maturityYear = *year;
    }
  }
  if (words.size() > 3) {
    if (const auto strike = dov::ReadNonNegativePrice(words[3], "leg strike"))
      m_record.strike = *strike;
    else
      BugOutLog(1, kSpreadLegSource, __LINE__, "COptionSpreadOrder::SendLegOrder: %s",
                strike.error().Describe().c_str());
  }
  std::string sendSymbol = leg.displaySymbol;
  std::replace(sendSymbol.begin(), sendSymbol.end(), ' ', '_');
  const char decided = m_engine.GetAutoOpenClose(m_account, sideWord, m_record.quantity, sendSymbol);
  const char typed = leg.openClose.empty() ? 0 : leg.openClose[0];
  // The engine's answer wins only when it is 'O' or 'C'. Otherwise the first typed character
  // counts, which lets "O" and "OPEN" mean the same, while "N/A" sets neither flag.
  const char openClose = decided == 'O' || decided == 'C' ? decided : typed;
  if (openClose == 'O')
    m_record.flags |= dov::kOrdOpen;
  else if (openClose == 'C')
    m_record.flags |= dov::kOrdClose;
  if (m_rule80a == 'P') {
    m_record.flags |= dov::kOrdFirm;
  } else {
    m_record.flags |= dov::kOrdCust;
    if (m_rule80a == 'W' || m_rule80a == '*')
      m_record.flags |= dov::kOrdBd;
  }
}

std::optional<BuiltSpreadLeg> SpreadLegBuilder::BuildLeg(const SpreadLegInput &leg) {
  // The refusals come before the record is touched, so a refused leg changes nothing for the next
  // one.
  if (leg.displaySymbol.empty() || leg.quantity <= 0)
    return std::nullopt;
  if (!IsSpreadSafeValue(leg.displaySymbol) || !IsRouterSafeItem(TrimmedCopy(leg.locateCode))) {
    BugOutLog(1, kSpreadLegSource, __LINE__,
              "COptionSpreadOrder::SendLegOrder: a symbol or locate code no order may carry; leg not built");
    return std::nullopt;
  }
  // The flags a leg sets for itself. All-or-none is left out because StartSpread sets it for the
  // whole spread; without this clearing, a put after a call would carry both flags.
  constexpr uint32_t kCleared =
      dov::kOrdPut | dov::kOrdCall | dov::kOrdOpen | dov::kOrdClose | dov::kOrdFirm | dov::kOrdCust | dov::kOrdBd;
  m_record.flags &= ~kCleared;
  m_record.maturityDay = 0;
  m_record.maturityMonth = 0;
  m_record.maturityYear = 0;
  m_record.strike = 0;
  m_record.capacity = 0;
  const bool ticket = m_style == SpreadLegStyle::Ticket;
  std::string sideWord = ticket ? SpreadLegSideWord(leg.side) : leg.side;
  const bool option = IsOptionSymbol(leg.displaySymbol.c_str());
  const bool shortSale = sideWord.find("SHRT") != std::string::npos;

  if (ticket && !leg.crossLetter.empty())
    SetItem(m_record, "SC", leg.crossLetter);
  // Saved before the leg may overwrite them, so that the spread's own values can be put back
  // below.
  const std::string importA = ticket ? std::string() : dov::GetCustomerExtraValue("A", m_record);
  const std::string importOd = ticket ? std::string() : dov::GetCustomerExtraValue("OD", m_record);
  if (ticket || !m_importOwnOd) {
    std::string sendKey = leg.displaySymbol;
    std::replace(sendKey.begin(), sendKey.end(), ' ', '_');
    const auto optionQuote = option ? m_quotes.FindLeg(sendKey) : std::nullopt;
    // The day comes from the option's quote, looked up with underscores for spaces. Stock and
    // unquoted series write an empty value, which also removes the previous leg's day.
    SetItem(m_record, "OD",
            optionQuote && optionQuote->expirationDay > 0 ? std::to_string(optionQuote->expirationDay) : "");
  }
  if (ticket) {
    std::string related;
    // Sales and both kinds of short sale count as 'S' here, so a combined buy order is related
    // only to a "B" leg.
    const char letter = leg.side == "B" ? 'B' : 'S';
    if (leg.combined && leg.combined->sideLetter == letter)
      related = leg.combined->branch + "-" + std::to_string(leg.combined->sequence);
    SetItem(m_record, "R", related);
    // Emptied for each ticket leg, so a located short sale does not pass its locate items on to
    // the next leg.
    SetItem(m_record, "A", "");
    SetItem(m_record, "AX", "");
    if ((leg.side == "T" || leg.side == "X") && leg.located) {
      SetItem(m_record, "A", "SELFLOC");
      const std::string code = TrimmedCopy(leg.locateCode);
      if (!code.empty()) {
        SetItem(m_record, "AX", code);
        m_locateCodes.push_back(code);
      }
    }
    if (!leg.crossLetter.empty())
      sideWord += " CROSS";
  } else if (!option && shortSale && leg.located) {
    SetItem(m_record, "A", "SELFLOC");
  }
  m_record.side = Cut(sideWord, 23);
  m_record.quantity = leg.quantity;
  std::string sendSymbol = leg.displaySymbol;
  if (option) {
    std::replace(sendSymbol.begin(), sendSymbol.end(), ' ', '_');
    FillOption(leg, sideWord);
  } else {
    m_record.symbol = Cut(leg.displaySymbol, 19);
    // Stock carries the letter itself as capacity; options express it through the flags FillOption
    // sets.
    m_record.capacity = m_rule80a;
  }
  BuiltSpreadLeg built;
  // Taken while the leg's own items are still in the record, so it must stay ahead of the cleanup
  // below.
  built.send = {.text = dov::FormatZovevOrderText(m_record),
                .side = sideWord,
                .quantity = leg.quantity,
                .symbol = sendSymbol,
                .account = m_account,
                .destination = m_record.targetLocation,
                .instruction = m_record.customerExtra,
                .branch = m_record.branch,
                .timeInForce = m_record.tif};
  bool converted = true;
  if (m_spreadRoute) {
    std::vector<std::string> texts;
    converted = ConvertLegOrderToDovFix(m_record, texts);
    if (converted)
      built.dialect = texts.front();
  }
  if (ticket) {
    // The related order belongs to this leg only.
    SetItem(m_record, "R", "");
  } else {
    SetItem(m_record, "A", importA);
    if (m_importOwnOd)
      SetItem(m_record, "OD", importOd);
  }
  // A failed conversion is reported only after the cleanup, so the next leg still starts from the
  // spread's own items.
  if (!converted)
    return std::nullopt;
  return built;
}

} // namespace qel
