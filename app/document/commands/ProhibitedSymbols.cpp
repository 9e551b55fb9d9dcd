/*
 * Parses one XML text and, when it concerns this station's branch and trader, overwrites a symbol
 * list that the module holds by reference. Connect looks up the station and registers the router
 * row; a message then goes through OnProhibitedSymbolsMessage to ReadProhibitedSymbols, which
 * touches no module state. Only a reading that applies reaches the shared list, so a text that
 * does not match leaves it unchanged.
 */
#include "app/document/commands/ProhibitedSymbols.h"

#include <ostream>

#include "app/foundation/DocumentRoles.h"
#include "app/positions/StationMessages.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

constexpr const char *kProhibitedSource = "BarDoc.cpp";

// An absent attribute and an empty one both give "", so one empty() test skips either kind of
// entry.
std::string AttributeOrEmpty(const dov::XmlElement &element, const char *name) {
  const std::string *value = element.GetAttribute(name);
  return value ? *value : std::string();
}

} // namespace

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on readings fails.
void PrintTo(const ProhibitedSymbolsReading &reading, std::ostream *out) {
  *out << (reading.applies ? "applies" : "does not apply") << " symbols:";
  for (const std::string &symbol : reading.symbols)
    *out << " [" << symbol << "]";
  *out << " refused:";
  for (const std::string &symbol : reading.refused)
    *out << " [" << symbol << "]";
}

ProhibitedSymbolsReading ReadProhibitedSymbols(std::string_view text, const std::string &branch,
                                               const std::string &trader) {
  ProhibitedSymbolsReading reading;
  const auto element = dov::XmlElement::Parse(text);
  // The router row matches on a prefix, which "<ProhibitedSymbolsX" also has, so the full name is
  // checked here.
  if (!element || element->GetName() != "ProhibitedSymbols")
    return reading;
  if (AttributeOrEmpty(*element, "Br") != branch)
    return reading;
  for (const auto &child : element->GetChildren()) {
    if (child->GetName() != "Trader" || AttributeOrEmpty(*child, "Tr") != trader)
      continue;
    // Each element of this trader replaces the list.
    reading.applies = true;
    reading.symbols.clear();
    // Symbols refused under an earlier element of this trader go too, so they are not logged.
    reading.refused.clear();
    for (const auto &entry : child->GetChildren()) {
      if (entry->GetName() != "ProhibitedSymbol")
        continue;
      std::string symbol = AttributeOrEmpty(*entry, "Symbol");
      if (symbol.empty())
        continue;
      if (symbol.find_first_of(",|") != std::string::npos)
        reading.refused.push_back(std::move(symbol));
      else
        reading.symbols.push_back(std::move(symbol));
    }
  }
  return reading;
}

ModuleDeclaration ProhibitedSymbolsModule::Declare() const {
  return {.needs = Interfaces<StationRole>(),
          .optional = {},
          .offers = Interfaces<ProhibitedSymbolsModule, ProhibitedSymbolsIntake>()};
}

void ProhibitedSymbolsModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  context.AddRouterElement(
      {.prefix = "<ProhibitedSymbols", .name = "ProhibitedSymbols", .handler = [this](const RouterMessage &message) {
         // The handler captures this, so the module must outlive the row. It returns true even
         // when the reading does not apply.
         OnProhibitedSymbolsMessage(message.full);
         return true;
       }});
  context.Provide<ProhibitedSymbolsModule>(*this);
  context.Provide<ProhibitedSymbolsIntake>(*this);
}

void ProhibitedSymbolsModule::OnProhibitedSymbolsMessage(std::string_view text) {
  if (!m_station)
    return;
  const StationIdentity identity = m_station->Identity();
  ProhibitedSymbolsReading reading = ReadProhibitedSymbols(text, identity.branch, identity.trader);
  if (!reading.applies)
    return;
  // A refused symbol does not block the rest: "A,B", "C|D" and "E" give two log lines and a stored
  // list of "E".
  for (const std::string &symbol : reading.refused)
    BugOutLog(1, kProhibitedSource, __LINE__,
              "CBarDoc::OnProhibitedSymbolsMessage() symbol '%s' refused: ',' and '|' are not allowed", symbol.c_str());
  // Assigns through the reference, so the owner's vector changes; an empty reading empties it. The
  // count below comes from m_symbols because reading.symbols has been moved from.
  m_symbols = std::move(reading.symbols);
  BugOutLog(2, kProhibitedSource, __LINE__, "CBarDoc::OnProhibitedSymbolsMessage() %ld prohibited symbols",
            static_cast<long>(m_symbols.size()));
}

} // namespace qel
