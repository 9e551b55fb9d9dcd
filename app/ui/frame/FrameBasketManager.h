#pragma once
// The basket manager over the document (command 20091): the stored
// templates, the current template and basket, the customer choices, the
// router's state, and the windows it opens - the template editor, the
// analysis window and the streaming quotes window - through the frame's
// window port.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/commands/ListCommands.h"
#include "app/tools/windows/BasketManager.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;
class DocumentBaskets;
class DocumentWindows;
class StreamingQuotesWindowView;

class FrameBasketManager final : public BasketManagerWindow,
                                 public BasketManagerHost,
                                 public BasketManagerWindows,
                                 public BasketManagerFileQuestion {
public:
  // What the manager reaches beside the window port; each may be null.
  struct Links {
    // The open streaming quotes windows, raised instead of opened again
    // (null: those the window port offers at the time of asking).
    StreamingQuotesWindowView *quotes = nullptr;
    // The window the manager runs over (none: the desktop).
    std::function<plat::WindowId()> owner;
  };
  // `windows` opens the kinds.
  FrameBasketManager(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                     DocumentWindows &windows, const Links &links);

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
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  DocumentWindows &m_windows;
  StreamingQuotesWindowView *m_quotes;
  std::function<plat::WindowId()> m_owner;
};

} // namespace qel
