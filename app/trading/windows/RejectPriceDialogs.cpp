/*
 * Implements four dialogs around rejected orders, missing or changed prices and position
 * adjustments. Each one builds its template once, fills its controls in OnInitDialog or
 * DoDataExchange, and leaves its result in members for the caller. The reject popup differs: it
 * sizes itself to its message, stores the user's ticks in the settings and destroys its own
 * window. The spread dialog shows a price without its sign and lets the Credit and Debit buttons
 * carry it, so opening and OK must treat the sign alike.
 */
#include "app/trading/windows/RejectPriceDialogs.h"

#include <algorithm>

#include "app/orders/transmission/PriceText.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr int kRejectRowGap = 2;

// Cuts blanks at both ends: for " 12 " the first kept position is 1 and the last 2, so two
// characters are copied. Text of blanks alone gives an empty string, which is handled first
// because there is no position to count from.
std::string RejectDlgTrim(const std::string &text) {
  const char *blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

// ---- CRejectWithLocate

const plat::DialogTemplate &CRejectWithLocate::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Reject";
    t.cx = 220;
    t.cy = 110;
    t.controls = {
        Ctl(kIcon, ControlKind::kPicture, "", 8, 8, 20, 20, 0, 0, kIconResource),
        Ctl(kMessage, ControlKind::kStatic, "", 34, 8, 178, 24),
        Ctl(kSubText, ControlKind::kStatic, "", 34, 36, 178, 10),
        Ctl(kNoLocate, ControlKind::kCheck, "Do not offer to locate stock on rejects again.", 34, 52, 178, 10),
        Ctl(kNoPopups, ControlKind::kCheck, "Do not show reject popups again.", 34, 66, 178, 10),
        Ctl(kLocate, ControlKind::kButton, "Locate Stock", 56, 86, 50, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Close", 114, 86, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

CRejectWithLocate::CRejectWithLocate(plat::WindowServices &services, RejectLocateView &view, std::string message,
                                     std::string title, std::string subText)
    : CDialogModel(services, Template()), m_strMessage(std::move(message)), m_strTitle(std::move(title)),
      m_strSubText(std::move(subText)), m_view(view) {
  // The box against locating has no handler; its state is read when the dialog closes.
  OnCommand(kNoPopups, [this] { OnNoPopups(); });
  OnCommand(kLocate, [this] { OnLocateStock(); });
}

bool CRejectWithLocate::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // An empty title keeps the template's "Reject".
  if (!m_strTitle.empty())
    s.SetTitle(m_strTitle);
  // The fonts come before Layout, which measures the message in the control's font. Set later, the
  // measured size would not match the drawn text.
  s.SetFont(kMessage, plat::FontSpec{.face = Template().font_face, .height = 14});
  s.SetFont(kSubText, plat::FontSpec{.face = Template().font_face, .height = 14, .bold = true});
  Layout();
  return true;
}

// Fits the window to the message, which is wrapped at the label's template width. The rectangles
// are all read first, since the later steps move the same controls, and the rows are then stacked
// downwards from the label's old top.
void CRejectWithLocate::Layout() {
  plat::ControlSurface &s = Surface();
  const plat::Rect label = s.GetControlRect(kMessage);
  const plat::Size text = s.MeasureText(kMessage, m_strMessage, label.Width());
  s.SetText(kMessage, m_strMessage);
  if (!m_strSubText.empty())
    s.SetText(kSubText, m_strSubText);
  const plat::Rect sub = s.GetControlRect(kSubText);
  const plat::Rect noLocate = s.GetControlRect(kNoLocate);
  const plat::Rect noPopups = s.GetControlRect(kNoPopups);
  const plat::Rect locate = s.GetControlRect(kLocate);
  const plat::Rect close = s.GetControlRect(plat::kIdCancel);
  const int icon = plat::GetSystemMetrics(plat::kSmCxIcon);
  // The wider of the message and the locate box decides, with room for the icon, the borders and
  // the label's left margin on both sides. With a box of 260, a border of 1, an icon of 32 and a
  // margin of 50 this gives 260 + 2 + 32 + 100 = 394.
  const int width =
      std::max(text.cx, noLocate.Width()) + 2 * plat::GetSystemMetrics(plat::kSmCxBorder) + icon + 2 * label.left;
  const int middle = width / 2;
  int top = label.top;
  // Centres one control and moves top below it, so the order of the calls is the order on the
  // screen. The right edge is the left edge plus w, which keeps an odd width whole: 101 around 197
  // runs from 147 to 248.
  const auto place = [&](int id, int w, int h) {
    s.MoveControl(id, {middle - w / 2, top, middle - w / 2 + w, top + h});
    top += h + kRejectRowGap;
  };
  // Placed directly and not through place, so top stays put and the icon shares the message's row.
  s.MoveControl(kIcon, {label.left - icon, top, label.left, top + icon});
  place(kMessage, text.cx, text.cy);
  // At least as wide as the message, but its height stays that of the template, so the text has
  // one row.
  place(kSubText, std::max(sub.Width(), text.cx), sub.Height());
  place(kNoLocate, noLocate.Width(), noLocate.Height());
  place(kNoPopups, noPopups.Width(), noPopups.Height());
  // The two buttons are centred as one block: 75 + 2 + 75 = 152 starts 76 left of the middle.
  const int buttons = locate.Width() + kRejectRowGap + close.Width();
  const int left = middle - buttons / 2;
  s.MoveControl(kLocate, {left, top, left + locate.Width(), top + locate.Height()});
  s.MoveControl(plat::kIdCancel, {left + locate.Width() + kRejectRowGap, top,
                                  left + locate.Width() + kRejectRowGap + close.Width(), top + close.Height()});
  top += std::max(locate.Height(), close.Height());
  // The window is sized by its outer frame, so two caption heights are added for the title bar and
  // the space below the buttons.
  const int height = top + 2 * plat::GetSystemMetrics(plat::kSmCyCaption);
  plat::WindowPlacement placement;
  s.GetPlacement(placement);
  const plat::Rect frame = placement.normal;
  // The upper left corner stays where it was; the window grows or shrinks to the right and
  // downwards.
  s.MoveWindow({frame.left, frame.top, frame.left + width, frame.top + height});
}

void CRejectWithLocate::OnNoPopups() {
  plat::ControlSurface &s = Surface();
  // The locate box keeps its check while disabled: Close still writes it.
  s.Enable(kNoLocate, s.GetCheck(kNoPopups) != plat::kBstChecked);
}

// Each checked box is reported to the view and also written to the settings as 0. An unchecked box
// writes nothing, so this dialog can turn the offers off but not on. The window is destroyed last
// because the checks are read from its controls.
void CRejectWithLocate::OnCloseButton() {
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(kNoLocate) == plat::kBstChecked) {
    m_view.ClearOfferLocate();
    dov::WriteIniInt("Input", "ShowLocateOnReject", 0);
  }
  if (s.GetCheck(kNoPopups) == plat::kBstChecked) {
    m_view.ClearRejectPopups();
    dov::WriteIniInt("Input", "ShowRejPopUp", 0);
  }
  DestroyWindow();
}

void CRejectWithLocate::OnLocateStock() {
  // A failure is logged and the popup closes all the same. Closing goes through OnCloseButton, so
  // boxes checked before this click are stored too.
  if (!m_view.ShowStockLocate(m_strSymbol, m_strAccount, m_nQuantity))
    BugOutLog(3, "RejectWithLocate", __LINE__, "CRejectWithLocate::OnLocateStock() no stock locate manager");
  OnCloseButton();
}

void CRejectWithLocate::OnDestroy() {
  if (m_onDestroyed) {
    // The callback is moved out and the member cleared before the call. It therefore runs once at
    // most, and it may delete this dialog, since no member is touched afterwards.
    auto done = std::move(m_onDestroyed);
    m_onDestroyed = nullptr;
    done();
  }
}

// ---- CMissingPrice

const plat::DialogTemplate &CMissingPrice::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Dialog";
    t.cx = 186;
    t.cy = 82;
    t.controls = {
        Ctl(kText, ControlKind::kStatic, "", 8, 8, 170, 36),
        Ctl(kPrice, ControlKind::kEdit, "", 8, 48, 80, 12, plat::kCsBorder | plat::kCsAutoScroll),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 128, 62, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

CMissingPrice::CMissingPrice(plat::WindowServices &services) : CDialogModel(services, Template()) {}

// Serves both directions: the caller's text and price go to the controls on opening, and the typed
// price comes back on OK. The price is returned as typed, without a check here.
void CMissingPrice::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kText, m_strText);
  plat::DDX_Text(dx, kPrice, m_strPrice);
}

// ---- CChangeSpreadPrice

const plat::DialogTemplate &CChangeSpreadPrice::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Spread Price";
    t.cx = 176;
    t.cy = 150;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "", 6, 4, 164, 54),
        Ctl(-1, ControlKind::kStatic, "Spread ID : ", 12, 14, 56, 8),
        Ctl(kSpreadId, ControlKind::kEdit, "", 70, 12, 94, 12, plat::kCsReadOnly | plat::kCsBorder),
        Ctl(-1, ControlKind::kStatic, "Und. Symbol :", 12, 28, 56, 8),
        Ctl(kUnderlying, ControlKind::kEdit, "", 70, 26, 94, 12, plat::kCsReadOnly | plat::kCsBorder),
        Ctl(-1, ControlKind::kStatic, "Order Price :", 12, 42, 56, 8),
        Ctl(kOrderPrice, ControlKind::kEdit, "", 70, 40, 94, 12, plat::kCsReadOnly | plat::kCsBorder),
        Ctl(-1, ControlKind::kGroup, "Change Price To", 6, 62, 164, 62),
        Ctl(kPrice, ControlKind::kEdit, "", 14, 76, 70, 16, plat::kCsBorder | plat::kCsRight | plat::kCsUpper),
        plat::UpDownCtl(kPriceSpin, kPrice, 84, 76, 10, 16),
        Ctl(kMarket, ControlKind::kButton, "Market", 104, 76, 56, 14),
        Ctl(kCredit, ControlKind::kRadio, "Credit", 14, 102, 44, 10, plat::kCsGroup),
        Ctl(kDebit, ControlKind::kRadio, "Debit", 64, 102, 44, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 30, 130, 50, 14, plat::kCsDefault | plat::kCsGroup),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 96, 130, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// m_strPrice is taken from m_pSpread because the parameter has already been moved from. This
// relies on m_pSpread being declared before m_strPrice in the class.
CChangeSpreadPrice::CChangeSpreadPrice(plat::WindowServices &services, SpreadPriceFacts spread)
    : CDialogModel(services, Template()), m_pSpread(std::move(spread)), m_strPrice(m_pSpread.priceText),
      m_price(services), m_spin(services) {
  // Fills in the text without closing. OnOK reads the edit again, so a price typed afterwards
  // replaces the market choice.
  OnCommand(kMarket, [this] {
    m_strPrice = "MKT";
    Surface().SetText(kPrice, "MKT");
  });
}

bool CChangeSpreadPrice::OnInitDialog() {
  m_price.Attach(*this, kPrice);
  m_spin.Attach(*this, kPriceSpin);
  m_price.m_dStep = 0.01;
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetFont(kPrice, plat::FontSpec{.face = "MS Sans Serif", .height = 14});
  // A spread's price text is the router's: "MKT" or what does not read as a
  // number counts as no price.
  const dov::NumberOr<double> read = dov::ReadPrice(m_pSpread.priceText, "spread price", dov::ReadMode::kPrefix);
  const double price = read.ok() ? *read : 0;
  // A negative price is a debit: -1.25 is shown as its amount with Debit chosen, and OnOK puts the
  // minus back. Without a usable price, the order's text is shown as it came, the edit is empty
  // and neither button is chosen here.
  if (price != 0) {
    const std::string shown = dov::FormatPriceText(price < 0 ? -price : price);
    s.SetText(kPrice, shown);
    s.SetText(kOrderPrice, shown + (price < 0 ? " Debit" : " Credit"));
    s.SetCheck(price < 0 ? kDebit : kCredit, plat::kBstChecked);
  } else {
    s.SetText(kOrderPrice, m_pSpread.priceText);
    s.SetText(kPrice, "");
  }
  s.SetText(kSpreadId, m_pSpread.key);
  s.SetText(kUnderlying, m_pSpread.symbol);
  return true;
}

void CChangeSpreadPrice::OnOK() {
  plat::ControlSurface &s = Surface();
  // Trimmed first, so blanks around "MKT" do not matter. The comparison needs capitals, which the
  // edit's style provides.
  const std::string typed = RejectDlgTrim(s.GetText(kPrice));
  if (typed == "MKT") {
    m_strPrice = "MKT";
    EndDialog(plat::kIdOk);
    return;
  }
  // A spread takes "MKT" or a price above 0; the debit or credit buttons
  // give the sign.
  const std::string normal = NormalizePriceText(typed, false, false);
  // When normalizing gives nothing, the typed text is read instead to get an error for the log;
  // the empty result is refused below in either case.
  const dov::NumberOr<double> value = normal.empty() ? dov::ReadNonNegativePrice(typed, "spread price")
                                                     : dov::ReadNonNegativePrice(normal, "spread price");
  // The value is looked at after ok() has held. A typed 0 reads as a number, so it brings the box
  // but no log line.
  if (normal.empty() || !value.ok() || !(*value > 0)) {
    if (!value.ok())
      BugOutLog(3, "ChangeSpreadPrice", __LINE__, "CChangeSpreadPrice::OnOK() %s", value.error().Describe().c_str());
    MessageBox("Invalid Price.", "QEL", plat::kMbOk);
    s.SetFocus(kPrice);
    return;
  }
  // Debit turns "1.25" into "-1.25"; with Credit or neither button the price stays positive. A
  // refused entry returns earlier and leaves m_strPrice unchanged.
  m_strPrice = s.GetCheck(kDebit) == plat::kBstChecked ? "-" + normal : normal;
  EndDialog(plat::kIdOk);
}

// ---- CPandLAdjust

const plat::DialogTemplate &CPandLAdjust::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Profit/Loss Adjustment";
    t.cx = 232;
    t.cy = 136;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " Adjust the Customer's Position ", 6, 4, 220, 104),
        Ctl(kStock, ControlKind::kRadio, "Stock", 14, 16, 40, 10, plat::kCsGroup),
        Ctl(kOption, ControlKind::kRadio, "Option", 60, 16, 40, 10),
        Ctl(-1, ControlKind::kStatic, "Symbol :", 14, 34, 80, 8, plat::kCsRight | plat::kCsGroup),
        Ctl(kSymbol, ControlKind::kEdit, "", 98, 32, 100, 12, edit | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Account :", 14, 50, 80, 8, plat::kCsRight),
        Ctl(kAccount, ControlKind::kEdit, "", 98, 48, 100, 12, edit | plat::kCsUpper, 20),
        Ctl(-1, ControlKind::kStatic, "Change Position :", 14, 66, 80, 8, plat::kCsRight),
        Ctl(kPositionChange, ControlKind::kEdit, "", 98, 64, 50, 12, edit | plat::kCsRight),
        Ctl(-1, ControlKind::kStatic, "(Negative = Sell)", 152, 66, 70, 8),
        Ctl(kPriceLabel, ControlKind::kStatic, "Average Price / Share :", 10, 82, 84, 8, plat::kCsRight),
        Ctl(kAveragePrice, ControlKind::kEdit, "", 98, 80, 50, 12, edit | plat::kCsRight),
        Ctl(-1, ControlKind::kStatic, "(in decimals)", 152, 82, 70, 8),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 50, 116, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 130, 116, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CPandLAdjust::CPandLAdjust(plat::WindowServices &services, std::string defaultCustomer,
                           std::function<std::optional<std::string>()> askOptionSymbol)
    : CDialogModel(services, Template()), m_defaultCustomer(std::move(defaultCustomer)),
      m_askOptionSymbol(std::move(askOptionSymbol)) {
  OnCommand(kStock, [this] { OnStock(); });
  OnCommand(kOption, [this] { OnOption(); });
}

bool CPandLAdjust::OnInitDialog() {
  // The default customer replaces even a given account when the symbol or the position change is
  // empty; an entry with all three filled keeps its own. This comes before the base call, which
  // copies the members to the controls.
  if (!m_defaultCustomer.empty() && (m_strAccount.empty() || m_strSymbol.empty() || m_strPositionChange.empty()))
    m_strAccount = m_defaultCustomer;
  CDialogModel::OnInitDialog();
  // An option's symbol holds its words with blanks: " CALL " or " PUT "
  // after the underlying.
  const size_t call = m_strSymbol.find(" CALL ", 1);
  // Searching from position 1 requires at least one character before the word: "IBM PUT 50" is an
  // option, while a text that begins with " PUT " is not.
  const size_t put = m_strSymbol.find(" PUT ", 1);
  const bool option = call != std::string::npos || put != std::string::npos;
  Surface().SetCheck(option ? kOption : kStock, plat::kBstChecked);
  return true;
}

void CPandLAdjust::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kAccount, m_strAccount);
  // The length check applies to the field exchanged just before it, so it must stay directly
  // behind the account's line. Its 20 matches the limit in the template.
  plat::DDV_MaxChars(dx, kAccount, 20);
  plat::DDX_Text(dx, kSymbol, m_strSymbol);
  plat::DDX_Text(dx, kAveragePrice, m_strAveragePrice);
  plat::DDX_Text(dx, kPositionChange, m_strPositionChange);
}

// Empties the symbol so that an option's text does not stay behind under the stock choice.
void CPandLAdjust::OnStock() {
  plat::ControlSurface &s = Surface();
  s.SetText(kPriceLabel, "Average Price/Share :");
  s.SetText(kSymbol, "");
}

void CPandLAdjust::OnOption() {
  plat::ControlSurface &s = Surface();
  s.SetText(kPriceLabel, "Average Price/Contract :");
  // The asking function may be empty, which counts like an answer without a symbol: the field is
  // cleared and the choice stays on Option.
  std::optional<std::string> built = m_askOptionSymbol ? m_askOptionSymbol() : std::nullopt;
  if (!built) {
    s.SetText(kSymbol, "");
    return;
  }
  // The built symbol joins its words with underscores. "IBM_CALL_50" becomes "IBM CALL 50", the
  // form that OnInitDialog recognizes as an option when the dialog is opened with it again.
  std::replace(built->begin(), built->end(), '_', ' ');
  s.SetText(kSymbol, *built);
}

} // namespace qel
