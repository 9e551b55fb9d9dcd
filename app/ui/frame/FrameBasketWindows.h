#pragma once
// The sent-basket list's and the analysis windows' station, answered by the
// document: the day's baskets and templates, the quotes, the trader's
// branches, the base currency and its rates, the current basket and
// template the basket ticket takes, and the document commands the windows
// start on the main window. It also keeps the open windows and tells them
// when the base currency changes.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BaseCurrencySwitch.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/tools/windows/PLModifiers.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;

class FrameBasketWindows final : public SentBasketsView,
                                 public BasketAnalysisView,
                                 public BasketPLView,
                                 public PLModifiersView {
public:
  // `mainWindow` gives the window the commands go to (0: none yet).
  FrameBasketWindows(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                     std::function<plat::WindowId()> mainWindow);
  ~FrameBasketWindows() override;
  FrameBasketWindows(const FrameBasketWindows &) = delete;
  FrameBasketWindows &operator=(const FrameBasketWindows &) = delete;

  BasketMoneyWindows &OpenWindows() { return m_open; }
  // What the analysis window's buttons left for the basket manager and the
  // index position window; empty when nothing.
  const std::string &TemplateToModify() const { return m_templateToModify; }
  // The basket manager opened the marked template's editor.
  void ClearTemplateToModify() { m_templateToModify.clear(); }
  const std::string &IndexPositionAccount() const { return m_indexPositionAccount; }
  // Reloads and raises a visible basket order ticket: false when none is
  // open to take the document's current basket.
  void SetTicketReload(std::function<bool()> reload) { m_ticketReload = std::move(reload); }
  // Runs "Basket P&L Modifiers" over the list (a basket's, which gives the
  // fill cost, or a template's: no basket); true when the user saved it.
  bool RunPLModifiers(std::vector<FillAdjustment> &modifiers, const Basket *basket);
  // The index position command takes the account once.
  std::string TakeIndexPositionAccount() { return std::exchange(m_indexPositionAccount, std::string()); }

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
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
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
