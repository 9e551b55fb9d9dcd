/*
 * Runs the colour-picking dialogs from tables of rows in which position is the key: row i has
 * picker kFirstPicker + i, given colour i and GetColor(i). ColorChoiceDialog owns the pickers, and
 * the derived dialogs supply rows, a template and, where something must be kept, an OnOK. Dialogs
 * coloured by their caller are simply read after DoModal, while the pair and order dialogs write
 * the settings in OnOK and update a shared pair or a view. The logon legend has no pickers and
 * draws fixed swatches. RegisterColorDialogs wraps four of the dialogs as window kinds, turning a
 * record into constructor arguments and the finished dialog into an answer.
 */
#include "app/ui/windows/ColorDialogs.h"

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/windows/ColorSettings.h"
#include "app/ui/context/ColorChoiceRequests.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kUserOrderSection = "PointNClick";

} // namespace

// The pickers are made here and not in OnInitDialog, so that GetColor answers before the dialog is
// shown.
ColorChoiceDialog::ColorChoiceDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl,
                                     std::vector<ColorPickerRow> rows, std::vector<plat::ColorRef> given)
    : CDialogModel(services, tmpl), m_rows(std::move(rows)), m_given(std::move(given)) {
  // After this the given colours and the rows have the same length, which the loops here and in
  // OnInitDialog rely on when they index both with i. Missing colours become the marker and so
  // open on the row's default; surplus ones are dropped.
  m_given.resize(m_rows.size(), plat::kColorDefaultMarker);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    m_pickers.push_back(std::make_unique<plat::CColorPickerButton>());
    m_pickers.back()->SetDefaultColor(m_rows[i].defaultColor);
    m_pickers.back()->SetColor(m_given[i]);
  }
}

plat::ColorRef ColorChoiceDialog::GetColor(size_t row) const { return m_pickers.at(row)->GetColor(); }

// Repeats the constructor's default and colour for each picker, because SetRowDefault may have
// changed a row since then. A picker given the marker thus moves to the new default, while one
// given a real colour keeps it.
bool ColorChoiceDialog::OnInitDialog() {
  CDialogModel::OnInitDialog();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    plat::CColorPickerButton &picker = *m_pickers[i];
    picker.SetDefaultColor(m_rows[i].defaultColor);
    // The template must hold a control for each row's id, 1001 for row 0, 1002 for row 1 and so
    // on, or there is nothing for the picker to attach to.
    picker.Attach(*this, kFirstPicker + static_cast<int>(i));
    picker.SetColor(m_given[i]);
  }
  return true;
}

// Changes the pickers alone: the given colours, the settings and any view stay as they are until
// OK, so Cancel after a reset discards it.
void ColorChoiceDialog::ResetPickers() {
  for (size_t i = 0; i < m_rows.size(); ++i)
    m_pickers[i]->SetColor(m_rows[i].defaultColor);
}

// ---- Given colours.

CBackgroundColor::CBackgroundColor(plat::WindowServices &services, plat::ColorRef defaultColor, plat::ColorRef current)
    : ColorChoiceDialog(services, Template(), {{"", defaultColor}}, {current}) {}

CQuoteWatchColorDlg::CQuoteWatchColorDlg(plat::WindowServices &services, plat::ColorRef background, plat::ColorRef up,
                                         plat::ColorRef down, plat::ColorRef unchanged, plat::ColorRef separator,
                                         int basis)
    : ColorChoiceDialog(services, Template(),
                        {{"Background :", 0x00E1FFFF},
                         {"Up :", 0x00FF0000},
                         {"Down :", 0x000000FF},
                         {"Unchanged :", 0x00000000},
                         {"Separator:", 0x00808080}},
                        {background, up, down, unchanged, separator}),
      m_basis(basis) {}

bool CQuoteWatchColorDlg::OnInitDialog() {
  // The defaults as the caller left them.
  SetRowDefault(0, m_backgroundDefault);
  // The row defaults have to be set before the base OnInitDialog runs, since that is where they
  // are copied into the pickers.
  SetRowDefault(1, m_upDefault);
  SetRowDefault(2, m_downDefault);
  SetRowDefault(3, m_unchangedDefault);
  SetRowDefault(kSeparatorRow, m_separatorDefault);
  ColorChoiceDialog::OnInitDialog();
  // A hidden separator keeps its picker, attached and holding the given colour, so GetSeparator
  // returns what the caller passed in. The label shares the row's offset and is shown or hidden
  // with it.
  Surface().Show(kFirstPicker + kSeparatorRow, m_showSeparator);
  Surface().Show(kFirstLabel + kSeparatorRow, m_showSeparator);
  // The list positions are the basis values themselves, 0 for net change and 1 for tick, so the
  // order of the two AddString calls matters.
  Surface().ResetContent(kBasis);
  Surface().AddString(kBasis, "Net Change");
  Surface().AddString(kBasis, "Tick");
  // A given basis of 7, for example, is neither 0 nor 1 and selects m_defaultBasis; a given 1
  // selects "Tick".
  Surface().SetCurSel(kBasis, m_basis == 0 || m_basis == 1 ? m_basis : m_defaultBasis);
  return true;
}

// The selection is copied into m_basis before the base class ends the dialog, so GetBasis needs no
// control afterwards. A negative selection means that nothing is selected and falls back to the
// default basis.
void CQuoteWatchColorDlg::OnOK() {
  m_basis = Surface().GetCurSel(kBasis);
  if (m_basis < 0)
    m_basis = m_defaultBasis;
  CDialogModel::OnOK();
}

// The order of the rows is a contract with RegisterColorDialogs, which reads the colours back by
// number: 0 background, 1 long, 2 short, 3 flat, 4 customer.
CCustPlColor::CCustPlColor(plat::WindowServices &services, plat::ColorRef background, plat::ColorRef longPos,
                           plat::ColorRef shortPos, plat::ColorRef flat, plat::ColorRef customer)
    : ColorChoiceDialog(services, Template(),
                        {{"Background :", 0x00E1FFFF},
                         {"Long Pos :", 0x00FF0000},
                         {"Short Pos :", 0x000000FF},
                         {"Flat Pos :", 0x00000000},
                         {"Customer :", 0x0000FF00}},
                        {background, longPos, shortPos, flat, customer}) {}

// ---- The program's colour pairs.

StationColorPair InitialUserOrderColors() { return {.back = 0x00FFFFFF, .text = 0x008E008E, .loaded = false}; }

// Reads the settings on each call without looking at `loaded`, so a second call replaces colours
// held in the pair. A missing setting gives the default, the same value that
// InitialUserOrderColors starts with; the two places must agree, as must the dialog's row
// defaults.
void LoadSPNCOrderColors(StationColorPair &colors) {
  colors.back = ReadColorSetting(kUserOrderSection, "UserOrderBackColor", 0x00FFFFFF);
  colors.text = ReadColorSetting(kUserOrderSection, "UserOrderTextColor", 0x008E008E);
  colors.loaded = true;
}

StationColorPair InitialSecurityStatusColors() { return {.back = 0x00FFFFFF, .text = 0x00000000, .loaded = false}; }

void LoadSecurityStatusColors(StationColorPair &colors) {
  colors.back = ReadColorSetting(CSecurityStatusColorDlg::kSection, "BackColor", 0x00FFFFFF);
  colors.text = ReadColorSetting(CSecurityStatusColorDlg::kSection, "TextColor", 0x00000000);
  colors.loaded = true;
}

// Keeps a reference to the pair, which must outlive the dialog. The pickers start from the pair's
// present colours, so LoadSPNCOrderColors has to run first if the stored ones are to be shown.
CSPNCColorDlg::CSPNCColorDlg(plat::WindowServices &services, StationColorPair &colors)
    : ColorChoiceDialog(services, Template(),
                        {{"User Order Background :", 0x00FFFFFF}, {"User Order Text :", 0x008E008E}},
                        {colors.back, colors.text}),
      m_colors(colors) {}

// The shared pair changes first and the settings are then written from it, so the two hold the
// same colours. Cancel does not come through here and leaves both alone.
void CSPNCColorDlg::OnOK() {
  m_colors.back = GetColor(0);
  m_colors.text = GetColor(1);
  WriteColorSetting(kUserOrderSection, "UserOrderBackColor", m_colors.back, true);
  WriteColorSetting(kUserOrderSection, "UserOrderTextColor", m_colors.text, true);
  EndDialog(plat::kIdOk);
}

CSecurityStatusColorDlg::CSecurityStatusColorDlg(plat::WindowServices &services, StationColorPair &colors)
    : ColorChoiceDialog(services, Template(), {{"Background :", 0x00FFFFFF}, {"Text :", 0x00000000}},
                        {colors.back, colors.text}),
      m_colors(colors) {}

// Works like the OnOK of CSPNCColorDlg, with row 0 as background and row 1 as text, but under this
// dialog's own section.
void CSecurityStatusColorDlg::OnOK() {
  m_colors.back = GetColor(0);
  m_colors.text = GetColor(1);
  WriteColorSetting(kSection, "BackColor", m_colors.back, true);
  WriteColorSetting(kSection, "TextColor", m_colors.text, true);
  EndDialog(plat::kIdOk);
}

// ---- Order colours.

const std::vector<COrderColorDlg::Row> &COrderColorDlg::Rows() {
  // A row's index is used as picker offset, as the number given to SetOrderColor and as the place
  // in the template, so rows cannot be reordered on their own. Rows 0 to 15 are order colours, 16
  // is the blotter background and 17 the reporter background. Changing a key's spelling would cut
  // users off from the colour stored under it. The last two rows have no label because the
  // template gives them captioned groups instead.
  static const std::vector<Row> rows = {
      {"Open Buy Order :", "ColorOpenOrder", 0x00FF0000},
      {"Open Sell Order :", "ColorOpenSellOrder", 0x000000FF},
      {"Open Spray :", "ColorOpenSpray", 0x00808040},
      {"Open Manual Order :", "ColorManualOrder", 0x008E008E},
      {"Conditional Order :", "ColorConditionalOrder", 0x00008CFF},
      {"Open Ping :", "ColorOpenPing", 0x0000D7FF},
      {"Done Order :", "ColorDoneOrder", 0x00000000},
      {"Cancelled Order :", "ColorCxlOrder", 0x00808080},
      {"Allocated Order :", "ColorAllocatedOrder", 0x0000FF00},
      {"Ticketed Order :", "ColorTicketedOrder", 0x00B2B2B2},
      {"Order List Order :", "ColorOrderListOrder", 0x00006400},
      {"Unacked Mast Ord :", "ColorUnAckedOrder", 0x008B0000},
      {"Basket Order :", "ColorBasketOrder", 0x0000008B},
      {"List Order :", "ColorLiztOrder", 0x00006400},
      {"Pairs Order :", "ColorPairsOrder", 0x00008B8B},
      {"Open Cross Order :", "ColorOpenCrossOrder", 0x00FF00FF},
      {"", "ColorBackground", plat::kColorBtnFace},
      {"", "ColorReporterBackground", plat::kColorBtnFace},
  };
  return rows;
}

namespace {

std::vector<ColorPickerRow> OrderColorPickerRows() {
  std::vector<ColorPickerRow> rows;
  for (const COrderColorDlg::Row &row : COrderColorDlg::Rows())
    rows.push_back({row.label, row.defaultColor});
  return rows;
}

// Reads in the order of Rows(), so that element i belongs to element i of OrderColorPickerRows. It
// runs for each new dialog, which therefore opens on the settings as they are at that moment. A
// stored "65280" for "ColorDoneOrder" opens row 6 on 0x0000FF00 instead of its default black.
std::vector<plat::ColorRef> StoredOrderColors() {
  std::vector<plat::ColorRef> colors;
  for (const COrderColorDlg::Row &row : COrderColorDlg::Rows())
    colors.push_back(ReadColorSetting(COrderColorDlg::kSection, row.key, row.defaultColor));
  return colors;
}

} // namespace

COrderColorDlg::COrderColorDlg(plat::WindowServices &services, OrderColorsView &view)
    : ColorChoiceDialog(services, Template(), OrderColorPickerRows(), StoredOrderColors()), m_view(view) {
  OnCommand(kReset, [this] { OnReset(); });
}

// Only Yes resets; No and Cancel both leave the picks made so far in place.
void COrderColorDlg::OnReset() {
  if (MessageBox(kResetQuestion, kProgramTitle, plat::kMbYesNoCancel | plat::kMbIconQuestion) == plat::kIdYes)
    ResetPickers();
}

// Without a blotter view it returns before EndDialog, so the dialog stays open with its picks and
// the user can still cancel.
void COrderColorDlg::OnOK() {
  if (!m_view.HasBlotterView())
    return;
  const std::vector<Row> &rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const plat::ColorRef color = GetColor(i);
    WriteColorSetting(kSection, rows[i].key, color, false);
    // Row 0 goes to SetOrderColor(0) and row 15 to SetOrderColor(15); row 16 is the blotter
    // background, and the last branch is left with row 17 alone. A row added to the table would
    // also land in that last branch unless these tests change with it.
    if (i < kTextRows)
      m_view.SetOrderColor(static_cast<int>(i), color);
    else if (i == kBackgroundRow)
      m_view.SetBlotterBackground(color);
    else
      m_view.SetReporterBackground(color);
  }
  EndDialog(plat::kIdOk);
}

// ---- The logon legend.

const std::vector<CLogonErrorColorDlg::Outcome> &CLogonErrorColorDlg::Outcomes() {
  // The position of an outcome fixes both its line in the template and its swatch id, kFirstSwatch
  // + i. An outcome with `button` set is laid out as a button with the id kUpgrade, which is the
  // command the constructor handles, so just one row may have it.
  static const std::vector<Outcome> outcomes = {
      {"Successful logon:", plat::Rgb(255, 255, 255), false},
      {"Password Error: (check CAPS, logon id, system date/time)", plat::Rgb(255, 255, 128), false},
      {"Connection Error :", plat::Rgb(255, 0, 0), false},
      {"Duplicate Logon - Call Dov Help Desk for Assistance", plat::Rgb(178, 216, 230), false},
      {"Minimum Version -  Upgrade Now", plat::Rgb(255, 192, 203), true},
      {"Valid Logon (no data received) :", plat::Rgb(128, 128, 128), false},
  };
  return outcomes;
}

CLogonErrorColorDlg::CLogonErrorColorDlg(plat::WindowServices &services) : CDialogModel(services, Template()) {
  OnCommand(kUpgrade, [this] { OpenCustomerWebPage(Services(), GetSafeHwnd()); });
}

// The swatches are drawn here because their place depends on the size of the controls, which is
// known once the surface exists.
bool CLogonErrorColorDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const std::vector<Outcome> &outcomes = Outcomes();
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const int id = kFirstSwatch + static_cast<int>(i);
    const plat::Rect rect = Surface().GetControlRect(id);
    // A solid 48 by 48 swatch in the middle of its frame.
    plat::DrawList list;
    plat::DrawItem swatch;
    swatch.key = 1;
    // Positions count from the control's own corner, so rect's left and top play no part. A frame
    // 68 wide and 64 high gives left 10 and top 8.
    const int left = (rect.Width() - 48) / 2, top = (rect.Height() - 48) / 2;
    swatch.rect = {left, top, left + 48, top + 48};
    swatch.fill = outcomes[i].color;
    list.items.push_back(swatch);
    Surface().SetDrawList(id, list);
  }
  return true;
}

// The handlers fill the output from the dialog whatever code DoModal returned, so a caller has to
// check the code before it uses the colours.
void RegisterColorDialogs(WindowKinds &kinds) {
  kinds.Add(kBackgroundColorKind, {.open = [](WindowContext &context, const BackgroundColorChoice &choice) {
              const BackgroundColorChoice *given = &choice;
              CBackgroundColor dlg(context.services, given->defaultColor, given->color);
              const int code = dlg.DoModal(context.owner);
              // Starts from a copy so that the default colour goes back to the caller unchanged
              // beside the chosen one.
              BackgroundColorChoice chosen = *given;
              chosen.color = dlg.GetBackgroundColor();
              return WindowAnswer<BackgroundColorChoice>{.opened = true, .code = code, .output = chosen};
            }});
  kinds.Add(kQuoteWatchColorKind, {.open = [](WindowContext &context, const QuoteWatchColorChoice &choice) {
              const QuoteWatchColorChoice *given = &choice;
              CQuoteWatchColorDlg dlg(context.services, given->background, given->up, given->down, given->unchanged,
                                      given->separator, given->basis);
              // Must be set before DoModal, since OnInitDialog reads it to show or hide the
              // separator row. The record's other display choice, the basis, goes in through the
              // constructor.
              dlg.m_showSeparator = given->showSeparator;
              const int code = dlg.DoModal(context.owner);
              QuoteWatchColorChoice chosen{.background = dlg.GetBackground(),
                                           .up = dlg.GetUp(),
                                           .down = dlg.GetDown(),
                                           .unchanged = dlg.GetUnchanged(),
                                           .separator = dlg.GetSeparator(),
                                           .basis = dlg.GetBasis(),
                                           .showSeparator = given->showSeparator};
              return WindowAnswer<QuoteWatchColorChoice>{.opened = true, .code = code, .output = chosen};
            }});
  kinds.Add(kCustPlColorKind, {.open = [](WindowContext &context, const CustPlColorChoice &choice) {
              const CustPlColorChoice *given = &choice;
              CCustPlColor dlg(context.services, given->background, given->longPos, given->shortPos, given->flat,
                               given->customer);
              const int code = dlg.DoModal(context.owner);
              CustPlColorChoice chosen{.background = dlg.GetColor(0),
                                       .longPos = dlg.GetColor(1),
                                       .shortPos = dlg.GetColor(2),
                                       .flat = dlg.GetColor(3),
                                       .customer = dlg.GetColor(4)};
              return WindowAnswer<CustPlColorChoice>{.opened = true, .code = code, .output = chosen};
            }});
  // The legend takes no input and chooses nothing, so the answer carries only the dialog's code.
  kinds.Add(kLogonTroubleshootingKind, {.open = [](WindowContext &context, const NoWindowRecord &) {
              CLogonErrorColorDlg dlg(context.services);
              return WindowAnswer<>{.opened = true, .code = dlg.DoModal(context.owner)};
            }});
}

} // namespace qel
