#pragma once
// The router's list of the symbols this trader may not send: a
// "<ProhibitedSymbols" element for one branch with one "Trader" child per
// trader. The element of this branch and trader replaces the whole list the
// send path refuses; any other leaves it as it is.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/DocumentModule.h"

namespace qel {

class StationFactsRole;

// What one element says for a branch and trader.
struct ProhibitedSymbolsReading {
  // False: the element does not parse, is of another kind, or names another
  // branch or no child of this trader; the list stays.
  bool applies = false;
  std::vector<std::string> symbols;
  // Symbols refused: a "," or "|" cannot stand in the stored "|" lists.
  std::vector<std::string> refused;
  bool operator==(const ProhibitedSymbolsReading &) const = default;
};
void PrintTo(const ProhibitedSymbolsReading &reading, std::ostream *out);

// Branch and trader compare exactly, letter case included.
ProhibitedSymbolsReading ReadProhibitedSymbols(std::string_view text, const std::string &branch,
                                               const std::string &trader);

// The router's prohibited symbols message as the document's operation
// hands it on.
class ProhibitedSymbolsIntake {
public:
  virtual ~ProhibitedSymbolsIntake() = default;
  virtual void OnProhibitedSymbolsMessage(std::string_view text) = 0;
};

class ProhibitedSymbolsModule final : public DocumentModule, public ProhibitedSymbolsIntake {
public:
  // symbols: the send path's list of the router's prohibited symbols (not
  // owned; it outlives the module).
  explicit ProhibitedSymbolsModule(std::vector<std::string> &symbols) : m_symbols(symbols) {}
  const char *Name() const override { return "Prohibited symbols"; }
  ModuleDeclaration Declare() const override;
  // Its element row goes before the appliers' rows, which only trace it.
  void Connect(ModuleContext &context) override;

  void OnProhibitedSymbolsMessage(std::string_view text) override;

private:
  std::vector<std::string> &m_symbols;
  StationFactsRole *m_station = nullptr;
};

} // namespace qel
