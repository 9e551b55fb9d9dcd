/*
 * Prices a multileg security from its legs and keeps the station's multileg definitions in an XML
 * file. MultilegSecurity holds no quotes of its own: each figure is summed from the legs when
 * asked for. MultilegBook creates the multilegs, hands them to Securities to own and registers
 * them as dependents of their legs. CreateMultileg and LoadMultilegs both go through AddMultileg,
 * but only the former saves, so loading does not rewrite the file. Bad legs and definitions in the
 * file are logged and skipped one by one, while an unreadable or oversized file loads nothing.
 */
#include "app/marketdata/securities/MultilegSecurity.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/AtomicFile.h"
#include "app/marketdata/securities/Securities.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/UserFile.h"

namespace qel {
namespace {

constexpr const char *kMultilegSecuritySource = "MultilegSecurity";
constexpr const char *kFileName = "Multileg.xml";
// The customer multilegs a station defines by hand: hundreds at most.
constexpr plat::UserFileBounds kMultilegFile{.kind = "multileg file", .maxBytes = 4 << 20, .maxItems = 10'000};

// Stock legs are quoted per share and held in hundreds.
double LegFactor(const MultilegLeg &leg) { return leg.security->IsStock() ? 0.01 : 1; }

// A whole decimal number, "1.50" as 1.5; false for anything else.
bool ParseQuantity(const std::string *text, double &out) {
  // A missing attribute arrives as a null pointer and is treated like empty text.
  if (!text || text->empty())
    return false;
  char *end = nullptr;
  out = std::strtod(text->c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" leaves end on the "x" and fails.
  // The finite check turns away "inf", "nan" and numbers too large for a double; a NaN would also
  // break the ordering in MultilegLegOrder.
  return end && *end == '\0' && std::isfinite(out);
}

} // namespace

// Puts larger quantities first, then lower side codes, then compares addresses. The order of legs
// alike in quantity and side therefore depends on where their securities lie in memory and can
// change between runs.
bool MultilegLegOrder::operator()(const MultilegLeg &a, const MultilegLeg &b) const {
  if (a.quantity != b.quantity)
    return a.quantity > b.quantity;
  if (a.side != b.side)
    return a.side < b.side;
  // std::less gives a total order even for unrelated objects, which a plain "<" on pointers does
  // not promise.
  return std::less<const Security *>()(a.security, b.security);
}

MultilegSecurity::MultilegSecurity(const char *symbol, std::string description, MultilegLegs legs)
    : Security(symbol), m_userDescription(std::move(description)), m_legs(std::move(legs)) {
  // The parameter has been moved from by now, so the member is read instead. With an empty
  // description the base class keeps whatever it set up itself.
  if (!m_userDescription.empty())
    SetDescription(m_userDescription);
}

// What selling the whole combination would bring: side '1' legs count at their bid, and legs of
// any other side are subtracted at their ask. One such leg bid at 2.00 against another asked at
// 0.50 gives 1.50. A leg of 100 shares bid at 50 adds 0.01 * 100 * 50 = 50.
double MultilegSecurity::GetBid() const {
  double sum = 0;
  for (const MultilegLeg &leg : m_legs)
    if (leg.security)
      sum += LegFactor(leg) * leg.quantity * (leg.side == '1' ? leg.security->GetBid() : -leg.security->GetAsk());
  return sum;
}

// The mirror of GetBid, with the two prices swapped: a side '1' leg asked at 2.10 and another bid
// at 0.40 give 1.70.
double MultilegSecurity::GetAsk() const {
  double sum = 0;
  for (const MultilegLeg &leg : m_legs)
    if (leg.security)
      sum += LegFactor(leg) * leg.quantity * (leg.side == '1' ? leg.security->GetAsk() : -leg.security->GetBid());
  return sum;
}

// Sums the mids the legs report rather than halving GetBid plus GetAsk, so a leg's own rule for
// its mid carries through.
double MultilegSecurity::GetMid() const {
  double sum = 0;
  for (const MultilegLeg &leg : m_legs)
    if (leg.security)
      sum += LegFactor(leg) * leg.quantity * (leg.side == '1' ? 1 : -1) * leg.security->GetMid();
  return sum;
}

// The first option or stock in leg order decides, and other kinds are passed over. The result is
// empty when there is no such leg, and is cut to 64 characters.
std::string MultilegSecurity::GetUnderlyingSymbol() const {
  for (const MultilegLeg &leg : m_legs) {
    if (!leg.security)
      continue;
    if (leg.security->IsOption())
      return leg.security->GetUnderlyingSymbol().substr(0, 64);
    if (leg.security->IsStock())
      return leg.security->GetSymbol().substr(0, 64);
  }
  return {};
}

std::string MultilegSecurity::GetLegsText() const {
  std::string text;
  for (const MultilegLeg &leg : m_legs) {
    if (!leg.security)
      continue;
    if (!text.empty())
      text += '/';
    // The cast drops any fraction, so a quantity of 1.5 reads as 1 in this text, whereas
    // FormatMultilegs writes the quantity through FormatPriceText.
    text +=
        fmt::sprintf("%s %i %s", GetSideWord(leg.side, 1), static_cast<int>(leg.quantity), leg.security->GetSymbol());
  }
  return text;
}

// ---- MultilegBook ----

MultilegBook::MultilegBook(Securities &securities, std::string folder)
    : m_securities(securities), m_path(folder.empty() ? kFileName : folder + "/" + kFileName) {}

// Returns null when the symbol is empty, already taken or not adopted. The returned pointer does
// not own the multileg, since ownership passed to Securities with the move.
MultilegSecurity *MultilegBook::AddMultileg(const std::string &symbol, std::string description, MultilegLegs legs) {
  if (symbol.empty() || m_securities.FindMultileg(symbol))
    return nullptr;
  auto made = std::make_unique<MultilegSecurity>(symbol.c_str(), std::move(description), std::move(legs));
  auto *multileg = static_cast<MultilegSecurity *>(m_securities.AdoptMultileg(std::move(made)));
  if (!multileg)
    return nullptr;
  // Registration waits until adoption has succeeded, so no leg is given a pointer to a multileg
  // that was turned down.
  for (const MultilegLeg &leg : multileg->GetLegs())
    if (leg.security)
      leg.security->AddDependent(multileg);
  return multileg;
}

std::string MultilegBook::CreateMultileg(std::string description, MultilegLegs legs) {
  std::string symbol;
  // Loaded definitions may already use some numbers, so taken ones are passed over. With
  // m_nextNumber at 1 and ^M1 and ^M2 taken, the result is ^M3 and the counter ends at 4.
  do {
    symbol = "^M" + std::to_string(m_nextNumber++);
  } while (m_securities.FindMultileg(symbol));
  AddMultileg(symbol, std::move(description), std::move(legs));
  SaveMultilegs();
  return symbol;
}

std::string MultilegBook::FormatMultilegs() const {
  dov::XmlElement root("CustomerSecurities");
  for (const auto &[symbol, security] : m_securities.Multilegs()) {
    // The map hands out base pointers, and an entry that is not a MultilegSecurity has no legs to
    // write.
    const auto *multileg = dynamic_cast<const MultilegSecurity *>(security);
    if (!multileg)
      continue;
    dov::XmlElement *child = root.AddChild("CustomerSecurity");
    child->SetAttribute("Type", "Multileg");
    child->SetAttribute("Symbol", symbol);
    child->SetAttribute("Description", multileg->GetUserDescription());
    for (const MultilegLeg &leg : multileg->GetLegs()) {
      if (!leg.security)
        continue;
      dov::XmlElement *xmlLeg = child->AddChild("Leg");
      xmlLeg->SetAttribute("Security", leg.security->GetSymbol());
      xmlLeg->SetAttribute("Side", GetSideWord(leg.side, 1));
      xmlLeg->SetAttribute("Quantity", dov::FormatPriceText(leg.quantity));
    }
  }
  return root.ToString();
}

// A failed write is logged and reported, but the multilegs in memory stay as they are.
bool MultilegBook::SaveMultilegs() {
  const std::string text = FormatMultilegs();
  if (!WriteFileAtomically(m_path, text)) {
    BugOutLog(1, kMultilegSecuritySource, __LINE__, "MultilegBook::SaveMultilegs() could not write '%s'",
              m_path.c_str());
    return false;
  }
  return true;
}

void MultilegBook::LoadMultilegs() {
  const plat::UserFileText file = plat::ReadUserFile(m_path, kMultilegFile);
  if (!file) {
    // A file that does not exist simply means no definitions yet, so it is not logged; every other
    // failure is.
    if (file.error != ENOENT)
      BugOutLog(1, kMultilegSecuritySource, __LINE__, "MultilegBook::LoadMultilegs() %s", file.refusal.c_str());
    return;
  }
  const std::string &text = *file.text;
  if (text.empty())
    return;
  std::unique_ptr<dov::XmlElement> root = dov::XmlElement::Parse(text);
  if (!root || root->GetName() != "CustomerSecurities") {
    BugOutLog(1, kMultilegSecuritySource, __LINE__, "MultilegBook::LoadMultilegs() '%s' holds no multileg definitions",
              m_path.c_str());
    return;
  }
  // Every child counts towards the bound, whatever its type. Exactly 10,000 still load; one more
  // and none do, rather than a silently shortened list.
  if (root->GetChildren().size() > kMultilegFile.maxItems) {
    BugOutLog(1, kMultilegSecuritySource, __LINE__, "MultilegBook::LoadMultilegs() %s",
              plat::ItemBoundRefusal(m_path, kMultilegFile).c_str());
    return;
  }
  for (const auto &child : root->GetChildren()) {
    const std::string *type = child->GetAttribute("Type");
    if (child->GetName() != "CustomerSecurity" || !type || *type != "Multileg")
      continue;
    const std::string *symbol = child->GetAttribute("Symbol");
    const std::string *description = child->GetAttribute("Description");
    MultilegLegs legs;
    for (const auto &xmlLeg : child->GetChildren()) {
      if (xmlLeg->GetName() != "Leg")
        continue;
      const std::string *quantityText = xmlLeg->GetAttribute("Quantity");
      const std::string *side = xmlLeg->GetAttribute("Side");
      const std::string *security = xmlLeg->GetAttribute("Security");
      MultilegLeg leg;
      // A missing Side gives the same 0 that is tested for below, so it needs no check of its own.
      const char code = side ? GetFixSideCode(side->c_str()) : 0;
      if (!ParseQuantity(quantityText, leg.quantity) || code == 0 || !security || security->empty()) {
        BugOutLog(1, kMultilegSecuritySource, __LINE__,
                  "MultilegBook::LoadMultilegs() skipped a leg of '%s' (Security '%s' Side '%s' Quantity '%s')",
                  symbol ? symbol->c_str() : "", security ? security->c_str() : "", side ? side->c_str() : "",
                  quantityText ? quantityText->c_str() : "");
        // Only this leg is dropped; the definition still loads with the legs that remain, even if
        // none do.
        continue;
      }
      leg.side = code;
      leg.security = m_securities.FindOrAdd(*security, nullptr, 0, false);
      if (!leg.security) {
        BugOutLog(1, kMultilegSecuritySource, __LINE__,
                  "MultilegBook::LoadMultilegs() no security for leg '%s' of '%s'", security->c_str(),
                  symbol ? symbol->c_str() : "");
        continue;
      }
      // Inserted only once quantity, side and security are all set, because the ordering reads all
      // three.
      legs.insert(leg);
    }
    const std::string name = symbol ? *symbol : std::string();
    // When a symbol is repeated the first definition wins, as AddMultileg refuses the later one.
    if (!AddMultileg(name, description ? *description : std::string(), std::move(legs)))
      BugOutLog(1, kMultilegSecuritySource, __LINE__,
                "MultilegBook::LoadMultilegs() skipped '%s' (empty or repeated symbol)", name.c_str());
  }
}

// Legs are matched by address, not by name, so the answer relies on FindOrAdd returning the same
// object that the leg was given.
bool MultilegBook::IsMultilegLeg(const std::string &symbol) {
  Security *security = m_securities.FindOrAdd(symbol, nullptr, 0, false);
  if (!security)
    return false;
  for (const auto &[name, multileg] : m_securities.Multilegs()) {
    const auto *m = dynamic_cast<const MultilegSecurity *>(multileg);
    if (!m)
      continue;
    for (const MultilegLeg &leg : m->GetLegs())
      if (leg.security == security)
        return true;
  }
  return false;
}

} // namespace qel
