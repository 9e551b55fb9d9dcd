/*
 * Brings holdings from outside the trading flow into the positions collection.
 * ParseStartingPosition reads an account's XML with its balances and holdings,
 * AdjustCustomerPosition books one manual change, and the pending queue holds positions that wait
 * for a price. Each path writes to m_positions and then refreshes the account, and the first two
 * also enter it in m_index. The securities collection and the service callbacks may be absent and
 * are tested before use.
 */
#include "app/positions/StartingPositions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kStartingPositionsSource = "app\\document\\StartingPositions";

// A whole text that is a finite number (blanks around it allowed).
bool ReadNumber(const std::string &text, double &value) {
  // On a refused text value is left as it was, so callers set it beforehand.
  const dov::NumberOr<double> read = dov::ReadPrice(text, "starting position");
  if (read)
    value = *read;
  return read.ok();
}

std::string Attribute(const dov::XmlElement &element, const char *name) {
  // An absent attribute and an empty one look the same to callers.
  const std::string *value = element.GetAttribute(name);
  return value ? *value : std::string();
}

// An absent or empty attribute reads as the fallback; a text that is not a
// number is refused.
bool NumberAttribute(const dov::XmlElement &element, const char *name, double fallback, double &value) {
  const std::string text = Attribute(element, name);
  if (text.empty()) {
    value = fallback;
    return true;
  }
  return ReadNumber(text, value);
}

void Replace(std::string &text, char from, char to) {
  for (char &c : text)
    if (c == from)
      c = to;
}

} // namespace

StartingPositions::StartingPositions(CustomerPositionCollection &positions, AccountSymbolIndex &index)
    : m_positions(positions), m_index(index) {}

// Pence-quoted securities: their prices are hundredths of the currency the
// positions count in.
bool StartingPositions::IsQuotedInHundredths(const Security &security) {
  return security.GetCurrencyOfTrade() == "GBX";
}

// Gives the cost per unit recorded by ParsePosNode, or 0 when none was. Symbols are keyed with
// underscores in place of blanks.
double StartingPositions::GetCostBasis(const std::string &symbol) const {
  const auto found = m_costBasis.find(symbol);
  return found == m_costBasis.end() ? 0 : found->second;
}

// Returns -1 when the text, the account or any holding does not read. A bad holding does not undo
// the others: the balances and the readable holdings stay applied, so -1 does not mean that
// nothing changed.
int StartingPositions::ParseStartingPosition(std::string_view text) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element) {
    BugOutLog(1, kStartingPositionsSource, __LINE__,
              "CBarDoc::ParseStartingPosition(): Could not create CheapXML_Node");
    return -1;
  }
  if (m_showTradesInCommGroup && element->GetName() != "Position" && element->GetName() != "PositionSub") {
    BugOutLog(1, kStartingPositionsSource, __LINE__, "CBarDoc::ParseStartingPosition(): Node name is not 'Position'");
    return -1;
  }
  const std::string account = Attribute(*element, "Acct");
  if (account.empty()) {
    BugOutLog(1, kStartingPositionsSource, __LINE__, "CBarDoc::ParseStartingPosition(): Acct length is zero'");
    return -1;
  }
  // Unless the element says Append="Y" it replaces the account's earlier start. The account's
  // pending entries go too, or a later timer pass would add them on top of the new holdings.
  if (Attribute(*element, "Append") != "Y") {
    CustomerIndividual *position = m_positions.ClearStartPositions(account.c_str());
    m_positions.SetBalances(account.c_str(), 0, 0, 0);
    if (position)
      position->SetStartPositionsFromFile(false);
    m_index.AddAccountSymbol(account, "");
    std::erase_if(m_pending, [&](const PendingPosition &entry) { return entry.account == account; });
  }
  // A balance that does not read counts as 0, and says so.
  auto balance = [&](const char *name) {
    double value = 0;
    if (!NumberAttribute(*element, name, 0, value)) {
      BugOutLog(1, kStartingPositionsSource, __LINE__,
                "CBarDoc::ParseStartingPosition(): %s of '%s' is not a number, read as 0", name, account.c_str());
      value = 0;
    }
    return value;
  };
  const double power = balance("Pwr");
  const double equity = balance("Eqty");
  const double cash = balance("USDCash");
  m_positions.SetBalances(account.c_str(), power, equity, cash);
  m_index.AddAccountSymbol(account, "");
  bool allRead = true;
  // The &= does not short-circuit, so the holdings after a bad one are still read.
  for (const auto &child : element->GetChildren())
    allRead &= ParsePosNode(account, *child);
  Refresh(account);
  return allRead ? 0 : -1;
}

// Applies one holding, or logs and returns false before anything is changed. All checks come
// before the first write.
bool StartingPositions::ParsePosNode(const std::string &account, const dov::XmlElement &node) {
  if (node.GetName() != "Pos") {
    BugOutLog(1, kStartingPositionsSource, __LINE__, "CBarDoc::ParsePosNode(): Node name is not 'Pos'");
    return false;
  }
  std::string symbol = Attribute(node, "Sym");
  if (symbol.empty()) {
    BugOutLog(1, kStartingPositionsSource, __LINE__, "CBarDoc::ParsePosNode(): Couldn't parse symbol");
    return false;
  }
  // A sell limit of -1 stands for no limit given, which keeps it apart from a real limit of 0.
  double quantity = 0, cost = 0, sellLimit = -1;
  // The 9e15 bound lies just under 2 to the 53rd, so a whole quantity passes between double and
  // int64_t without losing units.
  if (!NumberAttribute(node, "Qty", 0, quantity) || !NumberAttribute(node, "Cost", 0, cost) ||
      !NumberAttribute(node, "SlQtyLmt", -1, sellLimit) || std::fabs(quantity) > 9e15) {
    // A holding that does not read is not guessed at: it would stand on the
    // account's book with a wrong size or cost.
    BugOutLog(1, kStartingPositionsSource, __LINE__,
              "CBarDoc::ParsePosNode(): holding of '%s' in '%s' does not read, not applied", symbol.c_str(),
              account.c_str());
    return false;
  }
  std::string currency = Attribute(node, "Curr");
  if (currency.empty())
    currency = "USD";
  // A currency holding is renamed to a pair: "EUR CURRENCY" becomes "EUR/USD" if isKnownFxPair
  // accepts EUR, otherwise "USD/EUR". Without that callback the dollar comes first.
  if (!std::isdigit(static_cast<unsigned char>(symbol[0])) && IsCurrencySymbol(symbol.c_str())) {
    const std::string code = symbol.substr(0, 3);
    const bool dollarSecond = m_services.isKnownFxPair && m_services.isKnownFxPair(code);
    symbol = dollarSecond ? code + "/USD" : "USD/" + code;
  }
  // Done before any lookup, so that the security, the cost basis, the position and the index share
  // one spelling.
  Replace(symbol, ' ', '_');
  // The cast drops a fraction toward zero: 10.7 is held as 10.
  const auto whole = static_cast<int64_t>(quantity);
  if (Security *security = m_securities ? m_securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr) {
    const bool hundredths = IsQuotedInHundredths(*security);
    // Guards the division below; a zero holding leaves any earlier cost basis in place.
    if (whole != 0) {
      // The sign of the cost is dropped: 200 units at a cost of -5000 give 25 per unit, or 0.25
      // for a security quoted in hundredths.
      double perUnit = std::fabs(cost / static_cast<double>(whole));
      if (hundredths)
        perUnit /= 100;
      // The cost stands in as a price only while there is no last, so it does not displace a known
      // one.
      if (security->GetLast() == 0)
        security->SetReferencePrice(perUnit, currency.c_str());
      m_costBasis[symbol] = perUnit;
    }
    security->SetCurrencyOverride(currency.c_str());
  }
  // Reached even when no security was found; the position does not depend on one.
  m_positions.AddStartPosition(account.c_str(), symbol.c_str(), whole, cost, currency, sellLimit);
  m_index.AddAccountSymbol(account, symbol);
  return true;
}

bool StartingPositions::AdjustCustomerPosition(const std::string &account, const std::string &symbolText,
                                               const std::string &quantityText, const std::string &priceText) {
  // The customer must exist before anything is booked; without the ensureCustomer callback
  // adjustments are refused.
  if (account.empty() || !m_services.ensureCustomer || !m_services.ensureCustomer(account))
    return false;
  const std::string symbol = PositionAdjustmentSymbol(symbolText);
  if (symbol.empty())
    return false;
  if (m_securities) {
    // The security goes by the symbol's blank-separated form.
    std::string quoted = symbol;
    Replace(quoted, '_', ' ');
    m_securities->FindOrAdd(quoted, "QEL", 0, false);
  }
  double quantity = 0, price = 0;
  // An empty price is allowed and means a cost of 0, but an empty quantity has no such exception.
  // The 2e9 bound keeps the later cast within int32_t.
  if (!ReadNumber(quantityText, quantity) || (!priceText.empty() && !ReadNumber(priceText, price)) ||
      std::fabs(quantity) > 2e9) {
    BugOutLog(1, kStartingPositionsSource, __LINE__,
              "CBarDoc::AdjustCustomerPosition(): quantity '%s' or price '%s' is not a number", quantityText.c_str(),
              priceText.c_str());
    return false;
  }
  // Cost is signed as cash flow: adding 100 at 25.50 books -2550, and taking 100 away books +2550.
  double cost = priceText.empty() ? 0 : std::fabs(quantity) * price;
  if (quantity > 0)
    cost = -cost;
  m_positions.AddAdjustment(account.c_str(), symbol.c_str(), static_cast<int32_t>(quantity), cost);
  m_index.AddAccountSymbol(account, symbol);
  Refresh(account);
  return true;
}

// Queues a position whose cost cannot be worked out until its security has a price. The timer is
// expected to lead to ApplyPendingPositions, which does the booking.
void StartingPositions::AddPendingPosition(const std::string &account, const std::string &symbol, int32_t quantity) {
  if (account.empty() || symbol.empty())
    return;
  m_pending.push_back(PendingPosition{account, symbol, quantity, 0});
  if (m_services.pendingTimer)
    m_services.pendingTimer(true);
}

void StartingPositions::ClearPending() {
  m_pending.clear();
  if (m_services.pendingTimer)
    m_services.pendingTimer(false);
}

// Starts the timer again for entries still queued, leaving their try counts as they are.
void StartingPositions::ResumePending() {
  if (!m_pending.empty() && m_services.pendingTimer)
    m_services.pendingTimer(true);
}

// Makes one pass over the queue: an entry is booked, dropped after too many tries, or kept.
// Returns true while entries remain. Nothing called inside the loop may add to m_pending, since
// that could invalidate the iteration and the new entry would be lost when kept replaces the
// queue.
bool StartingPositions::ApplyPendingPositions() {
  std::vector<PendingPosition> kept;
  std::vector<std::string> applied;
  for (PendingPosition &entry : m_pending) {
    Security *security = m_securities ? m_securities->FindOrAdd(entry.symbol, "QEL", 0, true) : nullptr;
    const double price = security ? security->GetLast() : 0;
    // A price of 0 means none yet, and booking it would give the position a zero cost. Securities
    // other than stocks and options are never booked here and run out of tries.
    if (security && price != 0 && (security->IsStock() || security->IsOption())) {
      const double multiplier = security->IsOption() ? 100 : 1;
      // The cost has the opposite sign to the quantity: 2 option contracts at 1.50 book -300. The
      // final -1.0 is the same "no sell limit" value that ParsePosNode uses.
      m_positions.AddStartPosition(entry.account.c_str(), entry.symbol.c_str(), entry.quantity,
                                   -static_cast<double>(entry.quantity) * multiplier * price, security->GetCurrency(),
                                   -1.0);
      applied.push_back(entry.account);
      continue;
    }
    // The count rises before the test, so an entry is dropped on pass number kMaxPendingTries
    // itself.
    if (++entry.tries >= kMaxPendingTries) {
      BugOutLog(4, kStartingPositionsSource, __LINE__, "CBarDoc::OnTimer - Giving up on position (%s,%s,%i).",
                entry.account.c_str(), entry.symbol.c_str(), entry.quantity);
      continue;
    }
    kept.push_back(std::move(entry));
  }
  m_pending = std::move(kept);
  if (m_pending.empty() && m_services.pendingTimer)
    m_services.pendingTimer(false);
  // Refreshing waits until the queue and the timer are settled. An account with several booked
  // entries is refreshed once for each.
  for (const std::string &account : applied)
    Refresh(account);
  return !m_pending.empty();
}

} // namespace qel
