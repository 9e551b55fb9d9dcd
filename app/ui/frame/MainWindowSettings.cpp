/*
 * Carries changes made on the settings pages to the open main window. The methods that need the
 * window ask Frame() for it on each call, because it can be absent: a change then does nothing,
 * and a question gets a fallback such as the stored setting, false, an empty list or nullopt. The
 * tool bar picker, the order colours dialog, the sound preview and the order entry callback work
 * without a window.
 */
#include "app/ui/frame/MainWindowSettings.h"

#include "app/blotter/windows/BlotterOrderColors.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/ExecutionSounds.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {

// ---- The main window.

bool MainWindowSettings::TabsOnTop() {
  // The live tab bar has the last word; the stored row is read when there is no frame or the frame
  // has no tab bar yet. A stored 0 gives false, another number true.
  CMainFrame *frame = Frame();
  return frame && frame->Tabs() ? frame->Tabs()->OnTop() : ReadSetting(kOpenDoneOnTopRow) != 0;
}

// The frame can exist before a window is attached to it, and Surface() hands out a reference, so
// HasSurface() has to be asked first.
void MainWindowSettings::SetAlwaysOnTop(bool on) {
  if (CMainFrame *frame = Frame(); frame && frame->HasSurface())
    frame->Surface().SetTopMost(on);
}

void MainWindowSettings::SetGridlines(bool on) {
  // The blotter and the notices list are switched together, so the two order lists do not end up
  // looking different.
  if (CMainFrame *frame = Frame()) {
    frame->Blotter().SetGridlines(on);
    frame->NoticesView().SetGridlines(on);
  }
}

void MainWindowSettings::ShowToolBars(bool tabsOnTop) {
  if (CMainFrame *frame = Frame())
    frame->ShowToolBars(tabsOnTop);
}

void MainWindowSettings::ShowStatusBar(bool on) {
  if (CMainFrame *frame = Frame())
    frame->ShowStatusBar(on);
}

void MainWindowSettings::LockToolBars(bool lock) {
  if (CMainFrame *frame = Frame())
    frame->LockToolBars(lock);
}

void MainWindowSettings::SaveToolBars() {
  if (CMainFrame *frame = Frame())
    frame->SaveToolBars();
}

void MainWindowSettings::LoadToolBars() {
  if (CMainFrame *frame = Frame())
    frame->LoadToolBars();
}

void MainWindowSettings::OrderToolBars(const std::vector<int> &bandIds) {
  if (CMainFrame *frame = Frame())
    frame->OrderToolBars(bandIds);
}

void MainWindowSettings::ResetToolBars() {
  if (CMainFrame *frame = Frame())
    frame->ResetToolBars();
}

std::vector<DisplaySkin> MainWindowSettings::Skins() {
  // Gives one entry per style, with the style's themes as pairs of colour scheme and size: a style
  // with three themes becomes one skin with three variants. Without a frame the list is empty.
  std::vector<DisplaySkin> skins;
  if (CMainFrame *frame = Frame())
    for (const StyleInfo &style : frame->Styles()) {
      DisplaySkin skin{.name = style.display_name, .variants = {}};
      for (const ThemeInfo &theme : style.themes)
        skin.variants.emplace_back(theme.color_scheme, theme.size);
      skins.push_back(std::move(skin));
    }
  return skins;
}

void MainWindowSettings::ApplySkin(const std::string &name, const std::string &color, const std::string &font) {
  if (CMainFrame *frame = Frame())
    frame->ApplyTheme(name, color, font);
}

void MainWindowSettings::RemoveSkin() {
  if (CMainFrame *frame = Frame())
    frame->RemoveSkin();
}

void MainWindowSettings::RescanSkins() {
  if (CMainFrame *frame = Frame())
    frame->LoadTheme();
}

// ---- The pickers and fonts.

bool MainWindowSettings::SelectColumns(plat::WindowId) {
  // False covers two cases: there is no window, or the blotter's picker itself answered false. The
  // owner passed in is not used, since the blotter opens the picker.
  CMainFrame *frame = Frame();
  return frame && frame->Blotter().PickColumns();
}

void MainWindowSettings::ResetColumns() {
  if (CMainFrame *frame = Frame())
    frame->Blotter().ResetColumns();
}

void MainWindowSettings::SaveColumnSelection() {
  if (CMainFrame *frame = Frame())
    frame->Blotter().SaveColumnSelection();
}

std::optional<DisplayPageFont> MainWindowSettings::BlotterFont() {
  CMainFrame *frame = Frame();
  if (!frame)
    return std::nullopt;
  // The blotter's font is copied into the page's own type, which has no strike-out, so that
  // attribute is not carried over.
  const ListFont &font = frame->Blotter().GetListFont();
  return DisplayPageFont{
      .face = font.face, .pointSizeTenths = font.pointSizeTenths, .bold = font.bold, .italic = font.italic};
}

void MainWindowSettings::SetBlotterFont(const DisplayPageFont &font) {
  CMainFrame *frame = Frame();
  if (!frame)
    return;
  // The two lists measure fonts differently: the blotter takes tenths of a point, so 90 means 9
  // points, while the notices list needs the same size turned into a height in pixels. Both are
  // set here to keep them in the same face.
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

std::optional<DisplayPageFont> MainWindowSettings::QuoteLineFont() {
  CMainFrame *frame = Frame();
  // The values come from the settings, but they are given out only when a quote line exists to use
  // them; nullopt tells the page that there is none. Bold and italic are reported as false.
  if (!frame || !frame->Tabs())
    return std::nullopt;
  return DisplayPageFont{.face = ReadSetting(kQuoteTypeFaceRow),
                         .pointSizeTenths = ReadSetting(kQuotePointSizeRow),
                         .bold = false,
                         .italic = false};
}

void MainWindowSettings::SetQuoteLineFont(const DisplayPageFont &font) {
  CMainFrame *frame = Frame();
  // The quote line takes just a face and a size; bold and italic in the page's font are ignored.
  if (frame && frame->Tabs())
    frame->Tabs()->QuoteLine().SetTextFont(font.face, font.pointSizeTenths);
}

std::optional<std::vector<std::string>> MainWindowSettings::PickToolBars(const std::vector<std::string> &available,
                                                                         const std::vector<std::string> &chosen,
                                                                         plat::WindowId owner) {
  CSelectorDialog selector(m_services, available, chosen, "Available", "Selected");
  // Nullopt means the dialog was left without OK, which the caller must keep apart from an OK with
  // an empty selection.
  if (selector.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return selector.GetSelectedItems();
}

void MainWindowSettings::ShowOrderColours(plat::WindowId owner) {
  // The dialog stores and applies the colours itself on OK; without the main
  // window's blotter it stores nothing.
  BlotterOrderColors none(nullptr, nullptr);
  // Both the callback and the view it returns can be missing; either way the dialog gets the empty
  // object above. That object is declared before the dialog, so it outlives the reference the
  // dialog is given.
  OrderColorsView *view = m_colours ? m_colours() : nullptr;
  COrderColorDlg dialog(m_services, view ? *view : none);
  dialog.DoModal(owner);
}

// ---- The order bar, the sounds and the blotter for the other pages.

void MainWindowSettings::SetBarBranch(const std::string &branch) {
  if (CMainFrame *frame = Frame())
    frame->OrderBar().SetFieldText(COrderBar::kCustomerBranch, branch);
}

void MainWindowSettings::RouteSwitchesChanged() {
  // Runs the bar's own route handler although the route has not changed, so that the bar reacts to
  // the new switches as it does to a choice of route.
  if (CMainFrame *frame = Frame())
    frame->OrderBar().OnSelChangeRoute();
}

void MainWindowSettings::SetBarSymbol(const std::string &symbol) {
  if (CMainFrame *frame = Frame())
    frame->SetOrderBarSymbol(symbol);
}

void MainWindowSettings::SetBarAccount(const std::string &account) {
  if (CMainFrame *frame = Frame())
    frame->SetOrderBarAccount(account);
}

void MainWindowSettings::SetBarTabByDefault(bool on) {
  if (CMainFrame *frame = Frame())
    frame->OrderBar().SetTabByDefault(on);
}

void MainWindowSettings::ShowBarExtraCustomerField(bool shown) {
  if (CMainFrame *frame = Frame())
    frame->OrderBar().Show(COrderBar::kExtraInfo, shown);
}

void MainWindowSettings::SetBarCompetingMarketMaker(bool on) {
  CMainFrame *frame = Frame();
  if (!frame)
    return;
  // Four things are kept in step: whether the box is shown, its tick, the bar's current value and
  // its default. Setting the controls alone would leave the two members with the old choice.
  COrderBar &bar = frame->OrderBar();
  bar.Show(COrderBar::kCompetingMarketMaker, on);
  bar.SetChecked(COrderBar::kCompetingMarketMaker, on);
  bar.m_nCompetingMarketMaker = on ? 1 : 0;
  bar.m_nCompetingMarketMakerDefault = on ? 1 : 0;
}

void MainWindowSettings::ReloadOrderEntrySettings() {
  // The callback is optional; calling an empty std::function would throw.
  if (m_orderEntryChanged)
    m_orderEntryChanged();
}

void MainWindowSettings::ReloadOrderSounds() {
  if (CMainFrame *frame = Frame())
    frame->LoadOrderSounds();
}

void MainWindowSettings::PlaySound(bool wave, const std::string &sound) {
  if (wave) {
    // With the wave flag the text goes to the wave player; otherwise it is a sound name that is
    // translated into a system beep type. No main window is needed for either.
    ExecutionSounds(m_services.sound()).PlayWave(sound);
    return;
  }
  m_services.sound().MessageBeep(static_cast<uint32_t>(SoundNameToBeepType(sound)));
}

// The frame hands out its blotter by reference, so having a frame is the same as having a blotter.
bool MainWindowSettings::HasBlotter() const { return Frame() != nullptr; }

void MainWindowSettings::RefreshBlotterRows() {
  if (CMainFrame *frame = Frame())
    frame->Blotter().RefreshAllRows();
}

void MainWindowSettings::SetBlotterHeaderButtons(bool on) {
  if (CMainFrame *frame = Frame())
    frame->Blotter().SetHeaderButtons(on);
}

void MainWindowSettings::RefreshBlotterAfterSettings() {
  if (CMainFrame *frame = Frame())
    frame->Blotter().RefreshAfterSettings(false);
}

} // namespace qel
