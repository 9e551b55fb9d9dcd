// The option chain window's hit-bid and take-offer sweeps: the checks of the
// click, the legs planned from the selected series' exchange quotes, the
// trader's confirmation, the two notices and the children through the
// option tickets' send path (in high-frequency mode as one order list), then
// the balance order.
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/GroupKey.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// Plans and sends a group of orders against several exchanges' quotes of the selected series, then
// follows them by their reports. OnHitBidTakeOffer() does the checks, the question and the
// sending; while it sends, m_sweepActive lets reports be stored but not judged, and
// CheckSweepComplete() catches up at the end. A tracked sweep keeps its id, target and executed
// total over several clicks until ResetHitBidTakeOffer() drops them. LoadSweepSettings() has to
// run first, since the plan takes its ranked exchanges from m_sweepDestinations.
constexpr const char *kOptionPointNClickSweepSource = "app\\trading\\windows\\OptionPointNClickSweep";
constexpr uint32_t kOptionPointNClickSweepErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr NumberSettingRow kOptionPointNClickConfirmSweepRow =
    FlagRow("OptionPointNClick", "ConfirmHitBidTakeOffer", "1");
constexpr NumberSettingRow kOptionPointNClickSuppressWarningsRow =
    FlagRow("OptionPointNClick", "HBTOSuppressAllWarning", "0");
constexpr TextSettingRow kOptionPointNClickSweepTifRow = TextRow("OptionPointNClick", "HitBidTakeOfferTif", "DAY");
constexpr NumberSettingRow kOptionPointNClickSweepCxlMinRow =
    NumberRow("OptionPointNClick", "HitBidTakeOfferTifCxlMin", "0", 0, 24 * 60);
constexpr NumberSettingRow kOptionPointNClickSweepCxlSecRow =
    NumberRow("OptionPointNClick", "HitBidTakeOfferTifCxlSec", "0", 0, 24 * 3600);
constexpr TextSettingRow kOptionPointNClickSweepDestRow = TextRow("OptionPointNClick", "HitBidTakeOfferDest1", "");
constexpr NumberSettingRow kOptionPointNClickSweepMaxQtyRow =
    NumberRow("OptionPointNClick", "HidBidTakeOfferMaxQty", "100", 1, 9999);
constexpr NumberSettingRow kOptionPointNClickWarnOnResetRow =
    FlagRow("OptionPointNClick", "HBTOWarnOnResetBeforeCompleted", "0");
constexpr NumberSettingRow kOptionPointNClickCountWarningRow = FlagRow("OptionPointNClick", "HBTOCountWarning", "0");
// The longest list id the children's list-id item carries.
constexpr size_t kOptionPointNClickListIdLength = 15;
// The position in this table is the rank, and each name is the default of the setting with the
// same number, so inserting a name in the middle shifts the defaults behind it.
constexpr const char *kOptionPointNClickSweepDestinations[] = {"ISE",  "CBOE", "AMEX", "PSE",    "PHLX", "BOX",
                                                               "NSDQ", "BATS", "C2",   "NSDQBX", "MIAMI"};

} // namespace

void COptionPointNClick::LoadSweepSettings() {
  // The ranked exchanges, "HitBidTakeOfferDest1" to "HitBidTakeOfferDest11".
  m_sweepDestinations.clear();
  // n moves on with the table, so each rank falls back to its own name: without a
  // HitBidTakeOfferDest3 setting, the third is "AMEX".
  int n = 1;
  for (const char *fallback : kOptionPointNClickSweepDestinations)
    m_sweepDestinations.push_back(
        ReadSetting(kOptionPointNClickSweepDestRow, fmt::sprintf("HitBidTakeOfferDest%i", n++), fallback));
  m_sweepTif = ReadSetting(kOptionPointNClickSweepTifRow);
}

void COptionPointNClick::LoadSweepQuestions() {
  m_confirmSweep = ReadSetting(kOptionPointNClickConfirmSweepRow) != 0;
  m_suppressSweepWarnings = ReadSetting(kOptionPointNClickSuppressWarningsRow) != 0;
}

// The picks live both here and in m_exchangeSource and are reset together. That happens before the
// surface test, so the state is cleared even when there are no controls to update.
void COptionPointNClick::ClearSweepSelection() {
  m_pickedBid = 0;
  m_pickedAsk = 0;
  m_exchangeSource->SetPicked(0, 0);
  if (!HasSurface())
    return;
  Surface().SetText(kWorstPrice, "");
  m_exchangeSource->Changed();
}

void COptionPointNClick::OnClickExchangeList(int row, int column, bool left) {
  if (!HasSurface() || row < 0 || row >= m_exchangeSource->RowCount())
    return;
  plat::ControlSurface &s = Surface();
  if (left) {
    m_pickedBid = 0;
    m_pickedAsk = 0;
    s.SetText(kWorstPrice, "");
    // A click on either of a side's two columns picks that side's price, so column 2 reads the
    // price from column 1, and column 5 from column 4.
    const bool bid = column == 1 || column == 2;
    const bool ask = column == 4 || column == 5;
    if (bid || ask) {
      // A cell without a readable price gives 0, which stands for no pick and leaves the worst
      // price empty.
      const double picked = ReadExchangeCellPrice(m_exchangeSource->CellText(row, bid ? 1 : 4)).value_or(0);
      (bid ? m_pickedBid : m_pickedAsk) = picked;
      // OnHitBidTakeOffer() reads this box as its limit, so a picked quote also counts there as a
      // worst price given by the trader.
      if (picked != 0)
        s.SetText(kWorstPrice, dov::FormatPriceText(picked));
    }
    m_exchangeSource->SetPicked(m_pickedBid, m_pickedAsk);
  }
  FillTicketFromExchangeQuote(row, column, !left);
  // A left click starts the exchange list again from its next fill.
  if (left)
    m_model->ClearExchangeRows();
  RebuildOptionList(false);
  m_exchangeSource->Changed();
  UpdateSellStockShort();
}

void COptionPointNClickVector::UpdateHitBidTakeOfferData(const OptionSweepOrderReport &order) {
  // A window without a sweep has an empty id; without this test a report with no group would match
  // it.
  if (order.groupId.empty())
    return;
  // Goes through its own copy of the list, so a window opened or closed meanwhile does not upset
  // the loop. Id and symbol both have to match.
  const std::vector<COptionPointNClick *> windows = Windows();
  for (COptionPointNClick *w : windows)
    if (w->SweepId() == order.groupId && w->SubscribedSymbol() == order.symbol)
      w->UpdateHitBidTakeOfferData(order);
}

void COptionPointNClick::UpdateHitBidTakeOfferData(const OptionSweepOrderReport &order) {
  // Children counted in a finished round are ignored. Stored again, a late report would exceed the
  // sent count, which is then 0, and raise the count warning.
  if (!HasSurface() || m_previousSweepOrders.count(order.key) != 0)
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kSweepStatus, "");
  if (!Checked(kUpdateMaxContracts))
    return;
  // Keyed by order, so a newer report replaces the older one and its fills are not counted twice.
  m_sweepOrders[order.key] = order;
  CheckSweepComplete();
}

void COptionPointNClick::CheckSweepComplete() {
  // While children are still being sent, the sent count is still growing and comparing it with the
  // reports would mean nothing.
  if (m_sweepActive || m_sweepId.empty())
    return;
  plat::ControlSurface &s = Surface();
  const size_t sent = static_cast<size_t>(m_sweepOrdersSent);
  // Waits until each sent child has reported at least once; before that no totals are shown.
  if (m_sweepOrders.size() == sent && sent > 0) {
    int64_t open = 0;
    int64_t executed = 0;
    for (const auto &[key, child] : m_sweepOrders) {
      open += child.leaves;
      executed += child.executed;
    }
    // Fills of earlier rounds are added to this round's. With a target of 50, 10 executed before,
    // and now 15 executed and 5 open, the status reads Targ 50, Comm 30, Exec 25, Open 5.
    const int64_t exec = m_sweepExecuted + executed;
    const auto number = [](int64_t n) { return n == 0 ? std::string("0") : dov::FormatWholeNumber(n, false); };
    s.SetText(kSweepStatus, fmt::sprintf("Targ:%s  Comm:%s  Exec:%s  Open:%s", number(m_sweepTarget),
                                         number(exec + open), number(exec), number(open)));
    if (open > 0)
      return;
    // The sums are kept in 64 bits and held to the largest 32-bit value before they are stored.
    m_sweepExecuted = static_cast<int32_t>(std::min<int64_t>(exec, std::numeric_limits<int32_t>::max()));
    // The round is over: its keys move to the ignored set and the sent count returns to 0, while
    // id, target and executed total stay for the next click.
    for (const auto &[key, child] : m_sweepOrders)
      m_previousSweepOrders.insert(key);
    m_sweepOrders.clear();
    m_sweepOrdersSent = 0;
    // Offers what is left of the target: 100 wanted and 60 executed leaves 40, and never less than
    // 0.
    s.SetText(kMaxContracts, std::to_string(std::max(0, m_sweepTarget - m_sweepExecuted)));
    const bool blocked = m_orders && m_orders->station.OptionTradingBlocked();
    s.Enable(kHitBid, !blocked);
    s.Enable(kTakeOffer, !blocked);
    BugOutLog(2, kOptionPointNClickSweepSource, __LINE__, "COptionPointNClick sweep %s complete: %i of %i executed",
              m_sweepId.c_str(), m_sweepExecuted, m_sweepTarget);
  } else if (m_sweepOrders.size() > sent) {
    // More children reported than were sent. With m_set the warning comes once per sweep id;
    // without it, each time this point is reached.
    if (!m_set || m_set->FirstCountWarning(m_sweepId)) {
      if (m_sweeps)
        m_sweeps->SendSweepNotice(
            fmt::sprintf("Error: HB/TO '%s' order map contains more orders than expected", m_sweepId), m_optionSymbol,
            m_branch);
      if (ReadSetting(kOptionPointNClickCountWarningRow) == 1)
        MessageBox("The Hit Bid/Take Offer sweep has entered an inconsistent state.  Please call the support desk.",
                   "QEL", kOptionPointNClickSweepErrorBox);
    }
  }
}

void COptionPointNClick::ResetHitBidTakeOffer() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Only a tracked sweep has a target above 0, so only that kind is reported as unfinished, for
  // instance at 60 of 100. This has to come before the counters are zeroed below.
  if (m_sweepTarget > 0 && m_sweepTarget != m_sweepExecuted) {
    if (m_sweeps)
      m_sweeps->SendSweepNotice("HB/TO has been reset before completion", m_optionSymbol, m_branch);
    if (ReadSetting(kOptionPointNClickWarnOnResetRow) == 1)
      MessageBox("Sweep was reset before it was completed", "QEL", kOptionPointNClickSweepErrorBox);
  }
  ClearSweepSelection();
  int32_t maxContracts = ReadSetting(kOptionPointNClickSweepMaxQtyRow);
  // Linked, the spin offers no more than the master has free; unlinked it
  // has no bounds of its own.
  const std::optional<int32_t> free = MasterFree();
  // With the setting at 100, a master with 30 free shows 30; one with 500 free shows 100, and the
  // spin still goes up to 500.
  if (free)
    maxContracts = std::min(maxContracts, *free);
  m_maxContractsSpin.SetRange(free ? 0 : -1, free ? *free : -1);
  s.SetText(kMaxContracts, std::to_string(maxContracts));
  // With the id gone, later reports of the old children match no sweep of this window and are not
  // taken.
  m_sweepId.clear();
  m_sweepOrders.clear();
  m_previousSweepOrders.clear();
  m_sweepOrdersSent = 0;
  m_sweepTarget = 0;
  m_sweepExecuted = 0;
  m_sweepActive = false;
  s.SetText(kSweepStatus, "");
  const bool blocked = m_orders && m_orders->station.OptionTradingBlocked();
  // Also brings back the button a tracked sweep had hidden. The loop treats both buttons alike, so
  // the master's side must be applied after it.
  for (const int id : {kHitBid, kTakeOffer}) {
    s.Enable(id, !blocked);
    s.Show(id, m_embedNewOrder);
  }
  s.Enable(kMaxContracts, true);
  // A master's sweeps go its way only.
  if (m_masterSide.starts_with('B'))
    s.Enable(kHitBid, false);
  else if (m_masterSide.starts_with('S'))
    s.Enable(kTakeOffer, false);
}

// Sending the balance and tracking the target exclude each other: checking one clears the other.
// The reset button shows only while tracking is on, and a click on either box ends the current
// sweep.
void COptionPointNClick::OnSweepCheck(int id) {
  plat::ControlSurface &s = Surface();
  if (id == kBidOfferForBalance && Checked(kBidOfferForBalance)) {
    s.SetCheck(kUpdateMaxContracts, 0);
    s.Show(kResetSweep, false);
  } else if (id == kUpdateMaxContracts) {
    const bool tracked = Checked(kUpdateMaxContracts);
    if (tracked)
      s.SetCheck(kBidOfferForBalance, 0);
    s.Show(kResetSweep, tracked);
  }
  ResetHitBidTakeOffer();
}

// Nothing goes out before the trader's answer. Up to then a refusal leaves the sweep's id and
// counters as they were, so a tracked sweep can go on at the next click. After it come the time in
// force, the id, the notices, the children in leg order, and at last the balance.
void COptionPointNClick::OnHitBidTakeOffer(SweepSide side) {
  if (side == SweepSide::kNone || !HasSurface() || !m_orders || !m_sweeps)
    return;
  plat::ControlSurface &s = Surface();
  // Shows the reason, moves the focus to the box at fault if one is named, and logs it. It returns
  // nothing, so a check can refuse and leave in one statement.
  const auto refuse = [this](const std::string &text, int focus = 0, uint32_t kind = plat::kMbOk) {
    MessageBox(text, kTitle, kind);
    if (focus != 0)
      Surface().SetFocus(focus);
    BugOutLog(3, kOptionPointNClickSweepSource, __LINE__, "COptionPointNClick::OnButtonHitbidTakeOffer: %s",
              text.c_str());
  };
  if (m_orders->station.OptionTradingBlocked())
    return refuse(option_order_text::kNotPermissioned);
  if (m_sweeps->RefuseWithoutCreditServer())
    return;
  const OptionChainRow *row =
      m_selectedRow >= 0 && m_selectedRow < m_chainSource->RowCount() ? m_model->Rows().At(m_selectedRow) : nullptr;
  if (!row)
    return refuse("No series selected.");
  const std::optional<int32_t> maxContracts = ReadSweepMaxContracts(s.GetText(kMaxContracts));
  if (!maxContracts)
    return refuse("Invalid Max Qty.", kMaxContracts);
  // Applies only while linked; a quantity equal to what is free passes. A master that can't be
  // found counts as 0 free, so a larger quantity is refused.
  if (const std::optional<int32_t> free = MasterFree(); free && *maxContracts > *free)
    return refuse("Hit Bit/Take Offer quantity exceeds outstanding master order quantity.", kMaxContracts);
  // The quote and the children go by m_series and m_optionSymbol, not by the row, so a selected
  // row that holds another series must stop the sweep.
  if (row->series != m_series)
    return refuse(option_chain_text::kSeriesMismatch);
  if (m_callPut != "CALL" && m_callPut != "PUT")
    return refuse("Invalid Put/Call Indicator.");
  OptionChainQuote quote;
  if (!m_view.ChainFeed().ReadChainQuote(m_optionSymbol, quote))
    return;

  // The limit: the worst price typed, else the best price.
  const bool hit = side == SweepSide::kHitBid;
  const std::string sideWord = hit ? "SL" : "BUY";
  const double best = hit ? quote.bid : quote.ask;
  const std::string worstText = TrimOptionOrderText(s.GetText(kWorstPrice));
  double worst = 0;
  if (!worstText.empty()) {
    const dov::NumberOr<double> read = dov::ReadNonNegativePrice(worstText, "worst price");
    if (!read) {
      BugOutLog(2, kOptionPointNClickSweepSource, __LINE__, "%s", read.error().Describe().c_str());
      return refuse("Invalid Price.", kWorstPrice);
    }
    worst = *read;
  }
  // An empty worst price and a typed 0 both mean the best price is the limit.
  const bool selection = worst > 0;
  const double limit = selection ? worst : best;
  // Worse depends on the side. Hitting a best bid of 2.50 with a worst price of 2.40 gives limit
  // 2.40 and true; with 2.60 the limit is 2.60 and this stays false. For take-offer a price above
  // the best ask is the worse one.
  const bool worseThanBest = selection && (hit ? worst < quote.bid : worst > quote.ask);
  const std::string limitText = m_orders->sends.NormalizePriceText(dov::FormatPriceText(limit));
  const std::string bestText = m_orders->sends.NormalizePriceText(dov::FormatPriceText(best));
  // Refuses a series without a price on this side, where the best is 0. Written as a negation, the
  // test refuses a value that is not a number as well.
  if (limitText.empty() || !(limit > 0))
    return refuse("Invalid Price.");

  // The legs.
  std::vector<SweepQuote> quotes;
  for (const OptionChainExchangeQuote &e : quote.exchanges)
    quotes.push_back({.exchange = e.exchange, .bid = e.bid, .bidSize = e.bidSize, .ask = e.ask, .askSize = e.askSize});
  const bool highFrequency = m_sweeps->HighFrequencySweep();
  SweepPlanInput plan{
      .side = side,
      .limit = limit,
      .destinations = m_sweepDestinations,
      .highFrequency = highFrequency,
      .highFrequencyRoutes = highFrequency ? m_sweeps->HighFrequencyRoutes() : std::vector<std::string>{},
      .routeForLetter = [this](const std::string &letter) { return m_sweeps->RouteForExchange(letter, m_subscribed); },
      .letterForExchange = {}};
  std::vector<SweepLeg> legs = PlanSweepLegs(quotes, plan);
  if (legs.empty())
    return refuse("No matching orders found.");
  if (!ValidateAccountAndBranch())
    return;
  // The high-frequency routes share Max Contracts between them.
  if (highFrequency)
    ShareSweepLegs(legs, *maxContracts);
  // The order decided here holds for the rest: contracts are handed out and children sent in it,
  // and the balance goes to the exchange of the first leg.
  OrderSweepLegs(legs, side);

  // The trader's answer.
  const bool balance = Checked(kBidOfferForBalance);
  const int32_t total = SweepConfirmTotal(legs, *maxContracts, balance);
  const std::string question = SweepQuestionText(side, worseThanBest, bestText, total, m_optionSymbol, limitText);
  // A worst price brings up the question even with confirmation turned off, while the suppress
  // setting silences it in both cases.
  const bool ask = (m_confirmSweep || selection) && !m_suppressSweepWarnings;
  if (ask) {
    // A sweep worse than the best price has No as its default button, so pressing Enter does not
    // send it.
    const uint32_t kind =
        plat::kMbYesNo | (worseThanBest ? plat::kMbIconWarning | plat::kMbDefButton2 : plat::kMbIconQuestion);
    if (MessageBox(question, kTitle, kind) != plat::kIdYes) {
      ClearSweepSelection();
      return;
    }
  }

  // The time in force, the id and the notices.
  std::string tif = m_sweepTif;
  // An empty sweep setting falls back to the time in force chosen on the ticket.
  if (tif.empty())
    tif = s.GetText(kTif);
  std::optional<int32_t> expiry;
  // The children do not carry GFT: they go as DAY with an expiry worked from New York time. The
  // clock is passed in seconds since midnight, so 10:30:15 is 37815.
  if (tif == "GFT") {
    const plat::SystemTime now = [] {
      plat::SystemTime t{};
      dov::GetNewYorkSystemTime(t);
      return t;
    }();
    const auto e = SweepGoodForTimeText(now.wHour * 3600 + now.wMinute * 60 + now.wSecond,
                                        ReadSetting(kOptionPointNClickSweepCxlMinRow),
                                        ReadSetting(kOptionPointNClickSweepCxlSecRow));
    // A time past the day's end is refused, never wrapped.
    if (!e)
      return refuse(option_order_text::kSpecifyGft);
    expiry = static_cast<int32_t>(std::stol(*e));
    tif = "DAY";
  }
  // A tracked sweep goes on under its id until its target is done.
  const bool tracked = Checked(kUpdateMaxContracts);
  // Without tracking each click gets a new id. With tracking, a click after 60 of 100 executed
  // keeps id, target and executed total and merely sends the remaining 40.
  if (!tracked || m_sweepTarget == 0) {
    m_sweepId = m_sweeps->MakeSweepId();
    m_sweepOrders.clear();
    // A target of 0 marks the sweep as untracked, so a reset gives no warning about it.
    m_sweepTarget = tracked ? *maxContracts : 0;
    m_sweepExecuted = 0;
  }
  // The target is zeroed again so that the next click asks for a new id instead of going on with
  // an empty one.
  if (m_sweepId.empty()) {
    m_sweepTarget = 0;
    ClearSweepSelection();
    return refuse("You have exceeded the number of Hit Bid/Take Offer orders allowed for the day.", 0,
                  kOptionPointNClickSweepErrorBox);
  }
  m_sweeps->SendSweepNotice("HB/TO SENT - " + question, m_optionSymbol, m_branch);
  m_sweeps->SendSweepNotice(SweepStateNoticeText(balance, Checked(kUpdateMaxContracts), worstText, *maxContracts),
                            m_optionSymbol, m_branch);

  // The children, best first, while Max Contracts has room.
  const RequestSender sender = m_orders->station.Sender();
  // High-frequency children go as one order list under an id of the day.
  std::string listId;
  std::string listKey;
  if (highFrequency) {
    const std::string made = m_sweeps->MakeOrderListId();
    if (!made.empty()) {
      // Branch, station and the day's id are joined by dashes: ABC, XY12 and 0001 give
      // "ABC-XY12-0001", 13 characters and within the limit of 15.
      listId = fmt::sprintf("%s-%s-%s", m_branch, sender.station, made);
      listKey = FormatGroupKey(m_branch, sender.station, listId);
    }
    // An id the children cannot carry whole would join them to another list.
    if (made.empty() || listKey.empty() || listId.size() > kOptionPointNClickListIdLength) {
      BugOutLog(1, kOptionPointNClickSweepSource, __LINE__,
                "COptionPointNClick::OnButtonHitbidTakeOffer() no order list id for '%s' (made '%s')", listId.c_str(),
                made.c_str());
      ClearSweepSelection();
      return refuse("Order list id creation failed.  Cannot send Hit Bid / Take Offer order list.", 0,
                    kOptionPointNClickSweepErrorBox);
    }
  }
  const OptionChainSeriesParts parts = ParseOptionChainSeries(m_series);
  std::string z; // once a child goes below the best price the rest follow
  std::string childTif = tif;
  // Sends one child and counts it in m_sweepOrdersSent if it went out. z and childTif are captured
  // by reference, so what markPrice() sets holds for each later call; it must be called before
  // send() for the same child.
  const auto send = [&](const std::string &route, int32_t quantity, const std::string &priceText, bool listed) {
    const OptionChainExtraItems items{.description = m_descr,
                                      .z = z,
                                      .dir = {},
                                      .expiry = expiry,
                                      .maxShow = std::nullopt,
                                      .minQuantity = std::nullopt,
                                      .quantity = quantity,
                                      .expiryDay = OptionExpiryDay(parts),
                                      .groupId = m_sweepId,
                                      .station = sender.station};
    NewOrderRequest request;
    const OptionOrderFill fill{.buy = !hit,
                               .call = m_callPut == "CALL",
                               .open = Checked(kOpen),
                               .positionOpenClose =
                                   m_orders->sends.OpenCloseFor(m_account, sideWord, quantity, m_optionSymbol),
                               .optionKey = m_optionSymbol,
                               .account = m_account,
                               .quantity = quantity,
                               .customer = m_customer,
                               .trader = sender.traderId,
                               .branch = m_branch,
                               .tif = childTif,
                               .destination = route,
                               .customerExtra = BuildOptionChainCustomerExtra(items),
                               .station = sender.station,
                               .covered = Checked(kCovered),
                               .uncovered = Checked(kUncovered),
                               .allOrNone = false,
                               .ob = false};
    FillOptionOrderRequest(request, fill);
    request.SetPriceText(priceText.c_str());
    if (listed && !listId.empty())
      request.SetOrderTextField16(listId);
    bool sent = false;
    if (!m_masterKey.empty()) {
      // The master's child carries the sweep's items beyond the master's own.
      OptionChainExtraItems childItems = items;
      // The sweep's id goes to the master's child as a parameter of its own, so it is left out of
      // the extra text, and the station with it.
      childItems.groupId.clear();
      childItems.station.clear();
      // The G in "IGE" is what sets the child's no-route-away flag; a z of "I" or an empty one
      // does not.
      sent = SendMasterChild(request, priceText, z.find('G') != std::string::npos, m_sweepId,
                             BuildOptionChainCustomerExtra(childItems));
      // The master's free quantity is read again after each child, so that the spins' upper bounds
      // keep up with what has been sent.
      if (const std::optional<int32_t> free = MasterFree()) {
        m_quantitySpin.SetRange(0, *free);
        m_maxContractsSpin.SetRange(0, *free);
      }
    } else {
      sent = m_orders->sends.SendNewOrder(request, {.route = route, .rateLimitFlag = 1});
    }
    if (sent)
      ++m_sweepOrdersSent;
    return sent;
  };
  // Once a child goes at a price other than the best of a worse-than-best
  // sweep, it and every later child are immediate-or-cancel.
  bool immediate = false;
  // Say bids of 2.50 and 2.45 are hit with a limit of 2.40. The first child keeps the chosen time
  // in force, the second differs from the best and turns immediate on, which nothing turns off
  // again. z is still picked per child, "IGE" for an exchange route and "I" for others.
  const auto markPrice = [&](double price, const std::string &route) {
    if (worseThanBest && price != best)
      immediate = true;
    if (immediate) {
      z = IsExchangeRoute(route) ? "IGE" : "I";
      childTif = "IOC";
    }
  };
  m_sweepOrdersSent = 0;
  // Raised for the whole sending, as message boxes or sends may let reports in: they are stored,
  // but the round is not judged with half its children sent. Each way out below has to lower it
  // again.
  m_sweepActive = true;
  int32_t contracts = 0;
  std::set<std::string> routes;
  const std::vector<int32_t> quantities = SweepChildQuantities(legs, *maxContracts);
  // Runs over the quantities, not the legs, so legs beyond the last quantity are not sent.
  for (size_t i = 0; i < quantities.size(); ++i) {
    const SweepLeg &leg = legs[i];
    const std::string priceText = m_orders->sends.NormalizePriceText(dov::FormatPriceText(leg.price));
    if (priceText.empty()) {
      m_sweepActive = false;
      refuse("Invalid Price; cancelling order.");
      ClearSweepSelection();
      return;
    }
    // A missing route costs only this leg. Its contracts are not added to the total, so the
    // balance order, if asked for, takes them up.
    if (leg.route.empty()) {
      refuse(fmt::sprintf("Route not found for '%s'; skipping order.", leg.letter));
      continue;
    }
    markPrice(leg.price, leg.route);
    routes.insert(leg.route);
    // Only contracts that really went out count, which keeps the order list's total and the
    // balance right when a send fails.
    if (send(leg.route, quantities[i], priceText, true))
      contracts += quantities[i];
  }
  if (highFrequency && contracts > 0) {
    const OptionSweepOrderList list{.key = listKey,
                                    .listId = listId,
                                    .station = sender.station,
                                    .account = m_account,
                                    .underlying = m_subscribed,
                                    .optionSymbol = m_optionSymbol,
                                    .contracts = contracts,
                                    .routes = routes};
    if (!m_sweeps->SendSweepOrderList(list))
      BugOutLog(1, kOptionPointNClickSweepSource, __LINE__,
                "COptionPointNClick::OnButtonHitbidTakeOffer() order list %s of sweep %s was not sent", listId.c_str(),
                m_sweepId.c_str());
  }
  // The balance rests at the limit on the first leg's exchange.
  if (balance && contracts < *maxContracts) {
    const std::string route = m_sweeps->RouteForExchange(legs.front().letter, m_subscribed);
    if (route.empty()) {
      refuse(fmt::sprintf("Route not found for '%s'; sweep for balance NOT SENT.", legs.front().letter));
    } else {
      // In a sweep worse than the best price the limit differs from the best, so the balance goes
      // immediate-or-cancel as well.
      markPrice(limit, route);
      // The balance rests on its own, outside the order list.
      send(route, *maxContracts - contracts, limitText, false);
    }
  }
  BugOutLog(2, kOptionPointNClickSweepSource, __LINE__,
            "COptionPointNClick::OnButtonHitbidTakeOffer() sweep %s: %i orders, %i contracts", m_sweepId.c_str(),
            m_sweepOrdersSent, contracts);
  // A tracked sweep holds the panel until its children have finished.
  if (tracked && m_sweepOrdersSent > 0) {
    // CheckSweepComplete() enables both buttons again once the children are done, but of the
    // methods here only ResetHitBidTakeOffer() shows the hidden one, so further clicks of a
    // tracked sweep stay on the same side.
    s.Show(hit ? kTakeOffer : kHitBid, false);
    for (const int id : {kHitBid, kTakeOffer, kMaxContracts})
      s.Enable(id, false);
  }
  ClearSweepSelection();
  s.SetFocus(kMaxContracts);
  // The balance choice holds for one sweep and must be checked anew for the next.
  s.SetCheck(kBidOfferForBalance, 0);
  // Has to be lowered before CheckSweepComplete(), which returns at once while it is set.
  m_sweepActive = false;
  // Children the router answered while they were being sent are counted now.
  if (tracked)
    CheckSweepComplete();
}

} // namespace qel
