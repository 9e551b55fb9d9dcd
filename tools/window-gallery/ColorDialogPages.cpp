/*
 * Opens each colour dialog with enough state to show its default colours. Dialogs that take plain
 * colours get a marker value in place of a chosen colour, while those that edit a colour pair or
 * repaint a blotter get a static object that outlives the dialog.
 */
#include "tools/window-gallery/ColorDialogPages.h"

#include "app/ui/windows/ColorDialogs.h"

namespace qel::gallery {

namespace {

// The top byte is set, which a plain three-byte colour such as 0x00E1FFFF leaves at zero, so the
// marker cannot be mistaken for a colour someone picked, black included.
constexpr plat::ColorRef kColorPagesDefaultMarker = 0xFF000000u;

// The blotter the order colours would repaint: none in the gallery.
class StandInOrderColorsView final : public OrderColorsView {
public:
  // Reports that there is no blotter, in keeping with the setters below, which drop what they are
  // given.
  bool HasBlotterView() override { return false; }
  void SetOrderColor(int, plat::ColorRef) override {}
  void SetBlotterBackground(plat::ColorRef) override {}
  void SetReporterBackground(plat::ColorRef) override {}
};

StandInOrderColorsView &OrderColorsStandIn() {
  static StandInOrderColorsView view;
  return view;
}

// Set to the initial colours on the first call only. The pair is returned by reference, so a
// change written through it is still there at the next opening. The security status pair is
// separate, which keeps the two dialogs from affecting each other.
StationColorPair &UserOrderColorsStandIn() {
  static StationColorPair colors = InitialUserOrderColors();
  return colors;
}

StationColorPair &SecurityStatusColorsStandIn() {
  static StationColorPair colors = InitialSecurityStatusColors();
  return colors;
}

} // namespace

std::vector<Entry> ColorDialogEntries() {
  return {
      {"background-color", CBackgroundColor::kIdd, "CBackgroundColor",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CBackgroundColor(s, 0x00E1FFFF, kColorPagesDefaultMarker);
       }},
      {"quote-watch-color", CQuoteWatchColorDlg::kIdd, "CQuoteWatchColorDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         const plat::ColorRef m = kColorPagesDefaultMarker;
         auto *dlg = new CQuoteWatchColorDlg(s, m, m, m, m, m, 0);
         // Not a constructor argument, so it has to be set before the dialog is returned and
         // shown.
         dlg->m_showSeparator = true;
         return dlg;
       }},
      {"cust-pl-color", CCustPlColor::kIdd, "CCustPlColor",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         const plat::ColorRef m = kColorPagesDefaultMarker;
         return new CCustPlColor(s, m, m, m, m, m);
       }},
      {"spnc-color", CSPNCColorDlg::kIdd, "CSPNCColorDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CSPNCColorDlg(s, UserOrderColorsStandIn()); }},
      {"security-status-color", CSecurityStatusColorDlg::kIdd, "CSecurityStatusColorDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CSecurityStatusColorDlg(s, SecurityStatusColorsStandIn());
       }},
      {"order-colors", COrderColorDlg::kIdd, "COrderColorDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new COrderColorDlg(s, OrderColorsStandIn()); }},
      {"logon-troubleshooting", CLogonErrorColorDlg::kIdd, "CLogonErrorColorDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CLogonErrorColorDlg(s); }},
  };
}

} // namespace qel::gallery
