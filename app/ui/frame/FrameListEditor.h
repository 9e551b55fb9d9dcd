#pragma once
// The list editor's and the list price change's station, answered from the
// document: its accounts, branch and station, strategy templates, quotes,
// the day's lists and the current one, the order collection, the customer
// positions' credit check, the order-entry dialogs and the send path.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/ChangeLizt.h"
#include "app/tools/windows/LiztCreate.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;
class ListCommands;
class ControlKitView;
class OrderEntryDialogs;
class SpreadLocalCredit;

class FrameListEditor final : public LiztCreateView, public ChangeLiztView {
public:
  struct Links {
    OrderEntryRoles entry;
    // The document's list commands (the current list); may be null.
    ListCommands *commands = nullptr;
    // The price prompts; null: a missing price cancels the change.
    OrderEntryDialogs *dialogs = nullptr;
    // The customer positions' own check; null: none.
    SpreadLocalCredit *credit = nullptr;
    ControlKitView *kit = nullptr;
  };
  FrameListEditor(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles, Links links);

  // ---- LiztCreateView
  std::vector<std::string> TraderAccounts() override;
  std::string DefaultCustomer() override;
  std::string GetBranch() override;
  std::string StationId() override;
  std::string LogonBranch() override;
  bool CanTradeAccount(const std::string &account) override;
  std::optional<StrategyTemplateList> StrategyTemplates() override;
  Securities *GetSecurities() override;
  LiztCollection *Lizts() override;
  LiztDollarLimit DollarLimit() override;
  double RateToUsd(const std::string &currency) override;
  void MakeCurrentList(const std::string &branch, const std::string &station, const std::string &listId) override;
  std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) override;

  // ---- ChangeLiztStation (the rest are above)
  std::optional<ChangeLiztKey> CurrentList() override;
  bool IsMyBranch(const std::string &branch) override;
  bool IsQuoteFeedConnected() override;
  bool ConfirmEachOrderDefault() override;
  bool ConfirmOrderTransmit() override;

  // ---- ChangeLiztSender
  DotOrder *FindOrder(const std::string &key) override;
  SpreadLocalCredit *LocalCredit() override { return m_links.credit; }
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                            const std::string &choice1, const std::string &choice2,
                                            const std::string &choice3) override;
  LimitEntryResult RunLimitEntry(const std::string &label) override;
  bool ConfirmOrder(const NewOrderRequest &request) override;
  RequestSender Sender() override;
  int SendMessageToRouter(SendRequest request) override;

private:
  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Links m_links;
};

} // namespace qel
