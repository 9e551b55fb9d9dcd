/*
 * Asks the user to confirm an order before it is sent, and holds two smaller questions: a symbol's
 * primary exchange and a booth routing code. The confirmation turns the request into texts once,
 * in its constructor; its window's sentence, title and colours, and the message box
 * CTransmitOrderEx can show instead, are built from those texts, with the security looked up
 * through the view when the question opens. The two smaller dialogs leave their answers in members
 * set by the time EndDialog is called, to be read after DoModal returns kIdOk.
 */
#include "app/trading/windows/TransmitOrder.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "app/foundation/Validators.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The confirmation's own numbers (quantity and price texts it wrote): a text
// that holds no number counts as 0.
double OwnNumber(std::string text, const char *what) {
  // Commas, minus signs and parentheses are removed before reading, so the result is a magnitude:
  // "(1,200)" becomes "1200" and reads as 1200.
  std::erase(text, ',');
  std::erase(text, '-');
  std::erase(text, '(');
  std::erase(text, ')');
  if (text.empty())
    return 0;
  // A text the reader refuses is logged and counts as 0; an empty one has already returned 0
  // without a log line.
  const dov::NumberOr<double> read = dov::ReadPrice(text, what);
  if (!read) {
    BugOutLog(4, "HelperDialogs", __LINE__, "CTransmitOrder %s", read.error().Describe().c_str());
    return 0;
  }
  return *read;
}

// Writes a negative quantity in parentheses: -1200 becomes "(1,200)". Widening to long long before
// taking the absolute value matters for the smallest int32_t, whose magnitude does not fit in 32
// bits.
std::string GroupedQuantity(int32_t quantity) {
  std::string digits = std::to_string(std::llabs(static_cast<long long>(quantity)));
  dov::InsertThousandsSeparators(digits);
  return quantity < 0 ? "(" + digits + ")" : digits;
}

std::string BlanksForUnderscores(std::string key) {
  std::replace(key.begin(), key.end(), '_', ' ');
  return key;
}

// A saved corner of the confirmation: a whole number, else none.
std::optional<int> SavedEdge(const char *key) {
  // A missing key reads as -1, which RestorePosition refuses like any corner at or below 0, so a
  // place never saved leaves the window where it opened.
  const std::string text = dov::GetIniString("Output", key, "-1");
  const dov::NumberOr<int32_t> read = dov::ReadInt32(text, key);
  if (!read) {
    BugOutLog(1, "HelperDialogs", __LINE__, "CTransmitOrder [Output] %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

} // namespace

// ---- CTransmitOrder

const plat::DialogTemplate &CTransmitOrder::Template() {
  // Built on the first call and kept for the life of the program, so the reference handed out
  // stays valid for every dialog made from it.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Transmit Order?";
    t.cx = 260;
    t.cy = 96;
    t.controls = {
        Ctl(kQuote, ControlKind::kStatic, "", 8, 6, 244, 10, plat::kCsCenter),
        Ctl(kMessage, ControlKind::kEdit, "", 8, 18, 244, 34,
            plat::kCsReadOnly | plat::kCsMultiline | plat::kCsCenter | plat::kCsBorder),
        Ctl(kWarning, ControlKind::kStatic, "WARNING!  Price out-of-range!", 8, 56, 244, 10,
            plat::kCsHidden | plat::kCsCenter),
        Ctl(kSend, ControlKind::kButton, "Send", 70, 72, 60, 18, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 138, 72, 60, 18),
    };
    return t;
  }();
  return tmpl;
}

CTransmitOrder::CTransmitOrder(plat::WindowServices &services, TransmitOrderView &view, const NewOrderRequest &request)
    : CDialogModel(services, Template()), m_view(view) {
  NewOrderRequest copy = request; // the price text is worked out on the request
  m_strSide = copy.GetSideText();
  m_strSecurityKey = view.SecurityKey(copy);
  m_strCustomer = copy.GetCustomer();
  m_strRoute = copy.GetRoute();
  const std::string priceText = copy.GetPriceText();
  // With this setting on, quantity and price are shown as plain texts, without grouping.
  // OnInitDialog reads the same setting again to leave the Send button without a side.
  if (dov::GetIniInt("Input", "TransmitOrderFallback", 0)) {
    m_strQuantity = std::to_string(copy.GetQuantity());
    m_strPrice = priceText;
  } else {
    m_strQuantity = GroupedQuantity(copy.GetQuantity());
    // Only a text that passes as a number is reformatted; any other is shown as it came.
    if (ValidateNumber(priceText, false, 0)) {
      const double price = OwnNumber(priceText, "price");
      if (price == 0) {
        m_strPrice = "_";
      } else {
        m_strPrice = dov::FormatPriceText(std::fabs(price));
        // Separators go into the whole part only, so the text is split at the point and joined
        // again: "1234.5" becomes "1,234" plus ".5". Without a point, substr takes the entire text
        // as the whole part.
        const size_t point = m_strPrice.find('.');
        std::string whole = m_strPrice.substr(0, point);
        dov::InsertThousandsSeparators(whole);
        m_strPrice = (price < 0 ? "-" : "") + whole + (point == std::string::npos ? "" : m_strPrice.substr(point));
      }
    } else {
      m_strPrice = priceText;
    }
  }
  // A replacement (a price change) carries the order it replaces: the
  // sentence says what it cancels, so it never reads as a new order.
  if (copy.Fields().originalSequence > 0) {
    m_hasReplacedOrder = true;
    m_replacedPriceText =
        copy.HasFlag(kReqSecondPriceMarket) ? std::string("MKT") : dov::FormatPriceText(copy.Fields().secondLimitPrice);
  }
  // Send has its own control id, so its click is tied to OnOK here. That way it saves the window's
  // place and ends the dialog with kIdOk.
  OnCommand(kSend, [this] { OnOK(); });
}

// Empty for an order that replaces nothing. Otherwise the text starts with a blank so that it can
// be appended to the sentence directly, and m_strCancelText, when set, wins over the replaced
// price: a replaced price of "MKT" gives " (Cancel MKT)".
std::string CTransmitOrder::CancelPart() const {
  if (!m_hasReplacedOrder)
    return {};
  return " (Cancel " + (m_strCancelText.empty() ? m_replacedPriceText : m_strCancelText) + ")";
}

// Names the route for the title. A route of one character, or one the view has no long name for,
// is shown as its code; a longer one with a name reads as name, then code in parentheses.
std::string CTransmitOrder::Destination() const {
  if (m_strRoute == "MAN")
    return "ORDER ON THE STREET";
  if (m_strRoute.size() > 1) {
    const std::string longName = m_view.RouteLongName(m_strRoute);
    if (!longName.empty())
      return fmt::sprintf("%s (%s)", longName, m_strRoute);
  }
  return m_strRoute;
}

// Gives the quote only when the matching source is on: the stock feed for a stock, shown option
// quotes for an option. An unknown security gives an empty line.
std::string CTransmitOrder::QuoteLine(const std::optional<ConfirmSecurity> &security) const {
  if (!security)
    return {};
  if ((security->stock && m_view.HasEnabledStockFeed()) || (security->option && m_view.OptionQuotesShown()))
    return security->quoteText;
  return {};
}

// Chooses among three sentences: an option is named by its symbol text, a currency pair is told as
// two amounts changing hands, and anything else, including a security that was not found, by its
// key. The replaced order's part is appended to all three.
std::string CTransmitOrder::BuildMessage(const std::optional<ConfirmSecurity> &security) const {
  const std::string key = BlanksForUnderscores(m_strSecurityKey);
  std::string message;
  if (security && security->option) {
    message = fmt::sprintf("%s %s %s at %s for %s", m_strSide, m_strQuantity, security->symbolText, m_strPrice,
                           m_strCustomer);
  } else if (security && security->currency) {
    const std::string first = key.substr(0, 3);
    const std::string second = key.size() >= 7 && key[3] == '/' ? key.substr(4, 3) : "???";
    const double q = OwnNumber(m_strQuantity, "quantity");
    const double p = OwnNumber(m_strPrice, "price");
    const bool buy = !m_strSide.empty() && m_strSide[0] == 'B';
    const char *one = buy ? "receives" : "delivers";
    const char *other = buy ? "delivers" : "receives";
    // When the first currency is not USD, the quantity is in that currency and the price converts
    // it: buying 1000 EUR/USD at 1.25 reads as receiving 1000 EUR and delivering 1250 USD.
    if (first != "USD") {
      message = fmt::sprintf("%s %s %s %s and %s %s %s", m_strCustomer, one, dov::FormatWholeNumber(q, true), first,
                             other, dov::FormatWholeNumber(q * p, true), second);
    } else {
      // The USD amount is the quantity divided by the price, so 1000000 at 125 gives 8000. A price
      // shown as "_" reads as 0, and the test avoids dividing by it.
      const double u = p == 0 ? q : q / p;
      message = fmt::sprintf("%s %s %s %s and %s %s %s", m_strCustomer, one, dov::FormatWholeNumber(p * u, true),
                             second, other, dov::FormatWholeNumber(u, true), first);
    }
  } else {
    message = fmt::sprintf("%s %s %s at %s for %s", m_strSide, m_strQuantity, key, m_strPrice, m_strCustomer);
  }
  return message + CancelPart();
}

bool CTransmitOrder::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetFont(kQuote, plat::FontSpec{.face = Template().font_face, .height = 14});
  s.SetFont(kMessage, plat::FontSpec{.face = Template().font_face, .height = 16, .bold = true});
  // Looked up once and used for the colours, the quote and the sentence, so all three speak of the
  // same security.
  const std::optional<ConfirmSecurity> security = m_view.FindSecurity(m_strSecurityKey, Template().caption);
  const bool fallback = dov::GetIniInt("Input", "TransmitOrderFallback", 0) != 0;
  const char side = m_strSide.empty() ? 0 : m_strSide[0];
  int32_t buttonSide = 0;
  // Currency is tested before the side: a pair gets its own background whether bought or sold, and
  // its button keeps side 0. For the rest the first letter of the side text decides.
  if (security && security->currency) {
    m_backColor = kCurrencyColor;
  } else if (side == 'B') {
    m_backColor = kBuyColor;
    buttonSide = '1';
  } else if (side == 'S') {
    m_backColor = kSellColor;
    buttonSide = '2';
  } else if (side == 'C') {
    m_backColor = kCoverColor;
    buttonSide = 'H';
  } else {
    m_backColor = kOtherColor;
  }
  m_sendButton.Attach(*this, kSend);
  m_sendButton.SetSide(fallback ? 0 : buttonSide);
  s.SetBackColor(m_backColor);
  s.SetControlBackColor(kQuote, m_backColor);
  s.SetControlBackColor(kMessage, m_backColor);
  RestorePosition();
  s.SetText(kQuote, QuoteLine(security));
  s.SetTitle(fmt::sprintf("Send order to %s ", Destination()));
  m_strMessage = BuildMessage(security);
  s.SetText(kMessage, m_strMessage);
  s.SetTopMost(true);
  return true;
}

// Leaves the window where it is unless the setting is on, both corners were read and lie above 0,
// and the whole window fits on the screen.
void CTransmitOrder::RestorePosition() {
  if (!dov::GetIniInt("Input", "RememberConfirmOrderPos", 1))
    return;
  const std::optional<int> top = SavedEdge("SendTop");
  const std::optional<int> left = SavedEdge("SendLeft");
  if (!top || !left || *top <= 0 || *left <= 0)
    return;
  plat::ControlSurface &s = Surface();
  plat::WindowPlacement placement;
  if (!s.GetPlacement(placement))
    return;
  const int width = placement.normal.Width();
  const int height = placement.normal.Height();
  // A place saved on a screen that is gone is not used: the whole window
  // must stand on the screen, or the user could not reach its buttons.
  const int screenWidth = plat::GetSystemMetrics(plat::kSmCxScreen);
  const int screenHeight = plat::GetSystemMetrics(plat::kSmCyScreen);
  // The sums are made in 64 bits because a saved number may be near the int limit. With a screen
  // 1920 wide, a window 400 wide saved at 1600 would end at 2000 and is refused.
  if (static_cast<int64_t>(*left) + width > screenWidth || static_cast<int64_t>(*top) + height > screenHeight) {
    BugOutLog(3, "HelperDialogs", __LINE__, "CTransmitOrder saved place %d,%d lies off the screen", *left, *top);
    return;
  }
  placement.normal = {*left, *top, *left + width, *top + height};
  placement.show_cmd = plat::kSwShowNormal;
  s.SetPlacement(placement);
}

// Writes the corner whatever RememberConfirmOrderPos says; that setting is consulted only when
// restoring.
void CTransmitOrder::SavePosition() {
  plat::WindowPlacement placement;
  if (!Surface().GetPlacement(placement))
    return;
  dov::WriteIniInt("Output", "SendTop", placement.normal.top);
  dov::WriteIniInt("Output", "SendLeft", placement.normal.left);
}

void CTransmitOrder::OnOK() {
  // Saved before EndDialog, while the window can still report its placement. OnCancel does the
  // same, so a window moved and then cancelled also keeps its place.
  SavePosition();
  EndDialog(plat::kIdOk);
}

void CTransmitOrder::OnCancel() {
  SavePosition();
  EndDialog(plat::kIdCancel);
}

// ---- CTransmitOrderEx

CTransmitOrderEx::CTransmitOrderEx(plat::WindowServices &services, TransmitOrderView &view,
                                   const NewOrderRequest &request, plat::WindowId parent)
    : m_services(services), m_view(view), m_dialog(services, view, request), m_parent(parent) {}

// Shows either the dialog or a plain message box, as the view decides. The dialog object exists in
// both cases, since the box takes its texts from it; the box uses the plain sentence for currency
// pairs too.
int CTransmitOrderEx::DoModal() {
  if (!m_view.ConfirmOrderWithMsgBox())
    return m_dialog.DoModal(m_parent);
  std::string text =
      fmt::sprintf("%s %s %s at %s for %s", m_dialog.GetSideText(), m_dialog.GetQuantityText(),
                   BlanksForUnderscores(m_dialog.GetSecurityKey()), m_dialog.GetPriceText(), m_dialog.GetCustomer()) +
      m_dialog.CancelPart();
  const std::string caption = fmt::sprintf("Send order to %s ", m_dialog.Destination());
  const std::string quote = m_dialog.QuoteLine(m_view.FindSecurity(m_dialog.GetSecurityKey(), "TransmitOrderMsgBox"));
  if (!quote.empty())
    text += "\n\nCurrent quote: " + quote;
  const int answer = m_services.prompt().MessageBox(m_parent, text, caption, plat::kMbOkCancel);
  // Any answer but OK counts as Cancel, so the order is confirmed by an explicit OK alone.
  return answer == plat::kIdOk ? plat::kIdOk : plat::kIdCancel;
}

// ---- CPrimaryExchangeDlg

namespace {

struct ExchangeButton {
  int id;
  char letter;
};
// Ties each radio button to the letter that becomes m_letter. Both the click handlers and the
// initial marks are made from this table, so a new exchange needs a row here and a control in the
// template.
constexpr ExchangeButton kExchangeButtons[] = {
    {CPrimaryExchangeDlg::kNyse, 'N'}, {CPrimaryExchangeDlg::kAmex, 'A'}, {CPrimaryExchangeDlg::kNasdaq, 'Q'},
    {CPrimaryExchangeDlg::kBats, 'B'}, {CPrimaryExchangeDlg::kArca, 'R'},
};

} // namespace

const plat::DialogTemplate &CPrimaryExchangeDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Primary Exchange";
    t.cx = 170;
    t.cy = 112;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Symbol", 10, 10, 40, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 54, 8, 106, 12, plat::kCsUpper | plat::kCsBorder),
        Ctl(-1, ControlKind::kGroup, "Exchange", 10, 26, 150, 60),
        Ctl(kNyse, ControlKind::kRadio, "NYSE", 18, 38, 60, 10, plat::kCsGroup),
        Ctl(kAmex, ControlKind::kRadio, "AMEX", 18, 52, 60, 10),
        Ctl(kNasdaq, ControlKind::kRadio, "NASDAQ", 18, 66, 60, 10),
        Ctl(kBats, ControlKind::kRadio, "BATS", 90, 38, 60, 10),
        Ctl(kArca, ControlKind::kRadio, "ARCA", 90, 52, 60, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 30, 92, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 90, 92, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CPrimaryExchangeDlg::CPrimaryExchangeDlg(plat::WindowServices &services) : CDialogModel(services, Template()) {
  // The letter is copied into each handler; a reference to the loop's variable would be dangling
  // by the time of a click.
  for (const ExchangeButton &button : kExchangeButtons)
    OnCommand(button.id, [this, letter = button.letter] { m_letter = letter; });
}

bool CPrimaryExchangeDlg::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  s.SetText(kSymbol, m_symbol);
  for (const ExchangeButton &button : kExchangeButtons)
    s.SetCheck(button.id, button.id == kNyse ? plat::kBstChecked : plat::kBstUnchecked);
  // Set together with the NYSE mark, so that OK without a click answers 'N', and a letter left
  // from an earlier run does not survive.
  m_letter = 'N';
  // A symbol given by the caller is shown, not changed; without one the
  // user types it.
  s.Enable(kSymbol, m_symbol.empty());
  if (m_symbol.empty()) {
    // Returning false after setting the focus follows the Windows dialog convention: it keeps the
    // focus on the symbol instead of the default control.
    s.SetFocus(kSymbol);
    return false;
  }
  return true;
}

void CPrimaryExchangeDlg::OnOK() {
  // Read before the dialog ends. A symbol given by the caller comes back through the same control,
  // which was filled from it.
  m_symbol = Surface().GetText(kSymbol);
  EndDialog(plat::kIdOk);
}

// ---- CRoutingCode

const plat::DialogTemplate &CRoutingCode::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Booth Routing Code";
    t.cx = 160;
    t.cy = 130;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Select Routing Code ", 8, 6, 144, 96),
        Ctl(kList, ControlKind::kListBox, "", 16, 18, 128, 78, plat::kCsSorted | plat::kCsVScroll | plat::kCsBorder),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 24, 108, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 86, 108, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CRoutingCode::CRoutingCode(plat::WindowServices &services, const TransmitOrderView &view)
    : CDialogModel(services, Template()), m_view(view) {}

// Lists the booths that have an exchange code and selects the first, so OK has an answer at once
// unless the list is empty.
bool CRoutingCode::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kList);
  for (const BoothRoutingEntry &entry : m_view.BoothRoutingTable())
    if (!entry.exchangeCode.empty())
      s.AddString(kList, entry.name);
  if (s.GetCount(kList) > 0)
    s.SetCurSel(kList, 0);
  return true;
}

void CRoutingCode::OnOK() {
  const plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kList);
  // The list box is sorted, so its index says nothing about the position in the routing table; the
  // entry is found again by its name.
  const std::string name = chosen >= 0 ? s.GetItemText(kList, chosen) : std::string();
  // Cleared first, so that OK with nothing selected leaves both codes empty rather than holding
  // those of an earlier run.
  m_strBoothId.clear();
  m_strExchangeCode.clear();
  for (const BoothRoutingEntry &entry : m_view.BoothRoutingTable()) {
    if (!name.empty() && entry.name == name) {
      m_strBoothId = entry.boothId;
      m_strExchangeCode = entry.exchangeCode;
      break;
    }
  }
  EndDialog(plat::kIdOk);
}

} // namespace qel
