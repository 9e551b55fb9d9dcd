#pragma once
// "Basket Order Bar": a small strip for sending a basket from the keyboard:
// an instruction typed as one letter, a number of baskets, a template, a
// price base, a customer and a route, then Send, which makes today's basket
// of the template and hands it to the basket send in the bar's form.
//
// Up to 20 bars are open at once, each under its own key ("Window0" to
// "Window19") of section "BasketOrderBar", where it keeps its place and its
// template so that it opens again at the next start; a bar the trader
// closes forgets its entry. The bars read the station through the basket
// windows' view the frame answers from the document. While a box or dialog
// of a send is open the bar refuses a second Send.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/foundation/windows/WindowList.h"
#include "app/tools/windows/BasketWindowRules.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/InstructionEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/XTipComboBox.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CBasketOrderBar;
class WindowKinds;

// The open bars, in the order they opened (each bar's entry is its place and
// its template); offered by the frame.
class CBasketOrderBarVector : public KeyedWindowList<CBasketOrderBar> {
public:
  CBasketOrderBarVector() = default;
  // CloseAll.
  ~CBasketOrderBarVector();

  // Appends the bar, makes its window on the desktop and shows it; false
  // (the bar deleted) when the window could not be made.
  bool AddBasketOrderBar(CBasketOrderBar *bar);
  // The station's end: every bar goes; one without a template empties its
  // entry, one with a template keeps it for the next start.
  void CloseAll();

private:
  friend class CBasketOrderBar;
};

class CBasketOrderBar : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 302,
    kTimer = 460,
    kInstruction = 2108,
    kCover = 1848,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kTemplate = 2649,
    kPriceBase = 1323,
    kCustomer = 1249,
    kRoute = 1778,
    kStrategy = 1251,
    kMaxShowLabel = 2456,
    kMaxShow = 2338,
    kLocated = 3175,
    kSend = 1926,
    kClear = 1924,
    kAlwaysOnTop = 1768,
  };
  static constexpr const char *kSection = "BasketOrderBar";
  static constexpr const char *kCaption = "Basket Order Bar";

  // key: "Window0".."Window19"; position: the stored rectangle (all 0: the
  // window's own place). bars may be null (a bar nobody keeps).
  CBasketOrderBar(plat::WindowServices &services, QuickBasketOrderRoles roles, std::string key,
                  std::string templateName, plat::Rect position, CBasketOrderBarVector *bars = nullptr);
  ~CBasketOrderBar() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override;

  const std::string &Key() const { return m_key; }
  const std::string &TemplateName() const { return m_templateName; }
  const plat::Rect &Position() const { return m_position; }
  // The cover mark the next sends carry ("3" or empty).
  const std::string &CoverText() const { return m_coverText; }
  char SendSideCode() const { return static_cast<char>(m_sendButton.m_nSide); }
  bool IsSending() const { return m_send.IsBusy(); }

  // The route is offered from now on (a route the router announced).
  void AddRoute(const std::string &route);
  void OnButtonSend();
  void Clear();
  // The station's end: the entry is kept when the bar has a template, else
  // emptied; then the window goes.
  void CloseForEnd();
  // Writes the bar's entry under its key.
  void WriteSettings();

  bool PreTranslateMessage(const plat::KeyMessage &message) override;

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t id) override;
  void OnCancel() override;
  void PostNcDestroy() override;

private:
  friend class CBasketOrderBarVector;
  void OnInstructionChange();
  void OnTemplateSelect();
  void OnTemplateChange();
  void OnAlwaysOnTop();
  void LocatedRule();
  std::vector<std::string> TemplateSymbols() const;
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const;
  // The checks before a send; false after a refusal.
  bool CheckOrder(QuickBasketSendRequest &request, int32_t &units, std::string &templateName);
  void SetSending(bool on);
  void Forget();

  QuickBasketOrderRoles m_roles;
  BasketSendPrompts m_prompts{*this, m_roles.sending};
  BasketWindowRules m_rules{*this, m_roles.station, "CBasketOrderBar"};
  CBasketOrderBarVector *m_bars = nullptr;
  std::string m_key;
  std::string m_templateName;
  plat::Rect m_position;
  std::string m_coverText;
  CInstructionEdit m_instructionEdit;
  CQuantityEdit m_quantityEdit;
  CQuantitySpin m_quantitySpin;
  CXTipComboBox m_templateBox;
  CXTipComboBox m_routeBox;
  CSendOrderButton m_sendButton;
  QuickBasketSend m_send;
};

// The kind "BasketOrderBar" opens a new bar under the first free key,
// refused while the credit-limit server is required and down and when 20
// bars are open; its layout channel reopens the bar of an entry's key with
// its template and place and answers how many are open. The open bars take
// the routes of the route-added notes.
inline constexpr const PlainWindowKind &kBasketOrderBarKind = kBasketOrderBarWindowKind;
void RegisterBasketOrderBarWindow(WindowKinds &kinds);

} // namespace qel
