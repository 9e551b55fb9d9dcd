#pragma once
// One-click trading on the stock point-and-click windows, on the modules'
// roles: the route table and default destinations, the queue names, the
// per-symbol quantities, the own orders' sides and their change-price
// window.
#include <optional>
#include <string>

#include "app/trading/windows/StockPncOneClickView.h"

namespace qel {

class MainOrderBook;
class OrderAppliers;
class OrderCommands;
class OtcSymbols;
class SymbolMarkets;
class SymbolQuantityOverrides;
struct DocumentSettings;
struct TransmissionSettings;

class StockPncOneClickStation final : public StockPncOneClickView {
public:
  struct Roles {
    OrderAppliers &appliers;
    MainOrderBook &orders;
    // Their blotter's change-price window, as the document's own command
    // opens it.
    OrderCommands &commands;
    const DocumentSettings &settings;
    // The send path's settings, kept in place as they are configured (the
    // OTC improvement queue name).
    const TransmissionSettings &sending;
    // None: no symbol is Nasdaq or OTC, none has a quantity of its own.
    SymbolMarkets *markets = nullptr;
    OtcSymbols *otc = nullptr;
    SymbolQuantityOverrides *quantities = nullptr;
  };
  explicit StockPncOneClickStation(const Roles &roles) : m_roles(roles) {}

  StockPncClickRouting ClickRouting(const std::string &symbol) override;
  std::optional<std::string> PerSymbolQuantity(const std::string &symbol) override;
  bool IsOtcSymbol(const std::string &symbol) override;
  char OrderSide(const std::string &key) override;
  void OpenChangePrice(const std::string &key) override;
  StockPncOneClickSettings OneClickSettings() override;

private:
  Roles m_roles;
};

} // namespace qel
