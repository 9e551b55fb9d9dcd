/*
 * Builds and runs four modal dialogs that gather a trader's choices about a basket and leave them
 * in public members for the caller. The two repricing dialogs share one base class and differ only
 * in template, a few texts and whether an unchanged price or a finished basket is acceptable.
 * Set-up fills the basket list and takes references; clicks keep the price base current; OK reads
 * the remaining controls, checks them, and only then records the basket and closes. A refused
 * check leaves the dialog open. The two smaller dialogs track a radio choice by click.
 */
#include "app/tools/windows/BasketRepriceDialogs.h"

#include <algorithm>
#include <fmt/printf.h>

#include "app/orders/transmission/BasketModel.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kRepriceSource = "BasketDialogs";
constexpr uint32_t kRepriceErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

bool RepriceHas(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// An empty text counts as blank too, since all_of is true over no characters. ReadModifiers relies
// on this to take an emptied field as 0 instead of refusing it.
bool RepriceBlank(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || c == '\t'; });
}

} // namespace

// ---- the change and back-out dialogs

plat::DialogTemplate BasketRepriceDialog::MakeTemplate(int id, const char *caption, const char *title) {
  plat::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = 236;
  t.cy = 206;
  // Labels and group frames carry id -1 because no code addresses them. Up and Down are check
  // boxes, not radios, so that both can be off; OnUpDown keeps them from both being on.
  t.controls = {
      Ctl(kTitle, ControlKind::kStatic, title, 8, 6, 220, 16, plat::kCsCenter),
      Ctl(-1, ControlKind::kStatic, "Basket :", 8, 30, 40, 8),
      Ctl(kBasketList, ControlKind::kDropList, "", 50, 28, 178, 90, plat::kCsVScroll),
      Ctl(-1, ControlKind::kGroup, "Price", 8, 46, 106, 124),
      Ctl(kOrderPrice, ControlKind::kRadio, "Order Price", 14, 58, 90, 10, plat::kCsGroup),
      Ctl(kMarket, ControlKind::kRadio, "Market", 14, 70, 90, 10),
      Ctl(kMarketOnClose, ControlKind::kRadio, "Market on Close", 14, 82, 90, 10),
      Ctl(kLast, ControlKind::kRadio, "Last", 14, 94, 90, 10),
      Ctl(kBid, ControlKind::kRadio, "Bid", 14, 106, 90, 10),
      Ctl(kAsk, ControlKind::kRadio, "Ask", 14, 118, 90, 10),
      Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 14, 130, 90, 10),
      Ctl(kPrevClose, ControlKind::kRadio, "Prev Close", 14, 142, 90, 10),
      Ctl(-1, ControlKind::kGroup, "Modifier", 122, 46, 106, 86),
      Ctl(kUp, ControlKind::kCheck, "Up", 128, 58, 40, 10, plat::kCsGroup),
      Ctl(kDown, ControlKind::kCheck, "Down", 176, 58, 40, 10),
      Ctl(-1, ControlKind::kStatic, "Cents :", 128, 76, 40, 8),
      Ctl(kCents, ControlKind::kEdit, "", 170, 74, 50, 12, plat::kCsBorder | plat::kCsRight),
      Ctl(-1, ControlKind::kStatic, "Percent :", 128, 94, 40, 8),
      Ctl(kPercent, ControlKind::kEdit, "", 170, 92, 40, 12, plat::kCsBorder | plat::kCsRight),
      plat::UpDownCtl(kPercentSpin, kPercent, 210, 92, 10, 12, 0, 0, 100),
      Ctl(kOnClose, ControlKind::kCheck, "On &Close", 128, 140, 90, 10),
      Ctl(kConfirmEach, ControlKind::kCheck, "Confirm Each Order", 128, 154, 100, 10),
      Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 60, 182, 50, 14, plat::kCsDefault),
      Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 126, 182, 50, 14),
  };
  return t;
}

// The derived classes pass their own static Template(), which can be called before the derived
// object exists. No price base is set here, so m_strPriceBase stays empty until a radio is
// clicked, and ValidatePrice refuses an empty one.
BasketRepriceDialog::BasketRepriceDialog(plat::WindowServices &services, BasketChoiceView &view,
                                         const plat::DialogTemplate &tmpl, const Texts &texts)
    : CDialogModel(services, tmpl), m_view(view), m_texts(texts) {
  m_bConfirmEach = m_view.ConfirmOrderTransmit();
  // These texts are more than labels: ValidatePrice searches them for "MKT" and "ORDER", so
  // changing one can switch a check on or off.
  OnCommand(kOrderPrice, [this] { OnPriceBase(kOrderPrice, "ORDER"); });
  OnCommand(kMarket, [this] { OnPriceBase(kMarket, "MKT"); });
  OnCommand(kMarketOnClose, [this] { OnPriceBase(kMarketOnClose, "MKT CLO"); });
  OnCommand(kLast, [this] { OnPriceBase(kLast, "LAST"); });
  OnCommand(kBid, [this] { OnPriceBase(kBid, "BID"); });
  OnCommand(kAsk, [this] { OnPriceBase(kAsk, "ASK"); });
  OnCommand(kMidpoint, [this] { OnPriceBase(kMidpoint, "MIDPOINT"); });
  OnCommand(kPrevClose, [this] { OnPriceBase(kPrevClose, m_texts.prevClose); });
  OnCommand(kUp, [this] { OnUpDown(kUp); });
  OnCommand(kDown, [this] { OnUpDown(kDown); });
  OnCommand(kConfirmEach, [this] { m_bConfirmEach = Surface().GetCheck(kConfirmEach) == plat::kBstChecked; });
}

BasketRepriceDialog::~BasketRepriceDialog() {
  // A run that ended neither by OK nor by Cancel still gives its baskets back.
  ReleaseBaskets();
}

// The widths are minimums: a branch longer than four characters is not cut but pushes the later
// columns to the right.
std::string BasketRepriceDialog::ListingText(const BasketChoiceListing &listing) {
  return fmt::sprintf("%-4s %4s %2s   %d", listing.branch, listing.station, listing.basketId, listing.date);
}

// The finished-basket test applies only when checkUnchanged is set. There a basket at 99.5 percent
// is listed and one at 100 is not, while the back-out dialog lists both, as executed orders are
// what it reverses.
bool BasketRepriceDialog::ListedHere(const BasketChoiceListing &listing, bool allAccounts) const {
  if (!listing.basket)
    return false;
  if (!allAccounts && !m_view.IsMyBranch(listing.branch))
    return false;
  return !m_texts.checkUnchanged || listing.percentDone < 100;
}

bool BasketRepriceDialog::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetFont(kTitle, plat::FontSpec{.face = {}, .height = 24, .bold = true, .italic = false, .underline = true});
  const bool feed = m_view.IsQuoteFeedConnected();
  // These four bases need live quotes. Order Price, Market, Market on Close and Prev Close stay
  // enabled without the feed.
  for (int id : {kBid, kAsk, kLast, kMidpoint})
    s.Enable(id, feed);
  s.SetText(kCents, "0");
  s.SetText(kPercent, "0");
  s.SetCheck(kConfirmEach, m_bConfirmEach ? plat::kBstChecked : plat::kBstUnchecked);

  // Gives back whatever an earlier set-up still holds before m_held is filled again; otherwise
  // those references would be mixed with the new ones.
  ReleaseBaskets();
  m_listed.clear();
  s.ResetContent(kBasketList);
  const bool allAccounts = m_view.CanTradeAccount("");
  const BasketSendView *current = m_view.CurrentBasket();
  int chosen = -1;
  for (BasketChoiceListing &listing : m_view.ListBaskets()) {
    // The hold comes last in the test, so a basket that is filtered out never takes a reference
    // that would have to be given back.
    if (!ListedHere(listing, allAccounts) || !m_view.HoldBasket(*listing.basket))
      continue;
    m_held.push_back(listing.basket);
    // The size before the push is the row this basket is about to get: with two baskets listed
    // already, the current one becomes row 2.
    if (current && listing.basket == current)
      chosen = static_cast<int>(m_listed.size());
    // List rows and m_listed must grow together, because OnOK uses the selected row as an index
    // into m_listed. The text is made before the listing is moved away.
    s.AddString(kBasketList, ListingText(listing));
    m_listed.push_back(std::move(listing));
  }
  if (chosen >= 0)
    s.SetCurSel(kBasketList, chosen);
  return true;
}

// Either market base wipes the modifiers, since ValidatePrice refuses them for market orders. The
// user can still enter new ones afterwards, so that check remains necessary.
void BasketRepriceDialog::OnPriceBase(int id, const char *text) {
  m_strPriceBase = text;
  if (id != kMarket && id != kMarketOnClose)
    return;
  plat::ControlSurface &s = Surface();
  s.SetCheck(kUp, plat::kBstUnchecked);
  s.SetCheck(kDown, plat::kBstUnchecked);
  s.SetText(kCents, "0");
  s.SetText(kPercent, "0");
}

void BasketRepriceDialog::OnUpDown(int id) {
  // The click has toggled the box already; a newly checked one clears the
  // other, so at most one direction is ever set.
  plat::ControlSurface &s = Surface();
  // Unchecking a box leaves the other alone, so a second click on Up returns to no direction at
  // all.
  if (s.GetCheck(id) == plat::kBstChecked)
    s.SetCheck(id == kUp ? kDown : kUp, plat::kBstUnchecked);
}

// Returns false so that a check can show its box and fail in a single return statement.
bool BasketRepriceDialog::Refuse(const std::string &text) {
  MessageBox(text, "QEL", kRepriceErrorBox);
  return false;
}

// Both fields are read into locals first, and the members change only when both are good: with
// cents "5" and percent "abc", m_nCents keeps its former value. The log line gets the reader's own
// description, the user a fixed sentence.
bool BasketRepriceDialog::ReadModifiers() {
  plat::ControlSurface &s = Surface();
  const std::string cents = s.GetText(kCents);
  const std::string percent = s.GetText(kPercent);
  int32_t centsValue = 0;
  double percentValue = 0;
  if (!RepriceBlank(cents)) {
    const auto read = dov::ReadQuantity32(cents, "cents");
    if (!read) {
      BugOutLog(1, kRepriceSource, __LINE__, "%s %s", CDialogModel::Template().caption.c_str(),
                read.error().Describe().c_str());
      s.SetFocus(kCents);
      return Refuse("The cents must be a whole number of at least 0.");
    }
    centsValue = *read;
  }
  if (!RepriceBlank(percent)) {
    const auto read = dov::ReadNonNegativePrice(percent, "percent");
    if (!read) {
      BugOutLog(1, kRepriceSource, __LINE__, "%s %s", CDialogModel::Template().caption.c_str(),
                read.error().Describe().c_str());
      s.SetFocus(kPercent);
      return Refuse("The percent must be a number of at least 0.");
    }
    percentValue = *read;
  }
  m_nCents = centsValue;
  m_dPercent = percentValue;
  return true;
}

// Works on the members, not the controls, so OnOK must fill them first. The first failing check
// decides the message, and later checks build on what earlier ones have ruled out.
bool BasketRepriceDialog::ValidatePrice() {
  const std::string &base = m_strPriceBase;
  // Matches both "MKT" and "MKT CLO", so the market rules below cover Market on Close as well.
  const bool market = RepriceHas(base, "MKT");
  if (base.empty())
    return Refuse("Missing Price");
  // Down by exactly 100 passes and 100.5 is refused; Up has no upper limit.
  if (m_bDown && m_dPercent > 100)
    return Refuse("You cannot adjust the price down more than 100%");
  if (m_nCents != 0 && m_dPercent > 0)
    return Refuse("You can't change BOTH by cents and percent");
  // At most one of the two amounts is set by now, so the message below can name Cents or Percent
  // by looking at the cents alone.
  if (m_nCents != 0 || m_dPercent > 0) {
    if (!m_bUp && !m_bDown)
      return Refuse("Please select Up or Down");
    if (market)
      return Refuse(fmt::sprintf("You can't specify %s for %s orders", m_nCents != 0 ? "Cents" : "Percent", base));
  }
  if (m_nCents == 0 && m_dPercent == 0 && (m_bUp || m_bDown))
    return Refuse(fmt::sprintf("How Much %s?", m_bUp ? "Up" : "Down"));
  if ((m_bUp || m_bDown) && market)
    return Refuse(fmt::sprintf("You can't specify %s for %s orders", m_bUp ? "Up" : "Down", base));
  // Without a direction there is no amount either, as an amount alone was refused above. Order
  // Price would then leave every order where it is, which is pointless for a change but valid for
  // a back-out.
  if (m_texts.checkUnchanged && !m_bUp && !m_bDown && RepriceHas(base, "ORDER"))
    return Refuse("You have not changed the price! Specify up or down");
  if (m_bOnClose && market)
    return Refuse("You can't check 'On Close' for Market orders.  Select 'Market On Close' instead.");
  return true;
}

void BasketRepriceDialog::OnOK() {
  plat::ControlSurface &s = Surface();
  m_bUp = s.GetCheck(kUp) == plat::kBstChecked;
  m_bDown = s.GetCheck(kDown) == plat::kBstChecked;
  m_bOnClose = s.GetCheck(kOnClose) == plat::kBstChecked;
  m_bConfirmEach = s.GetCheck(kConfirmEach) == plat::kBstChecked;
  // The view has already reported the refusal, so nothing more is shown. The dialog stays open and
  // can be tried again.
  if (m_view.RefuseWithoutCreditServer(m_texts.creditDown))
    return;
  // The order matters: when a number can't be read, the price checks must not run on amounts left
  // from an earlier attempt.
  if (!ReadModifiers() || !ValidatePrice())
    return;
  const int picked = s.GetCurSel(kBasketList);
  if (picked < 0 || static_cast<size_t>(picked) >= m_listed.size()) {
    Refuse(kPickOneText);
    s.SetFocus(kBasketList);
    return;
  }
  // Must be set before ReleaseBaskets, which recognises the chosen basket by this pointer and
  // keeps its reference for the caller.
  m_pBasket = m_listed[static_cast<size_t>(picked)].basket;
  m_view.SubscribeBasketOrders(*m_pBasket, CDialogModel::Template().caption);
  ReleaseBaskets();
  EndDialog(plat::kIdOk);
}

void BasketRepriceDialog::OnCancel() {
  // Cleared first so that ReleaseBaskets finds no chosen basket and gives back every reference.
  m_pBasket = nullptr;
  ReleaseBaskets();
  CDialogModel::OnCancel();
}

// One reference is kept at most: if the chosen basket was held twice, the first is handed on and
// the second released. The list is emptied at the end, so the destructor's call after OK or Cancel
// releases nothing twice.
void BasketRepriceDialog::ReleaseBaskets() {
  // The chosen basket's reference is handed on with the choice, once.
  bool handedOn = false;
  for (BasketSendView *basket : m_held) {
    if (basket == m_pBasket && !handedOn) {
      handedOn = true;
      continue;
    }
    basket->Release();
  }
  m_held.clear();
}

CChangeBasket::CChangeBasket(plat::WindowServices &services, BasketChoiceView &view)
    : BasketRepriceDialog(services, view, Template(),
                          {.prevClose = "PREV CLOSE",
                           .creditDown = "Tarv6 connection is down.  Basket change NOT SENT.",
                           .checkUnchanged = true}) {}

const plat::DialogTemplate &CChangeBasket::Template() {
  // Built on the first call and then shared by every instance, so the returned reference stays
  // valid after a dialog is gone.
  static const plat::DialogTemplate tmpl = MakeTemplate(kIdd, "Change A Basket", "Change Basket");
  return tmpl;
}

CBackOutOfBasket::CBackOutOfBasket(plat::WindowServices &services, BasketChoiceView &view)
    : BasketRepriceDialog(services, view, Template(),
                          {.prevClose = "PREV CLO",
                           .creditDown = "Tarv6 connection is down.  Basket backout NOT SENT.",
                           .checkUnchanged = false}) {}

const plat::DialogTemplate &CBackOutOfBasket::Template() {
  static const plat::DialogTemplate tmpl = MakeTemplate(kIdd, "Back Out Basket", "Back Out Basket");
  return tmpl;
}

// ---- the back-out instruction

const plat::DialogTemplate &CBasketBackoutInstruction::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Back Out Instruction";
    t.cx = 200;
    t.cy = 96;
    t.controls = {
        Ctl(-1, ControlKind::kStatic,
            "You have to SELL STOCK to reverse your trades.  Please select your desired instruction.", 8, 6, 184, 24),
        Ctl(kSell, ControlKind::kRadio, "&Sell", 20, 36, 60, 10, plat::kCsGroup),
        Ctl(kSellShort, ControlKind::kRadio, "Sell S&hort", 20, 50, 60, 10),
        Ctl(kLocated, ControlKind::kCheck, "Located", 100, 50, 60, 10, plat::kCsHidden),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 75, 74, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

// The clicks keep m_nChoice current, so OnOK has only the Located box left to read.
CBasketBackoutInstruction::CBasketBackoutInstruction(plat::WindowServices &services, bool selfLocating,
                                                     bool defaultToLocated)
    : CDialogModel(services, Template()), m_selfLocating(selfLocating), m_defaultToLocated(defaultToLocated) {
  OnCommand(kSell, [this] {
    m_nChoice = 1;
    UpdateLocated();
  });
  OnCommand(kSellShort, [this] {
    m_nChoice = 0;
    UpdateLocated();
  });
}

bool CBasketBackoutInstruction::OnInitDialog() {
  CDialogModel::OnInitDialog();
  Surface().SetCheck(kSell, plat::kBstChecked);
  // Set before UpdateLocated, which decides from m_nChoice; each run therefore starts on Sell with
  // Located hidden.
  m_nChoice = 1;
  UpdateLocated();
  return true;
}

// The default is applied only when the box goes from hidden to shown. If the user clears a box
// that was ticked by default and clicks Sell Short again, it stays clear; going to Sell and back
// ticks it again.
void CBasketBackoutInstruction::UpdateLocated() {
  plat::ControlSurface &s = Surface();
  if (m_selfLocating && m_nChoice == 0) {
    if (!s.IsVisible(kLocated)) {
      s.SetCheck(kLocated, m_defaultToLocated ? plat::kBstChecked : plat::kBstUnchecked);
      s.Show(kLocated, true);
    }
    return;
  }
  // Unchecked as well as hidden, because OnOK reads the check state without regard to visibility
  // and a plain sale must not come out as located.
  s.SetCheck(kLocated, plat::kBstUnchecked);
  s.Show(kLocated, false);
}

void CBasketBackoutInstruction::OnOK() {
  m_bLocated = Surface().GetCheck(kLocated) == plat::kBstChecked;
  CDialogModel::OnOK();
}

// ---- the basket definition

const plat::DialogTemplate &CBasketDefinition::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Basket Definition";
    t.cx = 200;
    t.cy = 96;
    t.controls = {
        Ctl(-1, ControlKind::kStatic,
            "Additional information is needed to fully define the basket.  Please specify the basket side.", 8, 6, 184,
            24),
        Ctl(kBuy, ControlKind::kRadio, "&Buy", 20, 36, 60, 10, plat::kCsGroup),
        Ctl(kSell, ControlKind::kRadio, "Se&ll", 20, 50, 60, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 75, 74, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

CBasketDefinition::CBasketDefinition(plat::WindowServices &services, int choice)
    : CDialogModel(services, Template()), m_nChoice(choice) {
  OnCommand(kBuy, [this] { m_nChoice = 0; });
  OnCommand(kSell, [this] { m_nChoice = 1; });
}

// A starting value other than 0 or 1 checks neither side, and m_nChoice keeps that value until a
// radio is clicked.
bool CBasketDefinition::OnInitDialog() {
  CDialogModel::OnInitDialog();
  if (m_nChoice == 0)
    Surface().SetCheck(kBuy, plat::kBstChecked);
  else if (m_nChoice == 1)
    Surface().SetCheck(kSell, plat::kBstChecked);
  return true;
}

} // namespace qel
