#pragma once
// The pairs template window's view of the station: the pairs module's
// templates and day's pairs (looked up on every use, as the module makes
// and drops them at its start-up and close steps), the quote securities,
// the customer choices and default account, the route tables, and the
// option symbol entry dialog.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/ArbitrageTemplate.h"

namespace qel {

class ControlKitView;
class CustomerChoices;
class OrderAppliers;
class PairEngineSource;
class QuoteSources;
class StationFactsRole;

class PairTemplateStation final : public PairTemplateView {
public:
  struct Roles {
    // The pairs module's engine (not owned).
    PairEngineSource &pairs;
    QuoteSources &quotes;
    qel::CustomerChoices &customers;
    // "DefaultCustomer".
    StationFactsRole &station;
    OrderAppliers &appliers;
  };
  // kit may be null.
  PairTemplateStation(plat::WindowServices &services, Roles roles, ControlKitView *kit)
      : m_services(services), m_roles(roles), m_kit(kit) {}

  ArbCollection *Pairs() override;
  ArbTemplateCollection *Templates() override;
  Securities *GetSecurities() override;
  std::vector<std::string> CustomerChoices() override;
  std::string DefaultCustomer() override;
  bool IsMyCustomer(const std::string &account) override;
  std::map<std::string, std::string> StockRoutes() override;
  std::map<std::string, std::string> OptionRoutes() override;
  std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) override;

  // The open template windows close before the view they read.
  void CloseAll();

private:
  plat::WindowServices &m_services;
  Roles m_roles;
  ControlKitView *m_kit;
};

} // namespace qel
