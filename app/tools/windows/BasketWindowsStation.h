#pragma once
// The sent-basket list's and the analysis windows' station over the
// document's roles: the day's baskets and templates, the quotes, the
// trader's branches, the base currency and its rates, the current basket
// and template the basket ticket takes, and the commands the windows start
// on the main window. It also keeps the open windows and tells them when
// the base currency changes, and keeps what the analysis window's buttons
// leave for the basket manager and the index position window.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/BasketWindowLinks.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/tools/windows/PLModifiers.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class BaseCurrencyPairsSlot;
class BasketEngineSource;
class BasketOrderCommand;
class BranchOwnership;
class FoundationHost;
class MainOrderBook;
class QuoteSources;
struct DocumentSettings;

class BasketWindowsStation final : public SentBasketsView,
                                   public BasketAnalysisView,
                                   public BasketPLView,
                                   public PLModifiersView,
                                   public BasketWindowLinks {
public:
  // What the station reads; the baskets' engine and their order command may
  // be null (a station without baskets: no lists, no ticket).
  struct Roles {
    QuoteSources &quotes;
    FoundationHost &foundation;
    BranchOwnership &branches;
    // The base currency in force, and its listeners' slots.
    const BaseCurrencyPairsSlot &currency;
    BaseCurrencyListeners &currencyListeners;
    MainOrderBook &orders;
    const DocumentSettings &settings;
    BasketEngineSource *baskets = nullptr;
    BasketOrderCommand *basketOrder = nullptr;
  };
  // `mainWindow` gives the window the commands go to (0: none yet).
  BasketWindowsStation(plat::WindowServices &services, Roles roles, std::function<plat::WindowId()> mainWindow);
  ~BasketWindowsStation() override;
  BasketWindowsStation(const BasketWindowsStation &) = delete;
  BasketWindowsStation &operator=(const BasketWindowsStation &) = delete;

  BasketMoneyWindows &OpenWindows() { return m_open; }
  // The open windows close, giving their basket references back while the
  // day's baskets are still there.
  void CloseAll();
  const std::string &IndexPositionAccount() const { return m_indexPositionAccount; }

  // ---- BasketWindowLinks
  const std::string &TemplateToModify() const override { return m_templateToModify; }
  void ClearTemplateToModify() override { m_templateToModify.clear(); }
  std::string TakeIndexPositionAccount() override { return std::exchange(m_indexPositionAccount, std::string()); }
  void SetTicketReload(std::function<bool()> reload) override { m_ticketReload = std::move(reload); }
  bool RunPLModifiers(std::vector<FillAdjustment> &modifiers, const Basket *basket) override;

  // ---- every view
  Securities *BasketSecurities() override;
  std::string StationId() const override;
  std::string BaseCurrency() const override;
  double CurrencyRate(const std::string &from, const std::string &to) override;

  // ---- SentBasketsView
  std::vector<Basket *> SentBaskets() override;
  bool IsMyBranch(const std::string &branch) const override;
  void StartBasketCommand(Basket &basket, int command) override;
  bool OpenBasketPL(Basket &basket, const std::string &title) override;

  // ---- BasketPLView
  std::string FormatRate(const std::string &from, const std::string &to) override;
  int CountBasketOrders(const Basket &basket) override;
  char AskBasketSide(const Basket &basket) override;
  bool EditFillAdjustments(Basket &basket) override;
  int AdjustedDecimals() const override;

  // ---- BasketAnalysisView
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const override;
  BasketCollection *Collection() override;
  BasketServices &ServicesForBaskets() override { return m_services; }
  std::string Branch() const override;
  int32_t PreviousDaysToShow() const override;
  void MakeCurrent(Basket *basket, std::shared_ptr<const BasketTemplate> basketTemplate) override;
  void OpenBasketTicket() override;
  void ModifyTemplate(const std::string &name) override;
  void ShowIndexPosition(const std::string &account) override;

private:
  // The base-currency switch's slots of the two kinds of window.
  class SentBasketsSlot final : public BaseCurrencyListener {
  public:
    explicit SentBasketsSlot(BasketMoneyWindows &open) : m_open(open) {}
    void OnBaseCurrencyChanged(const std::string &currency) override { m_open.OnSentBasketsCurrency(currency); }

  private:
    BasketMoneyWindows &m_open;
  };
  class AnalysesSlot final : public BaseCurrencyListener {
  public:
    explicit AnalysesSlot(BasketMoneyWindows &open) : m_open(open) {}
    void OnBaseCurrencyChanged(const std::string &currency) override { m_open.OnAnalysesCurrency(currency); }

  private:
    BasketMoneyWindows &m_open;
  };

  class BasketPLsSlot final : public BaseCurrencyListener {
  public:
    explicit BasketPLsSlot(BasketMoneyWindows &open) : m_open(open) {}
    void OnBaseCurrencyChanged(const std::string &currency) override { m_open.OnBasketPLsCurrency(currency); }

  private:
    BasketMoneyWindows &m_open;
  };

  DocumentBaskets *Engine() const;
  void PostCommand(int command);

  plat::WindowServices &m_windowServices;
  Roles m_roles;
  std::function<plat::WindowId()> m_mainWindow;
  BasketStation m_station;
  DocumentBasketServices m_services{m_station};
  BasketMoneyWindows m_open;
  SentBasketsSlot m_sentSlot{m_open};
  AnalysesSlot m_analysesSlot{m_open};
  BasketPLsSlot m_basketPLsSlot{m_open};
  std::string m_templateToModify;
  std::string m_indexPositionAccount;
  std::function<bool()> m_ticketReload;
};

} // namespace qel
