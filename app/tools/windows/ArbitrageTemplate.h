#pragma once
// "Pairs Template": the modeless window in which a trader defines a new pair
// template or changes the template of an existing pair. It never edits the
// stored template while the user types: it edits a working pair of its own
// (idle, never sent), so the spread of the formula being entered and its
// in-the-money state are shown live from the legs' quotes. Save runs the
// checks and the store of ArbTemplateChecks.h; Cancel stores nothing.
//
// The window reads the station through PairTemplateView, which the frame
// answers from the document's pairs module; a pair is named by its key and
// looked up again whenever it is used. While a box of Save is open a second
// Save is refused.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/DovScrollDialog.h"
#include "app/tools/pairs/ArbTemplateChecks.h"
#include "app/tools/pairs/PairWindowRequests.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace qel {

class Arb;
class ArbCollection;
class ArbItem;
class ArbTemplate;
class ArbTemplateCollection;
class Securities;
class Security;
class WindowKinds;

// The station as the template window reads it.
class PairTemplateView {
public:
  virtual ~PairTemplateView() = default;
  // The day's pairs, which own the working pair's figures; null while the
  // pairs' start-up steps have not made them.
  virtual ArbCollection *Pairs() = 0;
  virtual ArbTemplateCollection *Templates() = 0;
  // The securities the 0x802A quote message names by index; null: none.
  virtual Securities *GetSecurities() = 0;
  virtual std::vector<std::string> CustomerChoices() = 0;
  // "DefaultCustomer" of section "Input".
  virtual std::string DefaultCustomer() = 0;
  // Whether the account is one of the trader's customers.
  virtual bool IsMyCustomer(const std::string &account) = 0;
  // Route name to destination text.
  virtual std::map<std::string, std::string> StockRoutes() = 0;
  virtual std::map<std::string, std::string> OptionRoutes() = 0;
  // The option symbol entry dialog over the window; nullopt when cancelled.
  virtual std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) = 0;
};

// The control ids of one leg.
struct ArbTemplateLegIds {
  int group, multiplier, usedBid, usedAsk, usedLast, stock, option, symbol, cashPlus, cashMinus, cash, open, close;
  int evaluateForeign, forcedCurrency, fxLabel, rateType, spot, tPlus3, rate, modifier, autoFx;
  int buy, sell, sellShort, cover, minusTick, plusTick, exempt;
  int bidQuantity, bidQuantityEdit, bidShares, askQuantity, askQuantityEdit, askShares, fixed, fixedEdit, fixedShares;
  int percentOrder, percentOrderEdit, percentOrderLabel, otherSymbolOrder;
  int percentSize, percentSizeEdit, sizeBid, sizeAsk, otherSymbolSize, maxEdit, maxShares, rounding;
  int market, marketOnClose, last, bid, ask, midpoint, up, down, cents, centsLabel, percent, percentLabel;
  int maxShowLabel, maxShow, maxShowSpin, account, route;
};

class CArbitrageTemplate : public CDovScrollDialog, private ArbTemplateCheckUi {
public:
  enum : int {
    kIdd = 273,
    kTimer = 560,
    kEvaluationGroup = 2029,
    kDescriptionLine = 1809,
    kMinus = 2020,
    kDividedBy = 2021,
    kPlus = 3247,
    kMultipliedBy = 3553,
    kIgnoreSecond = 3554,
    kLess = 1495,
    kLessEqual = 1015,
    kGreater = 1408,
    kGreaterEqual = 1493,
    kActualSpread = 1547,
    kRequiredSpread = 1351,
    kBothTogether = 2431,
    kBidFirst = 2430,
    kOfferFirst = 2434,
    kLegUp = 2942,
    kLegUpSeconds = 2943,
    kLegUpText = 2944,
    kImprove = 2459,
    kImproveList = 3047,
    kAlwaysBidOffer = 3443,
    kAlwaysPercent = 3449,
    kAlwaysAway = 3448,
    kDoNotExecuteSecond = 3663,
    kDescription = 1711,
    kSave = 1599,
    kReset = 1555,
    kCurrencyNote = 2614,
  };
  static constexpr const char *kCaption = "Pairs Template";
  static constexpr const char *kCaptionPrefix = "Pairs Template - ";
  static const ArbTemplateLegIds kLeg1;
  static const ArbTemplateLegIds kLeg2;

  // windowKey: the template's key; request: New, or the stored template with
  // the pair being modified.
  CArbitrageTemplate(plat::WindowServices &services, PairTemplateView &view, std::string windowKey,
                     const PairTemplateRequest &request);
  ~CArbitrageTemplate() override;
  static const plat::DialogTemplate &Template();

  Arb *WorkingPair() const { return m_pair.get(); }
  bool IsSaving() const { return m_saving; }
  const std::string &WindowKey() const { return m_windowKey; }

  // ---- the handlers (public for the tests and the frame)
  void ApplySymbol(int leg);
  void OnLegSide(int leg, int clicked);
  void OnQuantityType(int leg);
  void OnPriceType(int leg);
  void OnUpDown(int leg, int clicked);
  void OnOperator();
  void OnEntryType();
  void OnDoNotExecuteSecondSide();
  void OnBnClickedButtonSave();
  void OnBnClickedButtonReset();
  void RecalculateAndShow();
  void UpdateDescriptionLine();
  void UpdateEntryTypeCaptions();
  void SetDefaultPercentage();
  void OnSecurityPriceChange(size_t index);

protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  // ArbTemplateCheckUi
  void ShowMessage(const std::string &text) override;
  bool AskYesNo(const std::string &text) override;
  void Focus(ArbEntry entry, int leg) override;
  void ClearSymbol1() override;
  void CheckDoNotExecuteSecondSide() override;
  void UncheckPercentOrder1() override;

  static const ArbTemplateLegIds &Ids(int leg) { return leg == 2 ? kLeg2 : kLeg1; }
  ArbItem &Item(int leg);
  bool Checked(int id);
  void Check(int id, bool on);
  void Enable(int id, bool on);
  void SetNumber(int id, double value);
  // A typed number: blank is 0; a text that is no number is logged and
  // read as none (the figure keeps its value).
  std::optional<double> TypedNumber(int id, const char *field);

  void Wire();
  void WireLeg(int leg);
  void FillRoutes(int leg, bool option);
  void FillFromTemplate(const ArbTemplate &stored);
  void SetNewTemplateDefaults();
  void FillLegCurrency(int leg, const ArbTemplate &stored);
  void OnMultiplierChange(int leg);
  void OnPriceUsed(int leg);
  void OnCash(int leg);
  void OnComparison();
  void OnRequiredSpread();
  void OnFxRateType(int leg);
  void OnFixedRate(int leg);
  void OnRateModifier(int leg);
  void OnAutoFx(int leg);
  void OnSettlement(int leg);
  void OnEvaluateInForeignCurrency(int leg);
  void OnForcedCurrency(int leg);
  void FillForcedCurrencyList(int leg);
  void ApplyLegSecurity(int leg, Security *security);
  void SubscribeLegFxPair(const std::string &currency, int leg);
  void ShowFxRate(int leg);
  void UnadviseAll();
  void UpdateFollowerLeg();
  void ApplyMaxAndRoundingDefaults(int leg);
  void OnQuantityEdit(int leg, int id);
  void OnModifierEdit(int leg);
  void OnMaxShowSpin(int leg, int delta);
  void UpdateMaxShowForRoute(int leg);
  void OnLegUp();
  void OnLegUpSeconds();
  void OnImprove();
  void OnImproveList();
  void OnAlwaysBidOffer();
  void OnAlwaysPercent();
  std::string EntryTypeWording() const;
  void ResetLegControls(int leg);
  ArbTemplateEntries ReadEntries();
  void Close(bool saved);

  PairTemplateView &m_view;
  std::string m_windowKey;
  bool m_isNew = false;
  // The live pair being modified, by key; empty: none.
  std::string m_pairKey;
  std::unique_ptr<Arb> m_pair;
  std::string m_caption = kCaption;
  bool m_multiplierChanged = false;
  bool m_quoteChanged[2] = {false, false};
  bool m_fxChanged[2] = {false, false};
  bool m_readingAutoFx[2] = {false, false};
  // Save runs its boxes inside the click.
  bool m_saving = false;
};

// The kind "ArbitrageTemplate": argument the template's window key, input a
// PairTemplateRequest; a visible window of the same caption is brought
// forward instead.
void RegisterArbitrageTemplateWindow(WindowKinds &kinds);

} // namespace qel
