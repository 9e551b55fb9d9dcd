#pragma once
// The pairs manager's station, answered from the document: its templates
// and day's pairs, the trader's accounts and rights, the window's own
// switches in section "ArbOrder", the template window, the short locate and
// required spread questions, and the main window's blotter filters. It is
// also the document's "Pairs Manager" slot (command 20179), which opens the
// window by its kind.
#include <functional>
#include <optional>
#include <string>

#include "app/document/commands/PairCommands.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class COrderListView;

class FramePairsManager final : public PairsManagerView, public PairsManagerDialogs, public PairsManagerWindow {
public:
  // Opens a window of the kind through the frame's window kinds.
  // The window port's typed opening (its OpenCall).
  using Opener = std::function<void(const WindowCall &call)>;
  // pairs and blotter may be null (a document without them).
  FramePairsManager(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                    COrderListView *blotter, Opener open);
  // The open manager closes before the pairs it shows go.
  ~FramePairsManager() override;
  FramePairsManager(const FramePairsManager &) = delete;
  FramePairsManager &operator=(const FramePairsManager &) = delete;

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
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  COrderListView *m_blotter;
  Opener m_open;
};

} // namespace qel
