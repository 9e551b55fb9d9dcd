#pragma once
// The basket manager over the document's roles (command 20091): the stored
// templates, the current template and basket, the customer choices, the
// router's state, and the windows it opens by kind - the template editor,
// the analysis window and the streaming quotes window - through the window
// areas' port.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/baskets/BasketManagerWindow.h"
#include "app/tools/windows/BasketDeskRoles.h"
#include "app/tools/windows/BasketManager.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AreaWindows;
class BasketWindowLinks;
class DocumentBaskets;

class BasketManagerDesk final : public BasketManagerWindow,
                                public BasketManagerHost,
                                public BasketManagerWindows,
                                public BasketManagerFileQuestion {
public:
  // `windows` opens the kinds and offers the open streaming quotes windows
  // at the time of asking; `links` keeps the template the analysis window
  // marked for change; `owner` is the window the manager runs over (0: the
  // desktop).
  BasketManagerDesk(plat::WindowServices &services, const BasketDeskRoles &roles, AreaWindows &windows,
                    BasketWindowLinks &links, std::function<plat::WindowId()> owner);

  // BasketManagerWindow: modal; cancelled while the day has no templates.
  BasketManagerChoice RunBasketManager() override;

  // BasketManagerHost
  Securities &GetSecurities() override;
  void SetCurrentBasketTemplate(std::shared_ptr<BasketTemplate> basketTemplate) override;
  void ClearCurrentBasket() override;
  std::string GetTemplateToModify() const override;
  void ClearTemplateToModify() override;
  std::string GetBasketFilesFolder() const override;
  std::vector<std::string> GetCustomerChoices() const override;
  bool IsMyCustomer(const std::string &account) const override;
  bool IsStartupMode() const override;
  bool IsRouterConnected() const override;
  bool IsHouseDeskBranch() const override;
  bool IsCreditServerConnected() const override;
  void DoBasketOrder() override;
  void ReportTarv6Down(const std::string &text) override;

  // BasketManagerWindows
  std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &lines) override;
  std::shared_ptr<BasketTemplate> EditTemplate(const BasketTemplate &basketTemplate) override;
  bool RaiseWindow(const std::string &title) override;
  bool OpenBasketAnalysis(const std::string &templateName) override;
  bool RaiseStreamingQuotes(const std::string &underlying, const std::string &route) override;
  void OpenStreamingQuotes(std::shared_ptr<const BasketTemplate> basketTemplate, const std::string &route) override;

  // BasketManagerFileQuestion
  std::optional<std::string> AskOpenFile(plat::WindowId owner, const std::string &filter) override;

private:
  DocumentBaskets *Engine() const;

  plat::WindowServices &m_services;
  const BasketDeskRoles m_roles;
  AreaWindows &m_windows;
  BasketWindowLinks &m_links;
  std::function<plat::WindowId()> m_owner;
};

} // namespace qel
