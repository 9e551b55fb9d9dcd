#pragma once
// Tests: the document as the blotter's order actions see it. It records
// what is sent, cancelled and asked, and answers from fields the test sets.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"

namespace qel {

// A router link that answers each send from a script (0 once the script is
// used up) and records what it took.
class ScriptedRouterLink : public OrderRouterLink {
public:
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    int code = 0;
    if (!results.empty()) {
      code = results.front();
      results.pop_front();
    }
    attempts.push_back({destination, type, body});
    if (code == 0)
      sent.push_back({destination, type, body});
    return code;
  }
  void RunTimerDuty() override {}

  std::deque<int> results;
  std::vector<RecordingRouterLink::Sent> attempts;
  std::vector<RecordingRouterLink::Sent> sent;
};

class BlotterSendHost : public FakeTransmissionHost {
public:
  RouterOutbox &Outbox() override { return scriptedOutbox; }
  std::string GetBaseCurrency() const override { return baseCurrency; }
  ScriptedRouterLink link;
  RouterOutbox scriptedOutbox{[this]() -> OrderRouterLink * { return hasRouter ? &link : nullptr; }};
  std::string baseCurrency = "USD";
};

class FakeBlotterLogicHost : public BlotterLogicHost {
public:
  bool BuildChangeRequest(DotOrder &order, const std::string &priceText, NewOrderRequest &request) override {
    if (!canBuild)
      return false;
    request.SetSymbol(order.GetSymbol());
    request.SetSideText("BUY");
    request.SetQuantity(order.GetQuantity());
    request.SetRoute("NYSE");
    request.SetPriceText(priceText.c_str());
    return true;
  }
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override {
    sent.push_back(request.GetPriceText() + " " + route);
    return sendResult;
  }
  bool CancelOrder(DotOrder &order) override {
    if (cancelResult)
      cancelled.push_back(order.GetOrderKey());
    return cancelResult;
  }
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  bool IsChildOrder(DotOrder &) override { return child; }
  std::string GetParentName(DotOrder &) override { return parentName; }
  bool IsOutsideParentPrice(DotOrder &, const std::string &) override { return outsideParent; }
  bool IsParentOrderFromOms(DotOrder &) override { return parentFromOms; }
  bool ChangeChildPrice(DotOrder &, const std::string &priceText) override {
    childPrices.push_back(priceText);
    return true;
  }
  bool IsStingy(DotOrder &) override { return stingy; }
  void StoreStingyResend(DotOrder &order, const NewOrderRequest &request) override {
    NewOrderRequest copy = request;
    stingyResends.push_back(order.GetOrderKey() + " " + copy.GetPriceText());
  }
  bool AskYesNo(const std::string &text, const std::string &) override {
    questions.push_back(text);
    return answerYes;
  }
  void ShowMessage(const std::string &text) override { messages.push_back(text); }
  bool ConfirmsOrderTransmit() override { return confirmTransmit; }

  TransmissionHost *GetSendHost() override { return hasDocument ? &send : nullptr; }
  bool IsStartingUp() override { return startingUp; }
  int64_t GetSystemFileTime() override { return fileTime; }
  BatchCreditChecker *GetCreditServer() override { return creditServer; }
  CustomerPositionCollection *GetCustomerPositions() override { return positions; }
  std::string NextAllocationSequence(bool typeX) override {
    return std::to_string(typeX ? ++typeXSequence : ++textSequence);
  }
  void LinkAllocationSequence(const std::string &sequence, const std::string &allocationId) override {
    links.push_back(sequence + "=" + allocationId);
  }
  std::string GetFirmOnHeader() override { return firmOnHeader; }
  bool HasTraderPermission(const std::string &name) override { return permissions.count(name) != 0; }
  std::string TranslateCmsRoute(const std::string &route) override { return "CMS-" + route; }
  std::optional<CustomerCompanyFacts> FindOrAddCustomerCompany(const std::string &account) override {
    customersLookedUp.push_back(account);
    if (account.empty())
      return std::nullopt;
    auto found = companies.find(account);
    return found == companies.end() ? CustomerCompanyFacts{} : found->second;
  }
  bool ChangeGroupRowAccount(olvItem &) override {
    ++groupRowChanges;
    return groupCollections;
  }
  int FillOnTheStreet(std::vector<DotOrder *> orders) override {
    streetFills.push_back(orders);
    return 1;
  }
  int FillOneOnTheStreet(DotOrder *order) override {
    streetFills.push_back({order});
    return 1;
  }
  bool IsShiftDown() override { return shiftDown; }
  void OpenPointNClickForOrder(DotOrder &order, uint8_t flag) override {
    windows.push_back("PnC " + order.GetOrderKey() + " " + std::to_string(flag));
  }
  void OpenBasketWindow(const std::string &branch, int32_t dateKey, const std::string &station,
                        const std::string &id) override {
    windows.push_back("Basket " + branch + " " + std::to_string(dateKey) + " " + station + " " + id);
  }
  void OpenListWindow(const std::string &branch, const std::string &station, const std::string &id) override {
    windows.push_back("List " + branch + " " + station + " " + id);
  }

  // --- Selection, groups and cancels: each call written to calls.
  bool ConfirmsCancel() override { return confirmCancel; }
  bool ChangesSpreadPriceFromZero() override { return fromZero; }
  bool IsTarv6Available() override { return tarv6Up; }
  void ReportTarv6Down(const std::string &text) override { calls.push_back("down " + text); }
  bool AskSystemYesNo(const std::string &text) override {
    questions.push_back(text);
    return answerYes;
  }
  void ShowError(const std::string &text) override { messages.push_back(text); }
  bool OpenGroupCommand(const GroupKey &key, int command) override {
    calls.push_back("group " + key.id + " " + std::to_string(command));
    return true;
  }
  PairFound FindPair(const GroupKey &key) override {
    auto found = pairs.find(key.id);
    return found == pairs.end() ? PairFound::kNotFound : found->second;
  }
  std::optional<std::vector<DotOrder *>> FindListOrders(const GroupKey &key) override {
    auto found = lists.find(key.id);
    if (found == lists.end())
      return std::nullopt;
    return found->second;
  }
  bool HasSpreadCollection() override { return true; }
  std::optional<SpreadRowFacts> FindSpread(const GroupKey &key) override {
    auto found = spreads.find(key.id);
    if (found == spreads.end())
      return std::nullopt;
    return found->second;
  }
  int CancelSpreadAtRouter(const RouterCancel &cancel) override {
    calls.push_back("send " + cancel.destination + " " + cancel.kind + " " + cancel.text);
    return sendCode;
  }
  void CancelSpreadLegs(const GroupKey &key) override { calls.push_back("legs " + key.id); }
  void AddSpreadPriceChange(const GroupKey &key, const std::string &price) override {
    calls.push_back("reprice " + key.id + " " + price);
  }
  bool HasCrossCollection() override { return true; }
  bool CancelCross(const std::string &station, const std::string &id, bool ask) override {
    calls.push_back("cross " + station + " " + id + (ask ? " ask" : ""));
    return true;
  }
  void CancelConditionalOrder(olvItem &, bool confirm) override {
    calls.push_back(std::string("conditional") + (confirm ? " ask" : ""));
  }
  void PairCommand(const GroupKey &key, int what) override {
    calls.push_back("pair " + key.id + " " + std::to_string(what));
  }
  void ConfirmCancelPing(const std::string &key) override { calls.push_back("ping " + key); }
  void ConfirmCancelSpray(const std::string &key) override { calls.push_back("spray " + key); }
  bool CancelOrderAsking(DotOrder &order, bool confirm) override {
    calls.push_back("cancel " + order.GetOrderKey() + (confirm ? " ask" : ""));
    return true;
  }
  int StrategyStateOf(DotOrder &order) override {
    auto found = strategyStates.find(order.GetOrderKey());
    return found == strategyStates.end() ? -1 : found->second;
  }
  bool IsReadyForStrategy(DotOrder &) override { return readyForStrategy; }
  bool IsParentOrder(DotOrder &) override { return parentOrders; }
  std::string SecurityKeyOf(DotOrder &order) override { return order.GetSymbol(); }
  bool IsExecutionOnlyBranch(const std::string &branch) override { return branch == executionOnlyBranch; }
  bool ConfirmTransmit(const NewOrderRequest &) override {
    calls.push_back("transmit?");
    return answerYes;
  }
  void StepBasketPrice(const GroupKey &key, int cents, bool) override {
    calls.push_back("basket step " + key.id + " " + std::to_string(cents));
  }
  std::string TraderId() override { return "TR1"; }
  std::optional<std::string> AskOrderPrice(DotOrder &, const std::string &) override { return NextPrice(); }
  std::optional<std::string> AskSpreadPrice(const SpreadRowFacts &) override { return NextPrice(); }
  bool SendOrderMessage(const TextOrderSend &message) override {
    textSends.push_back(message);
    return true;
  }
  std::optional<TextChangeFields> TextChangeFieldsOf(DotOrder &) override { return textFields; }
  void OpenChangePriceEx(const std::vector<olvItem *> &rows) override {
    calls.push_back("change price window " + std::to_string(rows.size()));
  }
  bool IsForeignCurrencyFloating(olvItem &) override { return fxFloating; }
  void OpenForeignCurrencyTrade(olvItem &) override { calls.push_back("fx trade"); }

  std::string UnderlyingOf(DotOrder &order) override { return order.GetSymbol(); }

  // --- Strategies, child orders and the rows' windows: the answers of a
  // station without the strategy engine or the windows (no parent found,
  // nothing opened); test hosts derive and answer what they test.
  std::optional<ParentStrategyFacts> ParentStrategyOf(DotOrder &) override { return std::nullopt; }
  bool IsDriverOrder(const std::string &) override { return false; }
  std::string StrategyTemplateName(StrategyTemplate &) override { return {}; }
  int32_t StrategyTemplateKind(StrategyTemplate &) override { return -1; }
  bool AttachStrategy(DotOrder &, StrategyTemplate &, const StrategyAttach &) override { return false; }
  void ChangeStrategyState(DotOrder &, int32_t) override {}
  void CancelAllChildren(DotOrder &) override {}
  void HaltStrategy(DotOrder &) override {}
  void ShowStrategyCommentary(DotOrder &) override {}
  bool IsExchangeListedSymbol(const std::string &) override { return false; }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  StrategyQueues OutQueuesOf(StrategyQueueClass) override { return {}; }
  bool IsStockQuoteConnected() override { return false; }
  int32_t AdjustLimit() override { return 20; }
  bool CanAdjustTogether(DotOrder &, DotOrder &) override { return false; }
  bool LeadsAdjustGroup(DotOrder &) override { return false; }
  bool OpenAdjustWindow(const std::vector<DotOrder *> &) override { return false; }
  DotOrder *NextInChain(DotOrder &) override { return nullptr; }
  DotOrder *PreviousInChain(DotOrder &) override { return nullptr; }
  void OpenOrderDetails(DotOrder &) override {}
  std::optional<std::string> OptionUnderlyingOf(const std::string &) override { return std::nullopt; }
  bool ReusesOptionPointNClick() override { return true; }
  bool ShowsOptionQuotes() override { return false; }
  bool OpenFxTradeWindow(const std::string &, DotOrder *) override { return false; }
  std::optional<std::pair<std::string, std::string>> PairLegSymbols(const GroupKey &) override { return std::nullopt; }
  DotOrder *FirstSpreadLegOrder(const GroupKey &) override { return nullptr; }

  std::optional<std::string> NextPrice() {
    if (dialogPrices.empty())
      return std::nullopt;
    std::string price = dialogPrices.front();
    dialogPrices.erase(dialogPrices.begin());
    return price;
  }

  bool cancelResult = true;
  bool fxFloating = false;
  bool confirmCancel = true;
  bool fromZero = false;
  bool tarv6Up = true;
  int sendCode = 0;
  bool readyForStrategy = true;
  bool parentOrders = false;
  std::string executionOnlyBranch = "EXO";
  std::map<std::string, PairFound> pairs;
  std::map<std::string, std::vector<DotOrder *>> lists;
  std::map<std::string, SpreadRowFacts> spreads;
  std::map<std::string, int> strategyStates;
  std::vector<std::string> dialogPrices; // the dialogs' answers in turn
  std::optional<TextChangeFields> textFields = TextChangeFields{};
  std::vector<std::string> calls;
  std::vector<TextOrderSend> textSends;

  bool canBuild = true;
  bool sendResult = true;
  bool child = false;
  std::string parentName = "P1";
  bool outsideParent = false;
  bool parentFromOms = false;
  bool stingy = false;
  bool answerYes = true;
  bool confirmTransmit = false;
  std::vector<std::string> sent;
  std::vector<std::string> cancelled;
  std::vector<std::string> history;
  std::vector<std::string> childPrices;
  std::vector<std::string> stingyResends;
  std::vector<std::string> questions;
  std::vector<std::string> messages;

  bool hasDocument = true;
  BlotterSendHost send;
  bool startingUp = false;
  int64_t fileTime = 0;
  BatchCreditChecker *creditServer = nullptr;
  CustomerPositionCollection *positions = nullptr;
  int typeXSequence = 0;
  int textSequence = 0;
  std::vector<std::string> links;
  std::string firmOnHeader = "DOV";
  std::set<std::string> permissions;
  std::map<std::string, CustomerCompanyFacts> companies;
  std::vector<std::string> customersLookedUp;
  bool groupCollections = true;
  int groupRowChanges = 0;
  std::vector<std::vector<DotOrder *>> streetFills;
  bool shiftDown = false;
  std::vector<std::string> windows;
};

} // namespace qel
