/*
 * Runs the dialog in which a desk trader reports a fill of a book order. Opening copies the
 * order's facts into the controls, picks the contra or the account field by capacity and starts
 * the quote changes. From then on the controls' text is the working state: the spins, the trade
 * report and the send read it afresh. A send passes the checks, hands quantity and price text to
 * the desk, and the open quantity it answers becomes the limit for the next slice. Quote rewrites
 * are spaced by a throttle shared with other dialogs, and listening stops once, on cancel or on
 * destroy.
 */
#include "app/tools/windows/FillBookOrder.h"

#include <fmt/printf.h>

#include <algorithm>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kFillBookOrderSource = "FillBookOrder.cpp";
constexpr uint32_t kFillRefusalBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

// Strips blanks and tabs at both ends: "  RUZA " has first 2 and last 5, so 4 characters are kept.
// Text of nothing but blanks gives an empty string, which is how a blank contra is recognised.
std::string FillBookTrimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Built on the first call and shared by later dialogs, so what differs between orders is set in
// OnInitDialog and not here.
const plat::DialogTemplate &CFillBookOrder::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Fill Book Order";
    t.cx = 232;
    t.cy = 150;
    // The contra edit and the account combo occupy the same place at 62, 78. The combo and the ACT
    // button start hidden, and OnInitDialog shows what the capacity calls for.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Order Name", 8, 8, 50, 8),
        Ctl(kOrderName, ControlKind::kStatic, "", 62, 8, 160, 8),
        Ctl(-1, ControlKind::kStatic, "Instruction", 8, 22, 50, 8),
        Ctl(kInstruction, ControlKind::kStatic, "", 62, 22, 40, 8),
        Ctl(-1, ControlKind::kStatic, "Quantity", 8, 36, 50, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 62, 34, 60, 12, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 122, 34, 10, 12, 0, 0, 100),
        Ctl(-1, ControlKind::kStatic, "Symbol", 8, 50, 50, 8),
        Ctl(kSymbol, ControlKind::kStatic, "", 62, 50, 100, 8),
        Ctl(-1, ControlKind::kStatic, "Price", 8, 64, 50, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 62, 62, 80, 12, plat::kCsBorder),
        plat::UpDownCtl(kPriceSpin, kPrice, 142, 62, 10, 12),
        Ctl(kContraLabel, ControlKind::kStatic, "Contra", 8, 80, 50, 8),
        Ctl(kContra, ControlKind::kEdit, "", 62, 78, 80, 12, plat::kCsBorder),
        Ctl(kAccount, ControlKind::kCombo, "", 62, 78, 80, 80, plat::kCsVScroll | plat::kCsHidden),
        Ctl(kQuote, ControlKind::kStatic, "", 8, 96, 216, 8),
        Ctl(kScale, ControlKind::kCheck, "Scale", 8, 112, 40, 10),
        Ctl(kActConfig, ControlKind::kButton, "ACT Config", 160, 78, 64, 14, plat::kCsHidden),
        Ctl(kSend, ControlKind::kButton, "&Send", 62, 128, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 124, 128, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The desk and the throttle are held by reference and must outlive the dialog; the facts are its
// own copy.
CFillBookOrder::CFillBookOrder(plat::WindowServices &services, BookFillDesk &desk, BookFillFacts facts,
                               BookQuoteThrottle &throttle)
    : CDialogModel(services, Template()), m_desk(desk), m_facts(std::move(facts)), m_throttle(throttle) {
  OnCommand(kSend, [this] { OnSend(); });
  OnCommand(kActConfig, [this] { OnActConfig(); });
  OnNotify(kPriceSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      StepPrice(updown->delta);
    // A nonzero answer refuses the spin's own position change, as the handler has already written
    // the new text itself.
    return 1;
  });
  OnNotify(kQuantitySpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      StepQuantity(updown->delta);
    return 1;
  });
}

bool CFillBookOrder::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetText(kOrderName, m_facts.name);
  s.SetText(kInstruction, m_facts.sideWord);
  // A negative open quantity would give StepQuantity a clamp whose upper bound lies below its
  // lower one.
  m_limit = std::max(m_facts.openQuantity, 0);
  s.SetText(kQuantity, std::to_string(m_facts.openQuantity));
  s.SetText(kSymbol, m_facts.symbol);
  // An order without a price shows "MKT", which reads as 0, so Validate refuses it until a price
  // is typed or stepped in.
  s.SetText(kPrice, m_facts.price > 0 ? dov::FormatPriceText(m_facts.price) : std::string("MKT"));
  if (IsAgency()) {
    s.SetText(kContraLabel, "Contra");
    s.SetText(kContra, "RUZA");
    s.Show(kContra, true);
    s.Show(kAccount, false);
    s.Show(kActConfig, false);
  } else {
    s.SetText(kContraLabel, "My Acct");
    s.Show(kContra, false);
    s.Show(kAccount, true);
    s.ResetContent(kAccount);
    const std::string principal = m_desk.PrincipalAccount();
    int chosen = -1;
    for (const std::string &account : m_desk.PropAccounts()) {
      const int line = s.AddString(kAccount, account);
      // The line comes from AddString and not from a loop count, so the selection holds wherever
      // the combo puts the entry. With duplicates the first match stays chosen; with no match
      // nothing is selected and Validate asks for an account.
      if (chosen < 0 && account == principal)
        chosen = line;
    }
    if (chosen >= 0)
      s.SetCurSel(kAccount, chosen);
    s.Show(kActConfig, m_facts.capacity == 2 && m_desk.HasTradeReport());
  }
  m_desk.ListenToQuotes(true);
  // Set after the desk has been asked, so a change reported during that call is ignored; the
  // WriteQuote below shows the current quote anyway.
  m_listening = true;
  WriteQuote();
  return true;
}

// Without a quote the line keeps its previous text.
void CFillBookOrder::WriteQuote() {
  if (const std::optional<BookFillQuote> quote = m_desk.Quote())
    Surface().SetText(kQuote, BookFillQuoteLine(*quote));
}

// Rewrites at once when more than two seconds have passed since the shared mark, otherwise leaves
// the change to a single timer.
void CFillBookOrder::OnQuoteChanged() {
  if (!HasSurface() || !m_listening)
    return;
  const int64_t now = m_desk.NowFileTime();
  const int64_t since = now - m_throttle.lastRewrite;
  if (since > kQuoteInterval) {
    m_throttle.lastRewrite = now;
    WriteQuote();
    return;
  }
  // Held back: one catch-up when the interval is over, so the last change
  // is never left unshown.
  if (m_quoteHeld)
    return;
  // One pending timer is enough for several changes, as OnTimer reads the quote afresh when it
  // fires.
  m_quoteHeld = true;
  // From 100 ns units to milliseconds, plus one to make up for the division's rounding down: with
  // 5,000,000 units gone, 15,000,000 remain, which gives 1501 ms. The clamp below bounds the wait
  // at 2001 ms if the clock was set back.
  const int64_t wait = (kQuoteInterval - since) / 10'000 + 1;
  SetTimer(kQuoteTimer, static_cast<uint32_t>(std::clamp<int64_t>(wait, 1, kQuoteInterval / 10'000 + 1)));
}

void CFillBookOrder::OnTimer(uintptr_t timer_id) {
  if (timer_id != kQuoteTimer)
    return;
  KillTimer(kQuoteTimer);
  m_quoteHeld = false;
  if (!m_listening)
    return;
  // The catch-up writes without asking the throttle again, and its new mark delays the other
  // dialogs' next rewrite too.
  m_throttle.lastRewrite = m_desk.NowFileTime();
  WriteQuote();
}

double CFillBookOrder::PriceNumber() const {
  const std::string text = Surface().GetText(kPrice);
  // Prefix mode takes the number the text starts with. Text that gives no number is logged and
  // counts as 0, which callers treat as a missing price.
  const dov::NumberOr<double> price = dov::ReadPrice(text, "fill price", dov::ReadMode::kPrefix);
  if (!price) {
    BugOutLog(1, kFillBookOrderSource, __LINE__, "CFillBookOrder: %s", price.error().Describe().c_str());
    return 0;
  }
  return *price;
}

int32_t CFillBookOrder::QuantityNumber() const {
  std::string text = Surface().GetText(kQuantity);
  // Thousands separators are dropped first, so "1,200" reads as 1200.
  std::erase(text, ',');
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(text, "fill quantity");
  if (!quantity) {
    BugOutLog(1, kFillBookOrderSource, __LINE__, "CFillBookOrder: %s", quantity.error().Describe().c_str());
    return 0;
  }
  return *quantity;
}

void CFillBookOrder::StepPrice(int delta) {
  plat::ControlSurface &s = Surface();
  const std::optional<BookFillQuote> quote = m_desk.Quote();
  // The rule gets the text and not a number, so that it can step from "MKT" as well; without a
  // quote it works from an empty one.
  s.SetText(kPrice, BookFillPriceStep(s.GetText(kPrice), m_facts.buy, delta, quote.value_or(BookFillQuote{})));
  s.SetFocus(kPrice);
}

void CFillBookOrder::StepQuantity(int delta) {
  // Added in 64 bits, so a large typed quantity cannot overflow before the clamp. At a limit of
  // 300, one step up from 300 stays 300.
  const int64_t stepped = static_cast<int64_t>(QuantityNumber()) + delta;
  Surface().SetText(kQuantity, std::to_string(std::clamp<int64_t>(stepped, 0, m_limit)));
}

void CFillBookOrder::Refuse(const std::string &text, int focus) {
  MessageBox(text, "QEL", kFillRefusalBox);
  if (focus != 0)
    Surface().SetFocus(focus);
}

// Checks price, quantity and party in that order and stops at the first failure, so one press
// reports one problem.
bool CFillBookOrder::Validate() {
  plat::ControlSurface &s = Surface();
  // Written as a negation so that a NaN is refused as well.
  if (!(PriceNumber() > 0)) {
    Refuse("Missing Price.", kPrice);
    return false;
  }
  const int32_t quantity = QuantityNumber();
  if (quantity <= 0) {
    Refuse("Missing Quantity.", kQuantity);
    return false;
  }
  // What is left after the slices this dialog already sent.
  if (quantity > std::min(m_facts.leavesQuantity, m_limit)) {
    Refuse("You entered more shares than are left on this trade.", kQuantity);
    return false;
  }
  std::string party;
  if (IsAgency()) {
    party = s.GetText(kContra);
  } else {
    party = s.GetText(kAccount);
    // An empty account skips the permission check and falls to the "must enter" refusal below,
    // which names the real problem.
    if (!party.empty() && !m_desk.IsMyCustomer(party)) {
      MessageBox(fmt::sprintf("CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer "
                              "account %s.  Order not sent.",
                              party),
                 "QEL", plat::kMbOk | plat::kMbIconError);
      // Focus 0 leaves the focus where it is.
      Refuse("You don't have permission to trade in this prop account.", 0);
      return false;
    }
  }
  if (FillBookTrimmed(party).empty()) {
    Refuse("You must enter a contra/account for this trade.", IsAgency() ? kContra : kAccount);
    return false;
  }
  return true;
}

void CFillBookOrder::OnSend() {
  if (m_sending)
    return;
  if (!Validate())
    return;
  plat::ControlSurface &s = Surface();
  // One fill per press: the desk's boxes run inside the send, and a second
  // press there would fill the order twice.
  m_sending = true;
  s.Enable(kSend, false);
  // The price goes out as typed, not as the number Validate read from it.
  const int32_t left = m_desk.SendFill(QuantityNumber(), s.GetText(kPrice));
  m_sending = false;
  s.Enable(kSend, true);
  if (left > 0) {
    // The facts keep the quantities from the opening, so this limit is what shrinks between
    // slices: after 100 of 300 the desk answers 200, and 201 is then refused. With nothing left
    // the dialog closes even when Scale is ticked.
    m_limit = left;
    if (s.GetCheck(kScale) != 0)
      return;
  }
  EndDialog(plat::kIdOk);
}

// Lets the trade report change quantity and price in place and writes both back to the fields,
// where the next send picks them up. A cancelled report leaves the fields untouched.
void CFillBookOrder::OnActConfig() {
  if (!m_desk.HasTradeReport())
    return;
  int32_t quantity = QuantityNumber();
  double price = PriceNumber();
  if (!m_desk.EditTradeReport(quantity, price))
    return;
  Surface().SetText(kQuantity, std::to_string(quantity));
  Surface().SetText(kPrice, dov::FormatPriceText(price));
}

// Stops the quotes before the base closes the dialog; the cleared flag keeps OnDestroy from
// stopping them a second time.
void CFillBookOrder::OnCancel() {
  if (m_listening) {
    m_listening = false;
    m_desk.ListenToQuotes(false);
  }
  CDialogModel::OnCancel();
}

// Covers the ways out that skip OnCancel, such as the EndDialog after a send, and drops a catch-up
// still waiting.
void CFillBookOrder::OnDestroy() {
  KillTimer(kQuoteTimer);
  if (m_listening) {
    m_listening = false;
    m_desk.ListenToQuotes(false);
  }
  CDialogModel::OnDestroy();
}

} // namespace qel
