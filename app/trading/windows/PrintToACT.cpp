/*
 * Runs the modal dialog that collects the trade report details for a pasted stock order. The
 * constructor derives the starting values from the order, RunActConfig lays the ticket's price and
 * quantity over them, and DoDataExchange then carries m_values to the controls and back. An
 * accepted OK returns the quantity and the price text; a refused one puts m_values back as it was.
 * The values live in the dialog object, so running the same object again starts from what it last
 * held.
 */
#include "app/trading/windows/PrintToACT.h"

#include <cstdio>
#include <limits>

#include "app/trading/windows/ErrBox.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kPrintToActSource = "PrintToACT";

void PrintToActFill(plat::ControlSurface &s, int id, const std::vector<std::string> &entries) {
  // Emptied first, so filling the list again does not double its entries.
  s.ResetContent(id);
  for (const std::string &entry : entries)
    s.AddString(id, entry);
}

// A price or a quantity read from the ticket's text: what does not read
// leaves the dialog's value (logged when the text held a number too large).
template <typename T> void PrintToActTake(const dov::NumberOr<T> &read, T &value) {
  if (read) {
    value = *read;
    return;
  }
  if (read.error().fault != dov::NumberFault::kEmpty && read.error().fault != dov::NumberFault::kNotANumber)
    BugOutLog(1, kPrintToActSource, __LINE__, "CStockPointNClick::OnActConfig() %s", read.error().Describe().c_str());
}

} // namespace

CPrintToACT::CPrintToACT(plat::WindowServices &services, PrintToActView &view, const StockPncPastedOrder &order)
    : CDialogModel(services, Template()), m_view(view), m_order(order) {
  PrintToActStart start = MakePrintToActValues(order, view.DocumentReachable());
  m_values = std::move(start.values);
  // Told while the dialog is still being constructed, so the trader sees this box before the
  // dialog itself.
  if (start.box)
    ErrBox(services, start.box->text, start.box->title);
  OnCommand(kNeither, [this] { OnClearingChoice(); });
  OnCommand(kAgu, [this] { OnClearingChoice(); });
  OnCommand(kQsr, [this] { OnClearingChoice(); });
  OnCommand(kUseSendTime, [this] { OnUseSendTime(); });
}

bool CPrintToACT::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  PrintToActFill(s, kL2, PrintToActModifiers(2));
  PrintToActFill(s, kL3, PrintToActModifiers(3));
  PrintToActFill(s, kL4, PrintToActModifiers(4));
  PrintToActFill(s, kOurCapacity, PrintToActCapacities(false));
  PrintToActFill(s, kContraCapacity, PrintToActCapacities(true));
  PrintToActFill(s, kRelatedMarketCenter, PrintToActMarketCentres());
  // The lists are filled before this call so that the stored combo texts have entries to match
  // when the values are loaded. The two handlers after it read check boxes, so they must follow
  // the load to set the enabled states correctly.
  CDialogModel::OnInitDialog();
  OnClearingChoice();
  OnUseSendTime();
  return true;
}

// The AGU choice forces "Clear" on and locks it. Moving to another choice only unlocks the box: it
// stays checked until the trader clears it.
void CPrintToACT::OnClearingChoice() {
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(kAgu) == plat::kBstChecked) {
    s.SetCheck(kClear, plat::kBstChecked);
    s.Enable(kClear, false);
  } else {
    s.Enable(kClear, true);
  }
}

// Checking the box wipes the time text. Unchecking it brings back the time held in m_values, not
// text typed since the last exchange; with none held, the current New York time is filled in, so
// 9:05:07 becomes "090507".
void CPrintToACT::OnUseSendTime() {
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(kUseSendTime) == plat::kBstChecked) {
    s.Enable(kTradeTime, false);
    s.SetText(kTradeTime, "");
    return;
  }
  s.Enable(kTradeTime, true);
  if (!m_values.tradeTime.empty()) {
    s.SetText(kTradeTime, m_values.tradeTime);
    return;
  }
  const plat::SystemTime now = m_view.NewYorkNow();
  char text[16];
  // The remainders keep each part to two digits, so the text fits the buffer with room to spare.
  std::snprintf(text, sizeof text, "%02i%02i%02i", now.wHour % 100, now.wMinute % 100, now.wSecond % 100);
  s.SetText(kTradeTime, text);
}

// The index is the button's position in ids, not its control id: with kNeither, kAgu, kQsr, a
// checked kQsr saves 2. When saving finds no button checked, index keeps its old value; when
// loading, an index outside the list leaves them all unchecked.
void CPrintToACT::ExchangeRadio(plat::DataExchange &dx, std::initializer_list<int> ids, int &index) {
  int i = 0;
  for (const int id : ids) {
    if (dx.saving()) {
      if (dx.surface().GetCheck(id) == plat::kBstChecked)
        index = i;
    } else {
      dx.surface().SetCheck(id, i == index ? plat::kBstChecked : plat::kBstUnchecked);
    }
    ++i;
  }
}

void CPrintToACT::ExchangeQuantity(plat::DataExchange &dx) {
  if (!dx.saving()) {
    dx.surface().SetText(kQuantity, std::to_string(m_values.quantity));
    return;
  }
  const auto read = dov::ReadQuantity32(dx.surface().GetText(kQuantity), "trade report quantity");
  if (!read) {
    BugOutLog(3, kPrintToActSource, __LINE__, "CPrintToACT::DoDataExchange() %s", read.error().Describe().c_str());
    MessageBox("Please enter an integer.", "QEL", plat::kMbOk | plat::kMbIconWarning);
    // Marks the exchange as failed and returns with the stored quantity untouched; DoDataExchange
    // has to test dx.failed() after the call to stop there.
    dx.Fail(kQuantity);
    return;
  }
  m_values.quantity = *read;
}

void CPrintToACT::ExchangePrice(plat::DataExchange &dx, int id, double &value, const char *field) {
  if (!dx.saving()) {
    dx.surface().SetText(id, dov::FormatPriceText(value));
    return;
  }
  const auto read = dov::ReadNonNegativePrice(dx.surface().GetText(id), field);
  if (!read) {
    BugOutLog(3, kPrintToActSource, __LINE__, "CPrintToACT::DoDataExchange() %s", read.error().Describe().c_str());
    MessageBox("Please enter a number.", "QEL", plat::kMbOk | plat::kMbIconWarning);
    dx.Fail(id);
    return;
  }
  value = *read;
}

// The check looks at the whole of m_values, but only a refusal meant for the given control counts
// here. One for another control is passed over, so that it is raised when that control's own turn
// comes and the mark lands on the right field. Loading is never refused.
bool CPrintToACT::Refuse(plat::DataExchange &dx, int control) {
  if (!dx.saving())
    return false;
  const auto refusal = CheckPrintToAct(m_values);
  if (!refusal || refusal->control != control)
    return false;
  MessageBox(refusal->text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  dx.Fail(control);
  return true;
}

void CPrintToACT::DoDataExchange(plat::DataExchange &dx) {
  // A refused OK leaves the values as they were, so Cancel afterwards
  // keeps the last accepted choices.
  const PrintToActValues before = m_values;
  const auto fail = [&] {
    m_values = before;
    return;
  };
  ExchangeRadio(dx, {kExecutingParty, kContraParty}, m_values.role);
  plat::DDX_Text(dx, kSide, m_values.side);
  // The failure test follows each numeric field directly; otherwise a second bad field would put
  // up another message box in the same OK.
  ExchangeQuantity(dx);
  if (dx.failed())
    return fail();
  plat::DDX_Text(dx, kSymbol, m_values.symbol);
  ExchangePrice(dx, kPrice, m_values.price, "trade report price");
  if (dx.failed())
    return fail();
  plat::DDX_Check(dx, kTradeThruExempt, m_values.tradeThroughExempt);
  plat::DDX_Check(dx, kClear, m_values.clear);
  plat::DDX_Check(dx, kReport, m_values.report);
  plat::DDX_CBString(dx, kOurCapacity, m_values.ourCapacity);
  plat::DDX_CBString(dx, kContraCapacity, m_values.contraCapacity);
  const std::pair<int, std::string *> checked[] = {{kContra, &m_values.contra},
                                                   {kGiveUp, &m_values.giveUp},
                                                   {kContraGiveUp, &m_values.contraGiveUp},
                                                   {kClearingNumber, &m_values.clearingNumber},
                                                   {kContraClearingNumber, &m_values.contraClearingNumber}};
  // Each text goes into m_values before Refuse runs, because the check reads the stored values and
  // not the controls. Fields further down still hold their earlier values at that point.
  for (const auto &[id, value] : checked) {
    plat::DDX_Text(dx, id, *value);
    if (Refuse(dx, id))
      return fail();
  }
  ExchangeRadio(dx, {kNeither, kAgu, kQsr}, m_values.clearingChoice);
  ExchangePrice(dx, kClearingPrice, m_values.clearingPrice, "clearing price");
  if (dx.failed())
    return fail();
  plat::DDX_CBString(dx, kL2, m_values.l2);
  plat::DDX_CBString(dx, kL3, m_values.l3);
  plat::DDX_CBString(dx, kL4, m_values.l4);
  plat::DDX_Check(dx, kUseSendTime, m_values.useSendTime);
  plat::DDX_Text(dx, kTradeTime, m_values.tradeTime);
  if (Refuse(dx, kTradeTime))
    return fail();
  plat::DDX_CBString(dx, kRelatedMarketCenter, m_values.relatedMarketCenter);
}

// The ticket's values are written before DoModal, so they are what the dialog shows and also what
// a refused OK falls back to. Cancel returns nothing but does not take them out of m_values again.
std::optional<ActConfigTicket> RunActConfig(CPrintToACT *dialog, const std::string &ticketPrice,
                                            const std::string &ticketQuantity, plat::WindowId parent) {
  if (!dialog)
    return std::nullopt;
  PrintToActTake(dov::ReadPrice(ticketPrice, "ticket price", dov::ReadMode::kPrefix), dialog->m_values.price);
  // The quantity edit's integer part.
  double quantity = dialog->m_values.quantity;
  // Read as a double so that a fraction is accepted and then cut off: 250.75 becomes 250. Text
  // that does not read leaves the dialog's own quantity in place.
  PrintToActTake(dov::ReadNonNegativePrice(ticketQuantity, "ticket quantity", dov::ReadMode::kPrefix), quantity);
  // Compared before the cast, since converting a double outside the int32_t range is undefined.
  // 3000000000 is above 2147483647, so it is logged and the old quantity stays.
  if (quantity <= std::numeric_limits<int32_t>::max())
    dialog->m_values.quantity = static_cast<int32_t>(quantity);
  else
    BugOutLog(1, kPrintToActSource, __LINE__, "CStockPointNClick::OnActConfig() ticket quantity %s refused: too large",
              ticketQuantity.c_str());
  if (dialog->DoModal(parent) != plat::kIdOk)
    return std::nullopt;
  // Both come from m_values after the accepted exchange, so they carry the trader's edits; the
  // price text is cut to at most 16 characters.
  return ActConfigTicket{dialog->m_values.quantity, dov::FormatPriceText(dialog->m_values.price).substr(0, 16)};
}

} // namespace qel
