#pragma once
// The stock point-and-click ticket's master orders, on the modules' roles:
// the order collection's parents on a symbol, looked up by key through the
// parent-order module, their children sent through it; the trader's
// customers and branches decide which are listed.
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/StockPncTicketPane.h"

namespace qel {

class BranchOwnership;
class CustomerTradingRights;
class DeskNoticeSender;
class FoundationHost;
class MainOrderBook;
class MasterOrder;
class MasterOrderLookup;
class OrderAppliers;
class SymbolQuantityOverrides;

class StockPncMasterStation final : public StockPncMasterView {
public:
  struct Roles {
    MainOrderBook &orders;
    OrderAppliers &appliers;
    FoundationHost &foundation;
    CustomerTradingRights &rights;
    BranchOwnership &branches;
    // None: no master is found.
    MasterOrderLookup *parents = nullptr;
    // None: no notice is sent.
    DeskNoticeSender *notices = nullptr;
    // None: no symbol has a quantity of its own.
    SymbolQuantityOverrides *quantities = nullptr;
  };
  explicit StockPncMasterStation(const Roles &roles) : m_roles(roles) {}

  std::vector<StockPncMasterFacts> EligibleMasters(const std::string &symbol) override;
  std::optional<StockPncMasterFacts> FindMaster(const std::string &key) override;
  bool IsPriceOutside(const std::string &key, const std::string &priceText, const std::string &discretionItem) override;
  bool SendChild(const std::string &key, SlaveOrderParams &params) override;
  std::string ResolveChildDestination(const std::string &route, const std::string &symbol) override;
  void SendNotice(const std::string &text) override;
  std::optional<std::string> PerSymbolQuantity(const std::string &symbol) override;
  StockPncMasterSettings MasterSettings() override;
  std::vector<StockPncLinkOffer> LinkMasters() override;

private:
  MasterOrder *Parent(const std::string &key);

  Roles m_roles;
};

} // namespace qel
