#pragma once
// The pairs manager's station, answered from the document's roles: the
// pairs module's templates and day's pairs, the trader's accounts and
// rights, the window's own switches in section "ArbOrder", the template
// window, the short locate and required spread questions, and the main
// blotter's column filters. It is also the document's "Pairs Manager" slot
// (command 20179), which opens the window by its kind.
#include <functional>
#include <optional>
#include <string>

#include "app/tools/windows/ArbitrageManager.h"
#include "app/ui/context/CommandWindows.h"
#include "app/ui/context/WindowRequest.h"

namespace qel {

class AccountChecks;
class ApplierRole;
class BlotterColumnFilters;
class PairEngineSource;
class SendRole;
class StationFactsRole;
struct TraderRights;

class PairsManagerStation final : public PairsManagerView, public PairsManagerDialogs, public PairsManagerWindow {
public:
  // The window port's typed opening (its OpenCall).
  using Opener = std::function<void(const WindowCall &call)>;
  struct Roles {
    // The pairs module's engine.
    PairEngineSource &pairs;
    // The trader's customers.
    AccountChecks &accounts;
    // The station's branch, id and trader.
    StationFactsRole &station;
    const TraderRights &rights;
    // Whether the send path bars the trader from options.
    SendRole &send;
    // The customer records (their self-locate flag).
    ApplierRole &customers;
  };
  // blotter may be null (a station without the main blotter).
  PairsManagerStation(plat::WindowServices &services, Roles roles, BlotterColumnFilters *blotter, Opener open);
  // The open manager closes before the pairs it shows go.
  ~PairsManagerStation() override;
  PairsManagerStation(const PairsManagerStation &) = delete;
  PairsManagerStation &operator=(const PairsManagerStation &) = delete;

  // Closes the open manager window.
  void CloseAll();

  // ---- PairsManagerView
  ArbTemplateCollection *Templates() override;
  ArbCollection *Pairs() override;
  bool IsMyCustomer(const std::string &account) override;
  bool OptionsPermitted() override;
  std::string DocumentBranch() override;
  std::string StationId() override;
  std::string TraderName() override;
  bool CanTradeAnyAccount() override;
  std::string BaseCurrency() override;
  bool HasSelfLocate(const std::string &account) override;
  bool DefaultToLocated() override;
  PairsManagerOptions ReadOptions() override;
  void WriteOptions(const PairsManagerOptions &options) override;

  // ---- PairsManagerDialogs
  bool OpenPairTemplate(const std::string &windowKey, const PairTemplateRequest &request) override;
  std::optional<PairLocateAnswer> AskShortLocateCode(plat::WindowId owner) override;
  std::optional<std::string> AskRequiredSpread(plat::WindowId owner, const std::string &title,
                                               const std::string &initial) override;
  bool FilterBlotter(const std::string &ids, const std::string &stations, const std::string &branches) override;
  void ClearBlotterFilters() override;

  // ---- PairsManagerWindow
  WindowShown ShowPairsManager() override;

private:
  plat::WindowServices &m_services;
  Roles m_roles;
  BlotterColumnFilters *m_blotter;
  Opener m_open;
};

} // namespace qel
