// The point-and-click window's join and improve panel and its sweep panel:
// a press joins or improves the inside (loading the ticket, or sending at
// once), or sweeps the displayed book with one child per level and an
// order for the balance. The plans are StockPncHitTake's; the window reads
// its controls, asks its questions and sends.
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/trading/pnc/StockPncHitTake.h"
#include "app/trading/windows/StockPncHitTakeView.h"
#include "app/trading/windows/StockPointNClick.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Log entries from these panels carry the main window's source name, so they are found together
// with the window's own.
constexpr const char *kStockPncHitTakeSource = "app\\trading\\windows\\StockPointNClick";

// Gives no value for any other control id, which makes OnButtonJoinPennyBidOffer ignore the press.
std::optional<StockPncJoinButton> StockPncJoinButtonOf(int id) {
  switch (id) {
  case CStockPointNClick::kJoinBid:
    return StockPncJoinButton::kJoinBid;
  case CStockPointNClick::kPennyBid:
    return StockPncJoinButton::kPennyBid;
  case CStockPointNClick::kJoinOffer:
    return StockPncJoinButton::kJoinOffer;
  case CStockPointNClick::kPennyOffer:
    return StockPncJoinButton::kPennyOffer;
  default:
    return std::nullopt;
  }
}

} // namespace

// Fills branch and returns true when the press may go on. A logon that cannot trade the empty
// account gets its own branch and the branch box is not read; for others the box is checked, and a
// refusal shows its message, puts the focus there and returns false.
bool CStockPointNClick::PanelBranch(const OrderEntryRoles &entry, std::string &branch) {
  plat::ControlSurface &s = Surface();
  if (!entry.accounts.CanTradeAccount("")) {
    branch = entry.accounts.GetBranch();
    return true;
  }
  const StockPncBranchCheck check = CheckPanelBranch(s.GetText(StockPncTicketPane::kBranch));
  if (!check.refusal.empty()) {
    MessageBox(check.refusal, kStockPncBoxCaption,
               check.errorBox ? plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal : plat::kMbOk);
    s.SetFocus(StockPncTicketPane::kBranch);
    return false;
  }
  branch = check.branch;
  // The checked form goes back into the box, so the trader sees the branch the order will carry.
  s.SetText(StockPncTicketPane::kBranch, branch);
  return true;
}

// Has three results: 0 when the symbol has no quantity of its own, no value when the stored text
// does not read, and otherwise the number. The caller must keep the first two apart, since 0 falls
// back to the initial quantity while no value ends the press.
std::optional<int32_t> CStockPointNClick::PanelPerSymbolQuantity(StockPncOneClickView &oneClick) {
  const std::optional<std::string> text = oneClick.PerSymbolQuantity(m_subscribed);
  if (!text)
    return 0;
  const auto read = dov::ReadQuantity32(*text, "DefaultInitQtyOverrides", dov::ReadMode::kPrefix);
  if (!read) {
    BugOutLog(1, kStockPncHitTakeSource, __LINE__, "panel order refused: %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// Prices the pressed side from the inside quote, then takes one of two roads: with
// confirmImprovedMarket on it only loads the ticket for the trader to send, and with it off it
// builds the order and sends it at once.
void CStockPointNClick::OnButtonJoinPennyBidOffer(int button) {
  BugOutLog(2, kStockPncHitTakeSource, __LINE__, "CStockPointNClick::OnButtonJoinPennyBidOffer() called");
  StockPncTicketView *ticket = m_view.TicketView();
  StockPncOneClickView *oneClick = m_view.OneClick();
  StockPncHitTakeView *panels = m_view.HitTake();
  const std::optional<StockPncJoinButton> pressed = StockPncJoinButtonOf(button);
  if (m_subscribed.empty() || !ticket || !oneClick || !panels || !pressed)
    return;
  const OrderEntryRoles entry = ticket->OrderEntry();
  std::string branch;
  if (!PanelBranch(entry, branch))
    return;
  const std::optional<MaxShowSecurity> security = ticket->SecurityOf(m_subscribed);
  // A symbol without a security passes 0.0 for both prices.
  const StockPncJoinSide side =
      JoinButtonSide(*pressed, security ? security->bid : 0.0, security ? security->ask : 0.0);
  const StockPncHitTakeSettings settings = panels->HitTakeSettings();
  const StockPncClickRouting routing = oneClick->ClickRouting(m_subscribed);
  const std::optional<int32_t> perSymbol = PanelPerSymbolQuantity(*oneClick);
  if (!perSymbol)
    return;
  // This road ends in FillTicket and sends nothing. The per-symbol quantity may be 0 here, so the
  // initial quantity goes along with it.
  if (settings.confirmImprovedMarket) {
    StockPncFillRequest fill;
    fill.side = side.side;
    fill.price = side.price;
    fill.route = routing.symbol.nasdaq ? routing.queNameForOtcImprovement : "DEFAULT";
    fill.quantity = *perSymbol;
    FillTicket(fill, settings.initialQuantity);
    return;
  }
  StockPncJoinOrderInput input;
  input.symbol = routing.symbol;
  input.side = side.side;
  input.defaultShort = Surface().GetCheck(StockPncTicketPane::kDefaultShort) == 1;
  // A per-symbol quantity of 300 is used as it is; 0 gives the initial quantity, 500 by default.
  input.quantity = *perSymbol > 0 ? *perSymbol : settings.initialQuantity;
  // The price text is cut to 31 characters, the same limit the sweep's normalize keeps.
  input.priceText = entry.checks.NormalizePriceText(dov::FormatPriceText(side.price), false, false).substr(0, 31);
  input.orBetter = settings.defaultToOrBetter;
  input.routes = routing.routes;
  input.queNameForOtcImprovement = routing.queNameForOtcImprovement;
  input.defaultStockDestination = routing.defaultStockDestination;
  const StockPncJoinOrder order = BuildJoinOrder(input);
  // A refusal ends the press before anything is sent. The message box closes first, and then the
  // focus moves to the symbol if that is what needs changing.
  if (!order.refusal.empty()) {
    MessageBox(order.refusal, kStockPncBoxCaption,
               order.errorBox ? plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal : plat::kMbOk);
    if (order.focusSymbol)
      Surface().SetFocus(kSymbol);
    return;
  }
  // A typed account wins; the default for the symbol is looked up only when the box is empty.
  std::string account = Surface().GetText(StockPncTicketPane::kAccount);
  if (account.empty())
    account = entry.accounts.GetDefaultAccountForSymbol(m_subscribed);
  TextOrderArgs args;
  args.orderLines = order.orderText;
  args.customer = account;
  args.quantityText = std::to_string(input.quantity);
  args.side = order.sideWord;
  args.priceText = input.priceText;
  args.throttle = 1;
  args.newOrder = 1;
  args.branch = branch;
  args.route = order.destination;
  args.symbol = m_subscribed;
  args.timeInForce = "DAY";
  entry.checks.SendOrderMessage(args);
}

// Puts the panel back to rest after a press: the one-click prices and orders of both sides are
// dropped and the sending mark comes off. The sweep calls it on each way out once the mark is set,
// or the panel would go on counting as sending. The sweep id and the running totals stay, because
// a later round needs them.
void CStockPointNClick::EndSweepPress() {
  m_oneClick.bidPrice = m_oneClick.askPrice = 0.0;
  m_oneClick.bidOrder.clear();
  m_oneClick.askOrder.clear();
  m_quick.Sweep().SetSending(false);
}

void CStockPointNClick::ResetHitBidTakeOffer() {
  // Cleared before the surface test, so the totals start over even when there is no window to
  // redraw.
  m_sweep = {};
  if (!HasSurface())
    return;
  const StockPncQuickPanels::Choice choice = QuickChoice();
  // The linked facts are read only while a master is linked. Without one the free quantity passed
  // on is 0.
  const StockPncMasterFacts *master = m_ticket->IsLinked() ? &m_ticket->LinkedMasterFacts() : nullptr;
  std::optional<int32_t> maximum;
  if (StockPncHitTakeView *panels = m_view.HitTake())
    maximum = panels->HitTakeSettings().maxQuantity;
  m_quick.ResetHitBidTakeOffer(m_setup.mask, {.side = choice.masterSide, .free = master ? master->Unworked() : 0},
                               maximum);
  // A round that hid the other button gives it back while the panel shows.
  plat::ControlSurface &s = Surface();
  for (int id : {kHitBid, kTakeOffer})
    s.Show(id, s.IsVisible(kSweepFrame));
}

// Checks the branch, Max Qty and the linked master, collects the levels down to the limit, asks
// the trader, then sends one child per level and perhaps an order for the balance. With a master
// linked the orders go out as its children; without one they go through the order-entry roles.
void CStockPointNClick::OnButtonHitbidTakeOffer(int button) {
  BugOutLog(2, kStockPncHitTakeSource, __LINE__, "CStockPointNClick::OnButtonHitbidTakeOffer() called");
  StockPncTicketView *ticket = m_view.TicketView();
  StockPncOneClickView *oneClick = m_view.OneClick();
  StockPncHitTakeView *panels = m_view.HitTake();
  if (m_subscribed.empty() || !ticket || !oneClick || !panels || (button != kHitBid && button != kTakeOffer))
    return;
  plat::ControlSurface &s = Surface();
  const OrderEntryRoles entry = ticket->OrderEntry();
  std::string branch;
  if (!PanelBranch(entry, branch))
    return;
  // Max Qty as the trader typed it; a number that does not read is refused
  // like an empty one.
  int32_t maxQuantity = 0;
  if (const auto read = dov::ReadQuantity32(s.GetText(kMaxQty), "Max Qty"); read)
    maxQuantity = *read;
  else
    BugOutLog(1, kStockPncHitTakeSource, __LINE__, "sweep: %s", read.error().Describe().c_str());
  StockPncMasterView *masters = ticket->Masters();
  std::optional<StockPncMasterFacts> master;
  if (m_ticket->IsLinked()) {
    // The master is looked up afresh instead of using the ticket's stored facts, as its open
    // quantity may have changed. A master that is not found gets the same refusal as one with too
    // little left. With 1000 open, a Max Qty of 1000 passes and 1001 is refused. Past this test a
    // filled master also proves that masters is not null, which the code below relies on.
    master = masters ? masters->FindMaster(m_ticket->LinkedMaster()) : std::nullopt;
    if (!master || maxQuantity > master->Unworked()) {
      MessageBox("Max Quantity exceeds remaining open quantity on Master.", kStockPncBoxCaption, plat::kMbOk);
      s.SetFocus(kMaxQty);
      return;
    }
  }
  const bool hitBid = button == kHitBid;
  const bool defaultShort = s.GetCheck(StockPncTicketPane::kDefaultShort) == 1;
  // Hitting the bid sells, as SSHRT when the default-short box is ticked and as SL otherwise.
  // Taking the offer is a BUY whatever that box says.
  const std::string sideWord = hitBid ? (defaultShort ? "SSHRT" : "SL") : "BUY";
  const std::optional<MaxShowSecurity> security = ticket->SecurityOf(m_subscribed);
  const double bestBid = security ? security->bid : 0.0;
  const double bestAsk = security ? security->ask : 0.0;
  double worstPrice = 0.0;
  if (const std::string typed = s.GetText(kWorstPrice); !typed.empty()) {
    // A worst price that does not read leaves the sweep at the inside.
    if (const auto read = dov::ReadPrice(typed, "Worst Price"); read)
      worstPrice = *read;
    else
      BugOutLog(1, kStockPncHitTakeSource, __LINE__, "sweep: %s", read.error().Describe().c_str());
  }
  // The stored one-click price of the swept side is read here, so EndSweepPress, which sets it to
  // 0, must not run earlier in the press.
  const StockPncSweepLimit limit =
      ChooseSweepLimit(hitBid, worstPrice, hitBid ? m_oneClick.bidPrice : m_oneClick.askPrice, bestBid, bestAsk);
  // The lambda holds entry by reference and is also stored in the plan, so neither may be kept
  // beyond this press.
  const auto normalize = [&entry](const std::string &text) {
    return entry.checks.NormalizePriceText(text, false, false).substr(0, 31);
  };
  const std::string limitText = normalize(dov::FormatPriceText(limit.limit));
  const std::string nbboText = normalize(dov::FormatPriceText(hitBid ? bestBid : bestAsk));
  const StockPncClickRouting routing = oneClick->ClickRouting(m_subscribed);
  const StockPncSymbolFacts &symbol = routing.symbol;
  // One of the three tests is enough to have the book's sizes taken as shares.
  const bool inShares = symbol.Canadian() || symbol.MarketSuffixM() || oneClick->IsOtcSymbol(m_subscribed);
  // A sell sweeps the displayed bids and a buy sweeps the displayed offers.
  const StockPncBookRowsShown rows(hitBid ? m_sides.bids : m_sides.asks);
  const StockPncSweepLevels levels =
      CollectSweepLevels(rows, !hitBid, limit.limit, inShares, maxQuantity, !routing.routes.empty());
  // A message means there is nothing to sweep. The press ends before a sweep id is drawn or a
  // notice is sent.
  if (!levels.message.empty()) {
    EndSweepPress();
    MessageBox(levels.message, kStockPncBoxCaption, plat::kMbOk);
    return;
  }
  // From here on each early return must call EndSweepPress first, or the sending mark would stay
  // on.
  m_quick.Sweep().SetSending(true);
  const bool balance = s.GetCheck(kBalance) == 1;
  const StockPncHitTakeSettings settings = panels->HitTakeSettings();
  const StockPncSweepQuestion question =
      BuildSweepQuestion(limit, hitBid, SweepQuestionQuantity(levels.levels, maxQuantity, balance), m_subscribed,
                         limitText, nbboText, settings.confirmHitBidTakeOffer, settings.suppressAllWarning);
  // When no question is needed no box is shown and the sweep goes on. When one is shown, the
  // answer No stops it.
  if (question.ask && MessageBox(question.text, kStockPncBoxCaption, question.kind) == plat::kIdNo) {
    EndSweepPress();
    return;
  }
  std::string extra = TrimmedCopy(s.GetText(StockPncTicketPane::kExtra));
  if (!ValidateCustomerExtra(extra, true, GetSafeHwnd())) {
    EndSweepPress();
    return;
  }
  // The instruction text is normalised only for a buy, where the default-cover box can apply.
  if (!hitBid) {
    const bool cover = s.GetCheck(StockPncTicketPane::kDefaultCover) == 1;
    extra = TrimmedCopy(entry.checks.NormalizeInstructionText(extra, cover));
  }
  // A new sweep draws an id and takes Max Qty as its target. With the update box ticked and a
  // target already set, the press is a further round: after a first press for 5000, a second with
  // 3000 left keeps the id and the target of 5000.
  if (s.GetCheck(kUpdateMaxShares) != 1 || m_sweep.target == 0) {
    const std::string id = panels->MakeHitBidTakeOfferID();
    if (id.empty()) {
      EndSweepPress();
      MessageBox("You have exceeded the number of Hit Bid/Take Offer orders allowed for the day.", kStockPncBoxCaption,
                 plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      return;
    }
    m_quick.SetSweepId(id);
    m_sweep.target = maxQuantity;
    m_sweep.expected = 0;
  }
  const std::string account = s.GetText(StockPncTicketPane::kAccount);
  // An empty account is not looked up, since FindOrAddCustomer could add it. Without a customer
  // there is no clearing firm or capacity to put on the orders, so the sweep stops.
  const std::optional<KtwCustomer> customer =
      account.empty() ? std::nullopt : entry.accounts.FindOrAddCustomer(account);
  if (!customer) {
    EndSweepPress();
    MessageBox("Customer not added.", kStockPncBoxCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // The notice goes out before the first child. It carries the question's text even when the
  // settings kept the question from being asked.
  panels->SendSweepNotice("HB/TO SENT - " + question.text, m_subscribed, branch);

  StockPncSweepPlan plan;
  plan.symbol = symbol;
  plan.hitBid = hitBid;
  plan.sideWord = sideWord;
  plan.branch = branch;
  plan.extra = extra;
  plan.sweepId = m_quick.SweepId();
  plan.ioc = s.GetCheck(kSweepIoc) == 1;
  plan.selfLocate = entry.accounts.IsSelfLocating(account);
  plan.limit = limit;
  plan.nbboText = nbboText;
  plan.maxQuantity = maxQuantity;
  plan.routes = routing.routes;
  // The router names its exchange routes "XX" and the market centre.
  plan.exchangeRoutes = routing.routes;
  plan.normalizePrice = normalize;
  // The locate code is filled only for a short sale from a self-locating account; in other cases
  // it is empty and the balance order leaves it off.
  const std::string locate = plan.selfLocate && sideWord == "SSHRT" ? "SELFLOC" : "";
  // With a master linked, the first child priced outside its limit asks
  // once; the answer holds for the rest of the press.
  enum class MasterAnswer { kNotAsked, kYes, kNo } answer = MasterAnswer::kNotAsked;
  const auto masterAllows = [&](const std::string &priceText) {
    if (answer != MasterAnswer::kNotAsked)
      return answer == MasterAnswer::kYes;
    // A master whose price text contains MKT has no limit to compare with, so its children pass
    // unasked. A child inside the limit also leaves the answer open, and the next one is tested in
    // its turn.
    if (master->priceText.find("MKT") != std::string::npos ||
        !masters->IsPriceOutside(master->key, priceText, m_ticket->DiscretionItem()))
      return true;
    // No is the default button, so pressing Enter by habit does not approve the price. After a No,
    // the remaining children and the balance are held back as well, even one priced inside the
    // limit.
    answer = MessageBox("Your price is outside the Master Order price, are you sure you want to continue?",
                        kStockPncBoxCaption, plat::kMbYesNo | plat::kMbDefButton2) == plat::kIdYes
                 ? MasterAnswer::kYes
                 : MasterAnswer::kNo;
    return answer == MasterAnswer::kYes;
  };
  // Sends one child under the linked master, for a swept level or for the balance. It uses master
  // and masters without a test, so it may be called only when a master was found.
  const auto sendChild = [&](int32_t quantity, const std::string &priceText, const std::string &destination,
                             const std::string &timeInForce, bool intermarketSweep) {
    BugOutLog(2, kStockPncHitTakeSource, __LINE__,
              "CStockPointNClick::OnButtonHitbidTakeOffer() sending order: %s %i %s @ %s", sideWord.c_str(), quantity,
              m_subscribed.c_str(), priceText.c_str());
    SlaveOrderParams params;
    params.quantity = quantity;
    params.priceText = priceText;
    params.route = destination;
    params.timeInForce = timeInForce;
    params.gText = m_quick.SweepId();
    params.intermarketSweep = intermarketSweep;
    params.locateCode = locate;
    if (!customer->clearingFirm.empty())
      params.deliverTo = customer->clearingFirm;
    return masters->SendChild(master->key, params);
  };
  // The callback tells the run whether the child went out. The master's price question comes
  // first, so a child the trader turns down never reaches sendChild.
  const StockPncSweepRun run = RunSweepChildren(levels.levels, plan, [&](const StockPncSweepChild &child) {
    if (master)
      return masterAllows(child.priceText) &&
             sendChild(child.quantity, child.priceText, child.destination, child.timeInForce, child.intermarketSweep);
    TextOrderArgs args;
    args.orderLines = child.orderText;
    args.customer = account;
    args.quantityText = std::to_string(child.quantity);
    args.side = sideWord;
    args.priceText = limitText;
    args.throttle = 0;
    args.newOrder = 1;
    args.branch = child.instruction;
    args.route = child.destination;
    args.symbol = m_subscribed;
    args.timeInForce = child.timeInForce;
    return entry.checks.SendOrderMessage(args) != 0;
  });
  // Counts the orders this press should hear back from. Three expected children and a balance that
  // is sent make 4; a balance that fails leaves 3.
  int pressExpected = run.expectedOrders;
  // No value means that there is no balance to send, and the press goes straight on to the totals.
  if (const std::optional<StockPncSweepBalance> rest = PlanSweepBalance(balance, plan, run)) {
    if (master) {
      if (masterAllows(rest->priceText) &&
          sendChild(rest->quantity, rest->priceText, rest->route, rest->timeInForce, false))
        ++pressExpected;
    } else {
      NewOrderRequest request;
      // Clear comes before the setters because it would wipe what they had filled in.
      request.Clear();
      request.SetPriceText(rest->priceText.c_str());
      request.SetOtherItems(TrimmedCopy(ApplyCustomerExtraText(request, extra, "")));
      request.SetSideText(sideWord);
      request.SetQuantity(rest->quantity);
      request.SetCustomer(account);
      request.SetRoute(rest->route);
      request.SetSymbol(m_subscribed);
      request.SetTimeInForce(rest->timeInForce);
      request.SetBranch(branch);
      request.SetCapacity(customer->capacity);
      // The account's firm code is its deliver-to; an account that has
      // none sends none.
      if (!customer->clearingFirm.empty())
        request.SetDeliverTo(customer->clearingFirm);
      if (!locate.empty())
        request.SetLocate(locate);
      BugOutLog(2, kStockPncHitTakeSource, __LINE__,
                "CStockPointNClick::OnButtonHitbidTakeOffer() sending order: %s %i %s @ %s", sideWord.c_str(),
                rest->quantity, m_subscribed.c_str(), rest->priceText.c_str());
      if (entry.handOff.SendNewOrder(
              request, {.route = rest->route, .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true}))
        ++pressExpected;
    }
  }
  // Adds up over the rounds of one sweep; drawing a new id sets it back to 0.
  m_sweep.expected += pressExpected;
  // A round starts only if at least one order is expected. Otherwise the buttons would be disabled
  // with nothing outstanding to bring them back.
  if (s.GetCheck(kUpdateMaxShares) == 1 && pressExpected > 0) {
    m_quick.Sweep().StartRound(pressExpected, m_sweep.target);
    // The round's buttons wait until every order of it is done.
    s.Show(hitBid ? kTakeOffer : kHitBid, false);
    for (int id : {kHitBid, kTakeOffer, kMaxQty})
      s.Enable(id, false);
  } else if (const std::optional<StockPncMasterFacts> now = master ? masters->FindMaster(master->key) : std::nullopt;
             now && maxQuantity > now->Unworked()) {
    // The master is read again because the children just sent use up its open quantity. If Max Qty
    // was 1000 and 400 is left, the box drops to 400, so the next press is not refused for asking
    // too much.
    s.SetText(kMaxQty, std::to_string(now->Unworked()));
  }
  EndSweepPress();
  s.SetFocus(kMaxQty);
  // The balance box is cleared after each completed sweep, so the trader has to ask for a balance
  // order again the next time.
  s.SetCheck(kBalance, 0);
}

} // namespace qel
