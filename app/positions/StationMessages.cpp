/*
 * Reads four kinds of small router element and applies each to state that the caller passes in.
 * Each function parses its text and checks that the element is meant for it before it writes
 * anything, so a refused message leaves that state as it was. The functions keep nothing between
 * calls and share only the two attribute helpers.
 */
#include "app/positions/StationMessages.h"

#include <algorithm>

#include "app/marketdata/securities/Securities.h"
#include "app/positions/CreditLimitSession.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kStationMessagesSource = "app\\document\\StationMessages";

// The fallback stands in only for an attribute that is absent. One that is present but empty comes
// back as an empty string.
std::string StationAttribute(const dov::XmlElement &element, const char *name, const char *fallback = "") {
  const std::string *value = element.GetAttribute(name);
  return value ? *value : std::string(fallback);
}

// The first letter alone decides and its case matters: "Yes" counts, "yes" does not.
bool BeginsWithY(const std::string &text) { return !text.empty() && text[0] == 'Y'; }

} // namespace

// All the checks come before the first write to rights, so each false return leaves them
// unchanged.
bool ApplyTraderChange(std::string_view text, const StationIdentity &station,
                       const std::function<bool(const std::string &, std::string &)> &decipher, TraderRights &rights) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "TRPW")
    return false;
  const std::string cipher = StationAttribute(*element, "TR");
  std::string trader;
  // The enciphered trader is a credential: it is never logged, and neither
  // is what it deciphers to.
  if (cipher.empty() || !decipher || !decipher(cipher, trader)) {
    BugOutLog(1, kStationMessagesSource, __LINE__,
              "CBarDoc::OnTraderChangeMessage() trader does not decipher; nothing changed");
    return false;
  }
  // An absent BR reads as an empty branch, which then matches only a station whose own branch is
  // empty.
  const std::string branch = StationAttribute(*element, "BR");
  if (trader != station.trader || branch != station.branch) {
    BugOutLog(1, kStationMessagesSource, __LINE__,
              "CBarDoc::OnTraderChangeMessage() not for this trader and branch (or the key words differ); nothing "
              "changed");
    return false;
  }
  // From here the rights are rebuilt as a whole. A flag the message leaves out falls back to N and
  // so is taken away, and the old branches are cleared before the new list is read.
  rights.noOptions = BeginsWithY(StationAttribute(*element, "NoOpt", "N"));
  rights.changeCommission = BeginsWithY(StationAttribute(*element, "ChgComm", "N"));
  rights.changeInHouse = BeginsWithY(StationAttribute(*element, "ChgInHs", "N"));
  rights.anyBranch = false;
  rights.branches.clear();
  // Only the first 256 characters of the list are read.
  const std::string list = StationAttribute(*element, "CHGBR").substr(0, 256);
  size_t at = 0;
  while (at < list.size()) {
    // Without a further separator the search gives npos, which min turns into the end of the list.
    // For "XY, QQ" the words are found at 0 to 2 and 4 to 6; at 3 the end equals the start, so the
    // empty word between comma and blank is skipped.
    const size_t end = std::min(list.find_first_of(" ,;", at), list.size());
    if (end > at) {
      const std::string word = list.substr(at, end - at);
      rights.branches.insert(word);
      // The word Y stays in the set as well, next to the flag it raises.
      if (word == "Y")
        rights.anyBranch = true;
    }
    at = end + 1;
  }
  BugOutLog(2, kStationMessagesSource, __LINE__, "CBarDoc::OnTraderChangeMessage() rights changed: %zu branches%s",
            rights.branches.size(), rights.anyBranch ? ", any branch" : "");
  return true;
}

bool ApplyCreditLimitControlOverride(std::string_view text, CreditLimitSession *session) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "CreditLimitControlOverride")
    return false;
  // The reset runs before the Stop switch below, so a message that carries both ends with its own
  // account stopped and all the others released.
  if (StationAttribute(*element, "StpAcct") == "RESET" && session)
    session->ClearStoppedAccounts();
  if (!session)
    return true;
  // A switch counts only as exactly "Y" or "N"; "N" turns the check on
  // (clears its off bit) except for the two switches that are bits of a
  // restriction.
  struct Switch {
    const char *name;
    uint32_t bit;
    bool yesSets;
  };
  static constexpr Switch kSwitches[] = {
      {"CredLimCk", kCreditLimitCheckOff, false},       {"LiqOnly", kLiquidityOnly, true},
      {"FatFing", kFatFingerCheckOff, false},           {"ConExp", kConcentrationCheckOff, false},
      {"NetMktExp", kNetMarketExposureCheckOff, false}, {"RiskReducingOnly", kRiskReducingOnly, true},
  };
  // The pointer tells an absent ACCT, which addresses the session's global flags, from one that is
  // present but empty, which is still taken as an account.
  const std::string *account = element->GetAttribute("ACCT");
  const bool forAccount = account != nullptr;
  // The work starts from the current flags, so bits that the message or the table does not name
  // are written back unchanged.
  uint32_t flags = forAccount ? session->GetAccountCheckFlags(*account) : session->GetGlobalCheckFlags();
  if (forAccount) {
    const std::string stop = StationAttribute(*element, "Stop");
    if (stop == "Y")
      session->SetAccountStopped(*account, true);
    else if (stop == "N")
      session->SetAccountStopped(*account, false);
  }
  for (const Switch &item : kSwitches) {
    // This restriction exists per account only, so a message without ACCT cannot set it globally.
    if (!forAccount && item.bit == kRiskReducingOnly)
      continue;
    const std::string value = StationAttribute(*element, item.name);
    if (value != "Y" && value != "N")
      continue;
    // The bit is set when the answer agrees with yesSets. CredLimCk="N" gives false == false and
    // sets the off bit, while LiqOnly="N" gives false == true and clears its bit.
    const bool set = (value == "Y") == item.yesSets;
    flags = set ? flags | item.bit : flags & ~item.bit;
  }
  if (forAccount)
    session->SetAccountCheckFlags(*account, flags);
  else
    session->SetGlobalCheckFlags(flags);
  return true;
}

int ApplyStockExchanges(std::string_view text, Securities *securities) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "StockExchs" || !securities)
    return 0;
  int count = 0;
  for (const auto &child : element->GetChildren()) {
    const std::string symbol = StationAttribute(*child, "Sym");
    const std::string exchange = StationAttribute(*child, "Exch");
    // An entry lacking either value is passed over, so exchange[0] below is a real letter.
    if (symbol.empty() || exchange.empty())
      continue;
    if (Security *security = securities->FindOrAdd(symbol, "QEL", kKindStock, false)) {
      // Only the first letter is used: "NYSE" gives 'N'. A stock listed twice is set twice and
      // counted twice.
      security->SetListingMarketOverride(exchange[0]);
      ++count;
    }
  }
  return count;
}

bool ApplyStationIdMessage(std::string_view text, const StationIdentity &station, bool &upload) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element)
    return false;
  auto matches = [&](const char *name, const std::string &own) {
    const std::string *value = element->GetAttribute(name);
    return !value || *value == own;
  };
  if (!matches("StationID", station.stationId) || !matches("Br", station.branch) || !matches("Tr", station.trader))
    return false;
  // The switch moves only on a first letter of Y or N in either case. Any other text leaves upload
  // as it was, and the message still counts as this station's.
  const std::string send = StationAttribute(*element, "SendBugFileHome");
  if (!send.empty() && (send[0] == 'Y' || send[0] == 'y'))
    upload = true;
  else if (!send.empty() && (send[0] == 'N' || send[0] == 'n'))
    upload = false;
  return true;
}

} // namespace qel
