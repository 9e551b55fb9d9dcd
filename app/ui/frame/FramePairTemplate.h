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
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class ControlKitView;
class PairEngineSource;

class FramePairTemplate final : public PairTemplateView {
public:
  // pairs: the document's pairs engine (not owned); kit may be null.
  FramePairTemplate(plat::WindowServices &services, const FrameDocumentRoles &roles, PairEngineSource &pairs,
                    ControlKitView *kit)
      : m_services(services), m_roles(roles), m_pairs(pairs), m_kit(kit) {}

  ArbCollection *Pairs() override;
  ArbTemplateCollection *Templates() override;
  Securities *GetSecurities() override;
  std::vector<std::string> CustomerChoices() override;
  std::string DefaultCustomer() override;
  bool IsMyCustomer(const std::string &account) override;
  std::map<std::string, std::string> StockRoutes() override;
  std::map<std::string, std::string> OptionRoutes() override;
  std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) override;

private:
  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  PairEngineSource &m_pairs;
  ControlKitView *m_kit;
};

} // namespace qel
