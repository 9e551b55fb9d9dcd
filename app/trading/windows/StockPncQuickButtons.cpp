// The custom-quantity and quick-destination buttons of the stock
// point-and-click window: each fills the ticket for a buy at the best ask
// ("B") or a sell at the best bid ("S"), the quantity or the route taken from
// its row's caption, and with the panel's "1-Click" box checked sends it at
// once.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "app/trading/windows/StockPointNClick.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kStockPncQuickButtonsSource = "app\\trading\\windows\\StockPncQuickButtons";

// The row of a button among a panel's buy and sell buttons; -1 for none.
template <size_t N> int StockPncQuickRow(const std::array<int, N> &buys, const std::array<int, N> &sells, int id) {
  for (size_t n = 0; n < N; ++n)
    if (buys[n] == id || sells[n] == id)
      return static_cast<int>(n);
  return -1;
}

} // namespace

void CStockPointNClick::BindQuickButtons() {
  for (size_t n = 0; n < StockPncQuickPanels::kCustomBuys.size(); ++n)
    for (int id : {StockPncQuickPanels::kCustomBuys[n], StockPncQuickPanels::kCustomSells[n]})
      OnCommand(id, [this, id] { OnQuickButton(id); });
  for (size_t n = 0; n < StockPncQuickPanels::kQuickBuys.size(); ++n)
    for (int id : {StockPncQuickPanels::kQuickBuys[n], StockPncQuickPanels::kQuickSells[n]})
      OnCommand(id, [this, id] { OnQuickButton(id); });
}

void CStockPointNClick::OnQuickButton(int id) {
  using Q = StockPncQuickPanels;
  const int customRow = StockPncQuickRow(Q::kCustomBuys, Q::kCustomSells, id);
  const int quickRow = StockPncQuickRow(Q::kQuickBuys, Q::kQuickSells, id);
  const bool custom = customRow >= 0;
  const char *name = custom ? "CStockPointNClick::OnBnClickedButtonCustomQuantityBuySellSellShort()"
                            : "CStockPointNClick::OnButtonQuickdest()";
  BugOutLog(2, kStockPncQuickButtonsSource, __LINE__, "%s called", name);
  BugOutLog(2, kStockPncQuickButtonsSource, __LINE__, "%s Button ID: %i", name, id);
  StockPncOneClickView *view = m_view.OneClick();
  if (!HasSurface() || !view || m_subscribed.empty() || (customRow < 0 && quickRow < 0))
    return;
  plat::ControlSurface &s = Surface();
  StockPncFillRequest request;
  // The caption decides the side, not the place (the rows may be flipped).
  const bool buy = s.GetText(id) == "B";
  request.side = buy ? '1' : '2';
  request.price = m_quoteKnown ? (buy ? m_input.ask : m_input.bid) : 0.0;
  if (m_ticket->IsLinked()) {
    const std::string &price = m_ticket->LinkedMasterFacts().priceText;
    if (price == "MKT CLO")
      request.price = -2;
    else if (price == "MKT")
      request.price = -1;
    else if (const dov::NumberOr<double> number = dov::ReadPrice(price, "master price"))
      request.price = *number;
    else
      request.price = 0.0;
  }
  const StockPncClickRouting routing = view->ClickRouting(m_subscribed);
  if (custom) {
    const std::string caption = s.GetText(Q::kCustomEntryFrames[static_cast<size_t>(customRow)]);
    const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(caption, "custom quantity");
    if (!quantity) {
      // A caption that is no quantity fills nothing.
      BugOutLog(1, kStockPncQuickButtonsSource, __LINE__, "%s %s", name, quantity.error().Describe().c_str());
      return;
    }
    request.quantity = *quantity;
    request.route = m_view.IsNasdaqSymbol(m_subscribed) ? routing.defaultOtcQueName : "DEFAULT";
  } else {
    request.route = s.GetText(Q::kQuickEntryFrames[static_cast<size_t>(quickRow)]);
    request.quantity = 0;
    if (const std::optional<std::string> perSymbol = view->PerSymbolQuantity(m_subscribed)) {
      if (const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(*perSymbol, "per-symbol quantity"))
        request.quantity = *quantity;
      else
        BugOutLog(1, kStockPncQuickButtonsSource, __LINE__, "%s %s", name, quantity.error().Describe().c_str());
    }
  }
  request.tif = '0';
  m_ticket->FillFromClick(request, view->OneClickSettings().initialQuantity);
  if (s.GetCheck(custom ? Q::kCustomOneClick : Q::kQuickOneClick) != plat::kBstChecked)
    return;
  // A linked window sends the master's child without the confirmation;
  // any other goes through the ticket's own send.
  if (m_ticket->IsLinked())
    m_ticket->SendOrder(true);
  else
    m_ticket->OnButtonSendOrder();
  if (HasSurface())
    s.SetFocus(kBidList);
}

} // namespace qel
