#pragma once
// The list editor's and the list price change's station, answered from the
// document's roles: its accounts, branch and station, quotes, the day's
// lists and the current one, the order collection and the send path; and
// from the views the frame offers: the order bar's strategy templates and
// transmit confirmation, the customer positions' credit check and the
// order-entry dialogs.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/ChangeLizt.h"
#include "app/tools/windows/LiztCreate.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class BranchOwnership;
class ControlKitView;
class CurrentListChoice;
class CustomerChoices;
class FoundationHost;
class ListBooks;
class LogonBranchSource;
class MainOrderBook;
class OrderEntryDialogs;
class OrderEntryHandOff;
class OrderEntryStrategies;
class QuoteSources;
class SendRole;
class SpreadLocalCredit;
class StationFactsRole;
struct TraderRights;

class ListEditorStation final : public LiztCreateView, public ChangeLiztView {
public:
  struct Roles {
    // The trader's accounts.
    qel::CustomerChoices &customers;
    // "DefaultCustomer" and the basket dollar limit.
    StationFactsRole &station;
    LogonBranchSource &logon;
    const TraderRights &rights;
    QuoteSources &quotes;
    // The station's id, branch, trader and rates.
    FoundationHost &foundation;
    BranchOwnership &branches;
    MainOrderBook &orders;
    SendRole &send;
    // The day's lists and the list commands' current list; null: not in
    // this station.
    ListBooks *lists = nullptr;
    CurrentListChoice *current = nullptr;
  };
  struct Links {
    // The order bar's strategy templates and transmit confirmation; null:
    // none listed, nothing confirmed.
    OrderEntryStrategies *strategies = nullptr;
    OrderEntryHandOff *handOff = nullptr;
    // The price prompts; null: a missing price cancels the change.
    OrderEntryDialogs *dialogs = nullptr;
    // The customer positions' own check; null: none.
    SpreadLocalCredit *credit = nullptr;
    ControlKitView *kit = nullptr;
  };
  ListEditorStation(plat::WindowServices &services, Roles roles, Links links);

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
  Roles m_roles;
  Links m_links;
};

} // namespace qel
