#pragma once
// The Display settings page's view of the station: the document's base
// currency (through its switch), the customer P/L windows' default display
// type, the blotter's flags in the document's settings value; the main
// window's bars, skins and blotter look; the column and tool-bar pickers and
// the two font dialogs' targets.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/DisplayPage.h"

namespace qel {

class BaseCurrencySwitch;
class CMainFrame;
class CustomerPLOpening;
class FrameReporter;

// What start-up hands the page; each answers null once its part is gone.
struct FrameDisplayPageParts {
  std::function<CMainFrame *()> frame;
  std::function<BaseCurrencySwitch *()> baseCurrency;
  std::function<CustomerPLOpening *()> customerPL;
  // The execution reporter, whose list takes the order colours dialog's
  // reporter background.
  std::function<FrameReporter *()> reporter{};
};

class FrameDisplayPage final : public DisplayPageStation, public DisplayPageFrame, public DisplayPageTools {
public:
  FrameDisplayPage(plat::WindowServices &services, const FrameDocumentRoles &roles, FrameDisplayPageParts parts)
      : m_services(services), m_roles(roles), m_parts(std::move(parts)) {}

  // DisplayPageStation
  std::string BaseCurrency() override;
  bool SetBaseCurrency(const std::string &currency) override;
  std::string PLDisplayType() override;
  void SetPLDisplayType(const std::string &type) override;
  bool HeaderClickDisabled() override;
  void SetHeaderClickDisabled(bool disabled) override;
  void SetBlotterFlags(const DisplayBlotterFlags &flags) override;

  // DisplayPageFrame
  bool TabsOnTop() override;
  void SetAlwaysOnTop(bool on) override;
  void SetGridlines(bool on) override;
  void ShowToolBars(bool tabsOnTop) override;
  void ShowStatusBar(bool on) override;
  void LockToolBars(bool lock) override;
  void SaveToolBars() override;
  void LoadToolBars() override;
  void OrderToolBars(const std::vector<int> &bandIds) override;
  void ResetToolBars() override;
  std::vector<DisplaySkin> Skins() override;
  void ApplySkin(const std::string &name, const std::string &color, const std::string &font) override;
  void RemoveSkin() override;
  void RescanSkins() override;

  // DisplayPageTools
  bool SelectColumns(plat::WindowId owner) override;
  void ResetColumns() override;
  void SaveColumnSelection() override;
  std::optional<DisplayPageFont> BlotterFont() override;
  void SetBlotterFont(const DisplayPageFont &font) override;
  std::optional<DisplayPageFont> QuoteLineFont() override;
  void SetQuoteLineFont(const DisplayPageFont &font) override;
  std::optional<std::vector<std::string>> PickToolBars(const std::vector<std::string> &available,
                                                       const std::vector<std::string> &chosen,
                                                       plat::WindowId owner) override;
  void ShowOrderColours(plat::WindowId owner) override;

private:
  CMainFrame *Frame() const { return m_parts.frame ? m_parts.frame() : nullptr; }

  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  FrameDisplayPageParts m_parts;
};

} // namespace qel
