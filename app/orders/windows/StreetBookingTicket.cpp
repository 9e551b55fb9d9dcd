/*
 * Holds what the street booking tickets have in common: building the controls, filling them,
 * checking the input and sending. OnButtonSend drives the path: ValidateOrder, then SendOrder,
 * then closing unless the ticket is to be kept open. The Validate and Read helpers store checked
 * input in members such as m_strBranch, m_quantityValue and m_strAccount; BookingFields gathers
 * those, so it belongs after them. The booking travels in m_record, from which ConfirmedRequest
 * makes the request that SendConfirmed sends.
 */
#include "app/orders/windows/StreetBookingTicket.h"

#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/Validators.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kStreetTicketSource = "StreetBookingTicket.cpp";

} // namespace

CStreetBookingTicket::CStreetBookingTicket(plat::WindowServices &services, const plat::DialogTemplate &tmpl,
                                           const StreetBookingRoles &view, int tifList, const char *traceName)
    : CDialogModel(services, tmpl), m_view(view), m_quantity(services), m_quantitySpin(services), m_price(services),
      m_tif(tifList), m_record(std::make_unique<dov::ZovevOrder>()), m_traceName(traceName) {}

// Defaulted here, where ZovevOrder.h is included, because deleting m_record needs the complete
// type.
CStreetBookingTicket::~CStreetBookingTicket() = default;

void CStreetBookingTicket::AddPriceKeys(std::vector<plat::ControlTemplate> &controls, int x, int y,
                                        std::initializer_list<std::pair<int, const char *>> steps) {
  // Lays out keys 1 to 9 in rows of three and relies on their ids running on from kKey1. For digit
  // 4 the label is "5", placed at x + 18, y + 16.
  for (int digit = 0; digit < 9; ++digit)
    controls.push_back(Ctl(kKey1 + digit, ControlKind::kButton, std::to_string(digit + 1), x + digit % 3 * 18,
                           y + digit / 3 * 16, 16, 14));
  controls.push_back(Ctl(kKey0, ControlKind::kButton, "0", x + 18, y + 48, 16, 14));
  controls.push_back(Ctl(kClear, ControlKind::kButton, "C", x, y + 48, 16, 14));
  controls.push_back(Ctl(kBackspace, ControlKind::kButton, "<=", x + 36, y + 48, 16, 14));
  int at = 0;
  for (const auto &[id, label] : steps) {
    // The step keys fill two columns to the right of the digits, row by row: the fourth (at = 3)
    // lands at x + 84, y + 14.
    controls.push_back(Ctl(id, ControlKind::kButton, label, x + 58 + at % 2 * 26, y + at / 2 * 14, 24, 12));
    ++at;
  }
}

// The branch label's id comes from the caller, and ShowExtraAndBranch has to be given the same one
// or the label will not be hidden along with its box.
void CStreetBookingTicket::AddRouting(std::vector<plat::ControlTemplate> &controls, int x, int y, int height, int rowY,
                                      int branchLabel) {
  controls.push_back(Ctl(-1, ControlKind::kGroup, "Routing", x, y, 180, height));
  controls.push_back(Ctl(kContraLabel, ControlKind::kStatic, "Executing Broker :", x + 6, rowY + 2, 64, 8));
  controls.push_back(
      Ctl(kContra, ControlKind::kDropList, "", x + 74, rowY, 60, 80, plat::kCsSorted | plat::kCsVScroll));
  controls.push_back(Ctl(kClearingLabel, ControlKind::kStatic, "Prime Broker :", x + 6, rowY + 18, 64, 8));
  controls.push_back(
      Ctl(kClearing, ControlKind::kDropList, "", x + 74, rowY + 16, 60, 80, plat::kCsSorted | plat::kCsVScroll));
  controls.push_back(Ctl(branchLabel, ControlKind::kStatic, "Branch :", x + 6, rowY + 34, 64, 8));
  controls.push_back(Ctl(kBranch, ControlKind::kEdit, "", x + 74, rowY + 32, 40, 12, kEditStyle | plat::kCsUpper));
}

void CStreetBookingTicket::AddSendButtons(std::vector<plat::ControlTemplate> &controls, int x, int y, int buttonsY) {
  controls.push_back(Ctl(kExecutedInternally, ControlKind::kCheck,
                         "Trade executed internally.\nBook a ticket for clearing purposes.", x, y, 180, 20));
  controls.push_back(Ctl(kKeepOpen, ControlKind::kCheck, "", 194, buttonsY, 16, 16));
  controls.push_back(
      Ctl(kSend, ControlKind::kButton, "&Send", 250, buttonsY, 50, 14, plat::kCsDefault | plat::kCsGroup));
  controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 310, buttonsY, 50, 14));
}

const dov::ZovevOrder &CStreetBookingTicket::Record() const { return *m_record; }

bool CStreetBookingTicket::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

// Returns false in every case so that a check can show its text and fail in one statement. A focus
// of 0 leaves the focus where it is. The surface is tested after the message box because the
// ticket may be gone by the time the box is closed.
bool CStreetBookingTicket::Refuse(const std::string &text, int focus) {
  MessageBox(text, "QEL", kErrorBox);
  if (focus != 0 && HasSurface())
    Surface().SetFocus(focus);
  return false;
}

void CStreetBookingTicket::AttachSharedControls(std::initializer_list<int> steps) {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_price.Attach(*this, kPrice);
  m_tif.Attach(*this, kTif);
  m_keepOpen.Attach(*this, kKeepOpen);
  std::vector<int> keys;
  // Counts on kKey0 following directly after the id of key 9, so that the loop covers the ten
  // digits and nothing else.
  for (int id = kKey1; id <= kKey0; ++id)
    keys.push_back(id);
  keys.push_back(kBackspace);
  keys.insert(keys.end(), steps);
  for (int id : keys) {
    // Each button writes to the price box, and m_keys keeps it alive for as long as the ticket
    // needs it. A second call would add a second set.
    auto key = std::make_unique<CPriceButton>(Services());
    key->m_pTarget = kPrice;
    key->Attach(*this, id);
    m_keys.push_back(std::move(key));
  }
}

void CStreetBookingTicket::ShowExtraAndBranch(int branchLabel) {
  plat::ControlSurface &s = Surface();
  const bool showExtra = m_view.settings.ShowExtraCustomerField();
  if (showExtra)
    s.SetText(kExtraLabel, m_view.settings.ExtraCustomerLabel());
  s.Show(kExtraLabel, showExtra);
  s.Show(kExtra, showExtra);

  // The branch is offered only to traders who may choose accounts.
  m_strBranch = m_view.trader.Branch();
  // Kept for ValidateBranch, which decides by it whether the branch box is read at all, so this
  // method must run before the first send.
  m_canTradeAccounts = m_view.trader.CanTradeAccounts();
  s.Show(branchLabel, m_canTradeAccounts);
  s.Show(kBranch, m_canTradeAccounts);
  s.SetText(kBranch, m_strBranch);
}

void CStreetBookingTicket::FillRecentSymbolsAndAccounts() {
  plat::ControlSurface &s = Surface();
  // Both lists are emptied first, so filling them again does not double the entries.
  s.ResetContent(kRecentSymbols);
  for (const std::string &symbol : m_view.securities.RecentSymbols())
    s.AddString(kRecentSymbols, symbol);
  s.ResetContent(kAccount);
  for (const std::string &account : m_view.customers.CustomerChoices())
    s.AddString(kAccount, account);
}

void CStreetBookingTicket::FillCaptionAndBrokers(const char *caption) {
  plat::ControlSurface &s = Surface();
  s.SetTitle(caption);
  FillStreetBrokerBox(s, kContra, m_view.settings.ContraBrokerList());
  FillStreetBrokerBox(s, kClearing, m_view.settings.ClearingBrokerList());
}

void CStreetBookingTicket::TakeSide(int id, const char *side) {
  // A button that is not the checked one must not change the side.
  if (!Checked(id))
    return;
  plat::ControlSurface &s = Surface();
  m_strSide = side;
  s.SetFocus(kQuantity);
  // With a quantity already entered the selection is dropped, so that the next key typed does not
  // replace the number.
  if (m_quantity.GetValue() > 0)
    s.SetSel(kQuantity, -1, -1);
}

void CStreetBookingTicket::OnTifChanged() {
  plat::ControlSurface &s = Surface();
  const int index = s.GetCurSel(kTif);
  if (index < 0)
    return;
  // The member keeps the list's own text; BookingFields turns it into the entry's name when the
  // booking is made.
  m_strTif = s.GetItemText(kTif, index);
  s.SetText(kTifDescription, GetTifEntryDescription(m_strTif.c_str()));
}

std::optional<std::string> CStreetBookingTicket::ChosenRecentSymbol() {
  plat::ControlSurface &s = Surface();
  const int index = s.GetCurSel(kRecentSymbols);
  if (index < 0)
    return std::nullopt;
  std::string symbol = s.GetItemText(kRecentSymbols, index);
  if (symbol.empty())
    return std::nullopt;
  return symbol;
}

// Once the user has set an account, a change of symbol no longer overwrites it.
void CStreetBookingTicket::ApplyDefaultAccount(const std::string &symbol, bool option) {
  if (m_bAccountSetByUser)
    return;
  m_strAccount = m_view.customers.DefaultAccountFor(symbol, option);
  Surface().SetText(kAccount, m_strAccount);
}

// Without the right to choose accounts the box is hidden, so its text is ignored and the station's
// branch is read again. Otherwise the trimmed text is checked first, and m_strBranch changes only
// if it passes.
bool CStreetBookingTicket::ValidateBranch() {
  if (!m_canTradeAccounts) {
    m_strBranch = m_view.trader.Branch();
    return true;
  }
  plat::ControlSurface &s = Surface();
  const std::string branch = TrimStreetText(s.GetText(kBranch));
  if (const auto refusal = CheckStreetBranch(branch))
    return Refuse(*refusal, kBranch);
  m_strBranch = branch;
  s.SetText(kBranch, branch);
  return true;
}

// A whole number of shares or contracts.
bool CStreetBookingTicket::ValidateQuantity() {
  const double quantity = m_quantity.GetValue();
  // Written as a negation so that a NaN is refused too, which quantity <= 0 would let through.
  if (!(quantity > 0))
    return Refuse(street_text::kBadQuantity, kQuantity);
  // Has to come before the cast below, because converting a double beyond int32_t's range is
  // undefined.
  if (quantity > kMaxQuantity) {
    BugOutLog(2, kStreetTicketSource, __LINE__, "%s::ValidateOrder quantity %.0f refused", m_traceName, quantity);
    return Refuse(street_text::kBadQuantity, kQuantity);
  }
  m_quantityValue = static_cast<int32_t>(quantity);
  return true;
}

// nullopt means the user has already been told, so the caller just stops. m_strAccount takes the
// typed text even when it is refused.
std::optional<KtwCustomer> CStreetBookingTicket::ReadAccount() {
  m_strAccount = TrimStreetText(Surface().GetText(kAccount));
  if (const auto refusal = CheckStreetAccount(m_strAccount)) {
    Refuse(*refusal, kAccount);
    return std::nullopt;
  }
  std::optional<KtwCustomer> customer = m_view.customers.FindOrAddCustomer(m_strAccount);
  if (!customer)
    Refuse(street_text::kCustomerNotAdded, 0);
  return customer;
}

// An empty extra is allowed and comes back as an empty string; only nullopt means refused. Callers
// must therefore test the optional and not the text.
std::optional<std::string> CStreetBookingTicket::ReadCustomerExtra() {
  plat::ControlSurface &s = Surface();
  std::string extra = TrimStreetText(s.GetText(kExtra));
  if (!extra.empty() && !ValidateCustomerExtra(extra, true, GetSafeHwnd())) {
    s.SetFocus(kExtra);
    return std::nullopt;
  }
  s.SetText(kExtra, extra);
  return extra;
}

bool CStreetBookingTicket::ValidateBrokers() {
  plat::ControlSurface &s = Surface();
  m_strContraBroker = TrimStreetText(s.GetText(kContra));
  m_strClearingBroker = TrimStreetText(s.GetText(kClearing));
  // One check covers both brokers, so the length of the first tells which box to go to: "RUZ"
  // leads to the contra box, while "RUZA" with no clearing broker leads to the clearing box.
  if (const auto refusal = CheckStreetBrokers(m_strContraBroker, m_strClearingBroker))
    return Refuse(*refusal, m_strContraBroker.size() == 4 ? kClearing : kContra);
  return true;
}

StreetBookingFields CStreetBookingTicket::BookingFields(const std::string &symbol,
                                                        const std::string &customerExtra) const {
  return {.branch = m_strBranch,
          .side = m_strSide,
          .quantity = m_quantityValue,
          .symbol = symbol,
          .priceText = m_strPrice,
          .tif = GetTifEntryName(m_strTif.c_str()),
          .account = m_strAccount,
          .deliverTo = m_strClearingBroker,
          .contra = m_strContraBroker,
          .customerExtra = customerExtra};
}

// m_record must be filled before this is called. nullopt means the booking was not confirmed, and
// then nothing may be sent.
std::optional<NewOrderRequest> CStreetBookingTicket::ConfirmedRequest() {
  NewOrderRequest request;
  request.FromZovevOrder(*m_record, m_view.trader.Sender());
  if (!ConfirmStreetBooking(m_view, request))
    return std::nullopt;
  return request;
}

int CStreetBookingTicket::SendConfirmed(NewOrderRequest &request) {
  const int result = m_view.sends.SendNewOrder(request, StreetBookingSendArgs(request)) ? 1 : 0;
  // The account joins the customer choices only after the order has gone, so a failed send leaves
  // the list alone.
  if (result == 1)
    m_view.customers.AddCustomerChoice(m_strAccount);
  return result;
}

void CStreetBookingTicket::OnButtonSend() {
  if (!ValidateOrder())
    return;
  // A result of 0 is logged and does not by itself keep the ticket open; that is decided by the
  // test below.
  if (SendOrder() == 0)
    BugOutLog(4, kStreetTicketSource, __LINE__, "%s::OnButtonSend() Did not send order", m_traceName);
  // Sending can put up dialogs, so the ticket may have lost its surface by now. HasSurface must be
  // tested first, because Checked reads from the surface.
  if (!HasSurface() || Checked(kKeepOpen))
    return;
  // Called before EndDialog, while the controls can still be read.
  OnClosingAfterSend();
  EndDialog(plat::kIdOk);
}

} // namespace qel
