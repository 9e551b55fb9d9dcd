/*
 * Turns the Display settings page's requests into changes of the document's settings value and
 * calls on the main window, its blotter, notices view and tabs. The window, the base currency
 * switch and the customer P/L opener are asked for anew on each call and may answer null, so no
 * pointer to them is kept between calls. Without the window its commands do nothing and its reads
 * give an empty, false or saved answer. Settings kept by the document are written before the
 * window is told, so they hold even when no window is there.
 */
#include "app/ui/frame/FrameDisplayPage.h"

#include "app/document/BaseCurrencySwitch.h"
#include "app/document/commands/CustomerPLCommands.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/frame/FrameOrderColors.h"
#include "app/ui/frame/FrameSettings.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {

// ---- The document.

std::string FrameDisplayPage::BaseCurrency() {
  // The function itself may be empty as well as answer null, so both are tested; the settings
  // value answers when there is no switch.
  const BaseCurrencySwitch *currency = m_parts.baseCurrency ? m_parts.baseCurrency() : nullptr;
  return currency ? currency->Get() : m_roles.settings.baseCurrency;
}

bool FrameDisplayPage::SetBaseCurrency(const std::string &currency) {
  BaseCurrencySwitch *change = m_parts.baseCurrency ? m_parts.baseCurrency() : nullptr;
  // Without a switch the answer is false and the settings value stays as it was; a change of
  // currency goes through the switch alone.
  return change && change->Set(currency);
}

std::string FrameDisplayPage::PLDisplayType() { return m_roles.settings.plDefaultDisplayType; }

void FrameDisplayPage::SetPLDisplayType(const std::string &type) {
  // The stored type is set whether or not the opener exists; the opener is then told so that it
  // works with the same default.
  m_roles.settings.plDefaultDisplayType = type;
  if (CustomerPLOpening *customerPL = m_parts.customerPL ? m_parts.customerPL() : nullptr)
    customerPL->SetDefaultPLDisplayType(type);
}

bool FrameDisplayPage::HeaderClickDisabled() { return m_roles.settings.disableViewHeaderLClick; }

void FrameDisplayPage::SetHeaderClickDisabled(bool disabled) {
  m_roles.settings.disableViewHeaderLClick = disabled;
  // The setting says disabled while the blotter takes enabled, hence the negation: disabled true
  // switches the header buttons off.
  if (CMainFrame *frame = Frame())
    frame->Blotter().SetHeaderButtons(!disabled);
}

void FrameDisplayPage::SetBlotterFlags(const DisplayBlotterFlags &flags) {
  DocumentSettings &s = m_roles.settings;
  // These two settings are stored as the numbers 1 and 0, unlike the plain flags below them.
  s.showShareTotal = flags.showShareTotal ? 1 : 0;
  s.showOpenShares = flags.showOpenShares ? 1 : 0;
  s.abbreviateInstruction = flags.abbreviateInstruction;
  s.autoExpandMasterOrders = flags.autoExpandMasterOrders;
  s.useIntegratedCharting = flags.useIntegratedCharting;
  // The totals are counted again with the rows repainted.
  if (CMainFrame *frame = Frame())
    frame->Blotter().RefreshAfterSettings(false);
}

// ---- The main window.

bool FrameDisplayPage::TabsOnTop() {
  CMainFrame *frame = Frame();
  // The condition covers both frame and tabs, so a window whose tabs are not made yet also falls
  // back to the saved row, where any value but 0 means on top.
  return frame && frame->Tabs() ? frame->Tabs()->OnTop() : ReadSetting(kOpenDoneOnTopRow) != 0;
}

void FrameDisplayPage::SetAlwaysOnTop(bool on) {
  // The main window may exist before it has a surface, so HasSurface is asked before Surface is
  // used.
  if (CMainFrame *frame = Frame(); frame && frame->HasSurface())
    frame->Surface().SetTopMost(on);
}

void FrameDisplayPage::SetGridlines(bool on) {
  if (CMainFrame *frame = Frame()) {
    frame->Blotter().SetGridlines(on);
    frame->NoticesView().SetGridlines(on);
  }
}

void FrameDisplayPage::ShowToolBars(bool tabsOnTop) {
  if (CMainFrame *frame = Frame())
    frame->ShowToolBars(tabsOnTop);
}

void FrameDisplayPage::ShowStatusBar(bool on) {
  if (CMainFrame *frame = Frame())
    frame->ShowStatusBar(on);
}

void FrameDisplayPage::LockToolBars(bool lock) {
  if (CMainFrame *frame = Frame())
    frame->LockToolBars(lock);
}

void FrameDisplayPage::SaveToolBars() {
  if (CMainFrame *frame = Frame())
    frame->SaveToolBars();
}

void FrameDisplayPage::LoadToolBars() {
  if (CMainFrame *frame = Frame())
    frame->LoadToolBars();
}

void FrameDisplayPage::OrderToolBars(const std::vector<int> &bandIds) {
  if (CMainFrame *frame = Frame())
    frame->OrderToolBars(bandIds);
}

void FrameDisplayPage::ResetToolBars() {
  if (CMainFrame *frame = Frame())
    frame->ResetToolBars();
}

std::vector<DisplaySkin> FrameDisplayPage::Skins() {
  std::vector<DisplaySkin> skins;
  if (CMainFrame *frame = Frame())
    for (const StyleInfo &style : frame->Styles()) {
      // Each style becomes one skin, and each of its themes one pair of colour scheme and size. A
      // style with two themes gives two variants; one with no themes is still listed, with no
      // variants.
      DisplaySkin skin{.name = style.display_name, .variants = {}};
      for (const ThemeInfo &theme : style.themes)
        skin.variants.emplace_back(theme.color_scheme, theme.size);
      skins.push_back(std::move(skin));
    }
  return skins;
}

void FrameDisplayPage::ApplySkin(const std::string &name, const std::string &color, const std::string &font) {
  if (CMainFrame *frame = Frame())
    frame->ApplyTheme(name, color, font);
}

void FrameDisplayPage::RemoveSkin() {
  if (CMainFrame *frame = Frame())
    frame->RemoveSkin();
}

void FrameDisplayPage::RescanSkins() {
  if (CMainFrame *frame = Frame())
    frame->LoadTheme();
}

// ---- The pickers and fonts.

bool FrameDisplayPage::SelectColumns(plat::WindowId) {
  CMainFrame *frame = Frame();
  // False means either no main window or a false answer from the blotter's picker; the page cannot
  // tell the two apart. The owner window is not passed on.
  return frame && frame->Blotter().PickColumns();
}

void FrameDisplayPage::ResetColumns() {
  if (CMainFrame *frame = Frame())
    frame->Blotter().ResetColumns();
}

void FrameDisplayPage::SaveColumnSelection() {
  if (CMainFrame *frame = Frame())
    frame->Blotter().SaveColumnSelection();
}

std::optional<DisplayPageFont> FrameDisplayPage::BlotterFont() {
  CMainFrame *frame = Frame();
  // No value, rather than a default font, tells the page that there is no blotter to read from.
  if (!frame)
    return std::nullopt;
  const ListFont &font = frame->Blotter().GetListFont();
  return DisplayPageFont{
      .face = font.face, .pointSizeTenths = font.pointSizeTenths, .bold = font.bold, .italic = font.italic};
}

void FrameDisplayPage::SetBlotterFont(const DisplayPageFont &font) {
  CMainFrame *frame = Frame();
  if (!frame)
    return;
  // Both lists take the same font in different units: the blotter in tenths of a point, the
  // notices view as a pixel height. A size of 95 means 9.5 points, and PointFontPixels converts it
  // for the notices. The page's font has no strike-out or underline, so these are set to false.
  frame->Blotter().SetListFont(ListFont{.face = font.face,
                                        .pointSizeTenths = font.pointSizeTenths,
                                        .bold = font.bold,
                                        .italic = font.italic,
                                        .strike = false});
  frame->NoticesView().SetListFont(plat::FontSpec{.face = font.face,
                                                  .height = plat::PointFontPixels(font.pointSizeTenths),
                                                  .bold = font.bold,
                                                  .italic = font.italic,
                                                  .underline = false});
}

std::optional<DisplayPageFont> FrameDisplayPage::QuoteLineFont() {
  CMainFrame *frame = Frame();
  if (!frame || !frame->Tabs())
    return std::nullopt;
  // Face and size come from the saved rows, not from the quote line itself. Bold and italic are
  // reported as false because SetQuoteLineFont passes on face and size only.
  return DisplayPageFont{.face = ReadSetting(kQuoteTypeFaceRow),
                         .pointSizeTenths = ReadSetting(kQuotePointSizeRow),
                         .bold = false,
                         .italic = false};
}

void FrameDisplayPage::SetQuoteLineFont(const DisplayPageFont &font) {
  CMainFrame *frame = Frame();
  if (frame && frame->Tabs())
    frame->Tabs()->QuoteLine().SetTextFont(font.face, font.pointSizeTenths);
}

std::optional<std::vector<std::string>> FrameDisplayPage::PickToolBars(const std::vector<std::string> &available,
                                                                       const std::vector<std::string> &chosen,
                                                                       plat::WindowId owner) {
  CSelectorDialog selector(m_services, available, chosen, "Available", "Selected");
  // Leaving the dialog without OK gives no value, which differs from OK with nothing selected:
  // that is an empty list and a real choice.
  if (selector.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return selector.GetSelectedItems();
}

void FrameDisplayPage::ShowOrderColours(plat::WindowId owner) {
  // The dialog stores and applies the colours itself on OK; without the main
  // window's blotter it stores nothing.
  FrameOrderColors view(m_parts.frame, m_parts.reporter);
  // The dialog works through view, so view is declared first and outlives it.
  COrderColorDlg dialog(m_services, view);
  dialog.DoModal(owner);
}

} // namespace qel
