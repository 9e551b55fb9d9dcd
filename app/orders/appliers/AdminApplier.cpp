// Admin events of the router: outs, too-late-to-cancel, possible duplicates,
// stopped prices, nothing done, busts and price corrections; and the parked
// custom change an out releases.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/foundation/RouteTables.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

const char *const kAdminApplierSource = "app\\document\\AdminApplier";

// Only the text is folded to upper case, so the ending must be given in upper case: "PingMaster"
// ends with "MASTER", but nothing ends with "Master".
bool EndsWithNoCase(const std::string &text, std::string_view end) {
  if (text.size() < end.size())
    return false;
  for (size_t i = 0; i < end.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
      return false;
  }
  return true;
}

// A positive limit wins over a stop. Zero means that the admin carries no price.
double AdminPrice(const dov::ZovevAdmin &admin) {
  if (admin.priceType.limit > 0)
    return admin.priceType.limit;
  if (admin.priceType.stop > 0)
    return admin.priceType.stop;
  return 0;
}

} // namespace

// One admin message as AppendAdmin works it: the message, its kind and the
// order its steps find.
struct OrderAppliers::AdminMessage {
  // The references and views belong to the caller of AppendAdmin, so this object must not outlive
  // that call. The flags below are worked out from admin when the object is made, so admin has to
  // stay declared ahead of them.
  dov::ZovevAdmin &admin;
  std::string_view messageText;
  TraceHandle &trace;
  const dov::RouterMessageHeader *header;
  std::string_view sourceText;
  bool urOut = (admin.flags & dov::kAdmUrOut) != 0;
  bool tltc = (admin.flags & dov::kAdmTltc) != 0;
  bool possDupe = (admin.flags & dov::kAdmPossDupe) != 0;
  bool bust = (admin.flags & dov::kAdmBusted) != 0;
  bool nothingDone = (admin.flags & dov::kAdmNd) != 0;
  // An admin of a parent order ("...MASTER" destination).
  bool parentAdmin = admin.targetLocation.size() >= 6 && EndsWithNoCase(admin.targetLocation, "MASTER");
  // Stays null until a lookup finds the order or, for an out, until TakeOutOrder makes one.
  DotOrder *order = nullptr;
  // An out: the order first found, and whether its quantities and price fit.
  DotOrder *firstMatch = nullptr;
  // Starts true, so that only an out that was checked and did not fit sends a found order to the
  // report lookup.
  bool outMatches = true;
};

// Runs the steps in a fixed order: refusals, lookups, ignored orders, the kinds that end early,
// then one entry in the order's list and the change itself. Returns the order concerned, also when
// it is ignored; null means that the message was dropped or that no order could be found or made.
DotOrder *OrderAppliers::AppendAdmin(dov::ZovevAdmin &admin, std::string_view messageText, TraceHandle &trace,
                                     const dov::RouterMessageHeader *header, std::string_view sourceText) {
  if (messageText.find("ADMIN ACK") != std::string_view::npos) {
    Discard(trace);
    return nullptr;
  }
  if (RefuseAdminQuantities(admin))
    return nullptr;
  AdminMessage m{
      .admin = admin, .messageText = messageText, .trace = trace, .header = header, .sourceText = sourceText};
  FindAdminOrder(m);
  if (m.order && m.urOut)
    CheckOutMatch(m);
  // The second lookup runs when nothing was found, when an out does not fit, or for a good-till
  // order even if it was found. If it finds nothing, an order from the first lookup is kept.
  if (!m.order || !m.outMatches || admin.tif.find("GT") != std::string::npos)
    FindAdminOrderByReport(m);
  // Has to follow the lookups, because the account comes from the order; an unknown order is
  // tested with an empty account.
  if (IsIgnoredOrder(admin.branch, m.order ? m.order->GetAccount() : std::string(), admin.symbol, false)) {
    Discard(trace);
    return m.order;
  }
  if (m.order && !m.tltc)
    m.order->SetFromReport(true);
  if (m.tltc) {
    ApplyTooLateToCancel(m);
    return m.order;
  }
  // Only an out may create its order, so this must come before the test that skips unknown orders.
  if (m.urOut && !TakeOutOrder(m))
    return nullptr;
  if (m.possDupe) {
    ApplyPossibleDuplicate(m);
    return m.order;
  }
  if (!m.order) {
    SkipAdminOfUnknownOrder(m);
    return nullptr;
  }
  // The order is known from here on. The entry goes in without a quantity or price, and the branch
  // that handles the kind fills in what applies.
  OrderFill &entry = AddAdminEntry(m);
  // The first kind that fits is applied and the rest are passed over; only a bust and a price
  // correction can both act on one message.
  if (m.urOut)
    ApplyOut(m, entry);
  else if (admin.stoppedPrice != 0)
    ApplyStoppedPrice(m, entry);
  else if (m.nothingDone)
    ApplyNothingDone(m);
  else
    ApplyBustOrCorrection(m, entry);
  return m.order;
}

// The readers refuse a signed count ("BUSTED BOT -100"); a bust record
// carries its count negated, so only a count with no magnitude (the lowest
// 32-bit value) and negative leaves or out quantities are refused here,
// before anything is touched.
bool OrderAppliers::RefuseAdminQuantities(const dov::ZovevAdmin &admin) {
  // The later std::abs calls on the quantity rely on this test, since the magnitude of INT32_MIN
  // does not fit in 32 bits.
  if (admin.quantity != INT32_MIN && admin.leaves >= 0 && admin.outQuantity >= 0)
    return false;
  BugOutLog(1, kAdminApplierSource, __LINE__, "CBarDoc::AppendAdmin() refused: negative quantity %d, leaves %d, out %d",
            admin.quantity, admin.leaves, admin.outQuantity);
  return true;
}

// 2. Find the order, dropping filters one by one: the symbol alone only for
// busts, corrections, parent orders and outs; the side alone only for
// currencies.
void OrderAppliers::FindAdminOrder(AdminMessage &m) {
  const dov::ZovevAdmin &admin = m.admin;
  const char instrument =
      InstrumentLetter((admin.flags & dov::kAdmPut) != 0, (admin.flags & dov::kAdmCall) != 0, admin.symbol);
  std::string priceText;
  // Busts and corrections are matched by the price text they carry; the other kinds by their own
  // price written out as text.
  if (m.bust || admin.correctedPrice != 0)
    priceText = admin.text10006;
  else
    dov::FormatPriceTypeText(admin.priceType, priceText);
  OrderMatchQuery q;
  // The query is handed pointers into admin and priceText, so both must stay unchanged until the
  // last search is done.
  q.branch = admin.branch.c_str();
  q.sequence = admin.sequence;
  q.date = admin.date;
  q.symbol = admin.symbol.c_str();
  q.side = admin.side.c_str();
  // A text bust of 100 arrives as -100, while the search is made for 100.
  q.quantity = std::abs(admin.quantity);
  q.priceText = priceText.c_str();
  q.timeInForce = admin.tif.c_str();
  q.instrumentLetter = instrument;
  q.strike = admin.strike;
  q.route = admin.targetLocation.empty() ? nullptr : admin.targetLocation.c_str();
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  if (!order) {
    // Cleared in q itself, so the searches copied from q below run without the route too.
    q.route = nullptr;
    order = m_links.m_orders.FindMatchingOrder(q);
  }
  if (!order) {
    // Each looser search starts again from q: this one drops the quantity, the next has the
    // quantity back and drops strike and instrument letter instead.
    OrderMatchQuery r = q;
    r.quantity = 0;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    OrderMatchQuery r = q;
    r.strike = 0;
    r.instrumentLetter = 0;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  // Leaves out quantity, price, time in force, route and symbol. A match on so little can hit the
  // wrong order, hence the conditions on its use below.
  OrderMatchQuery bare;
  bare.branch = q.branch;
  bare.sequence = q.sequence;
  bare.date = q.date;
  bare.side = q.side;
  if (!order && (m.bust || admin.correctedPrice != 0 || m.parentAdmin || m.urOut)) {
    OrderMatchQuery r = bare;
    r.symbol = q.symbol;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order && IsCurrencySymbol(admin.symbol))
    order = m_links.m_orders.FindMatchingOrder(bare);
  m.order = order;
}

// 3. Does the out fit the order? An order on the street ("MAN") pops up.
void OrderAppliers::CheckOutMatch(AdminMessage &m) {
  const dov::ZovevAdmin &admin = m.admin;
  DotOrder *order = m.order;
  m.firstMatch = order;
  // For an order of 1000 with 200 cancelled and 300 executed, only an out of 500 fits. The sum is
  // made in 64 bits so that it cannot wrap. A parent's admin skips this test but not the price
  // test.
  if (!m.parentAdmin &&
      int64_t{order->GetCancelledQuantity()} + order->GetExecutedQuantity() + admin.quantity != order->GetQuantity())
    m.outMatches = false;
  // Both prices are doubles, one of them read from text, so they are compared within a small
  // tolerance. An out without a price counts as 0 and fits an order whose price text also reads as
  // 0.
  if (std::fabs(AdminPrice(admin) - dov::ParsePriceText(order->GetPriceText().c_str())) > 0.0000001)
    m.outMatches = false;
  // Has no bearing on the match. It speaks of the order found first, even if the report lookup
  // then picks another.
  if (order->GetRoute() == "MAN" && m_settings.popUpOrdersAway &&
      m_links.m_hooks.accounts.IsKnownAccount(order->GetAccount()) && IsRecentMessage(m.header, 5))
    Box(std::string(m.messageText), "Cancel Order on the Street");
}

// 4. The report lookup, for good-till orders and unmatched outs: the order
// it finds lends the admin its date.
void OrderAppliers::FindAdminOrderByReport(AdminMessage &m) {
  dov::ZovevAdmin &admin = m.admin;
  // The search takes a report, so the fields that identify the order are copied into one; quantity
  // and date keep their defaults.
  dov::ZovevReport report;
  report.branch = admin.branch;
  report.sequence = admin.sequence;
  report.side = admin.side;
  report.symbol = admin.symbol;
  report.lastPrice = AdminPrice(admin);
  if (m.bust)
    report.text10039 = "BUSTED";
  if (DotOrder *found = m_links.m_orders.FindGtcOrderForReport(report, 1)) {
    m.order = found;
    // Changes the caller's admin as well, so the later steps and the hooks see the order's own
    // date.
    admin.date = found->GetDateNumber();
  } else if (m.firstMatch) {
    // An out that did not fit still goes to the order found first, rather than being treated as
    // unknown.
    m.order = m.firstMatch;
  }
}

// 7. Too late to cancel: the cancel and a parked details change are off,
// a replacement is rejected; the pop-up and the notice tell why.
void OrderAppliers::ApplyTooLateToCancel(AdminMessage &m) {
  // The order may be unknown. Then nothing is changed and only the notice at the end goes out,
  // with an empty account.
  DotOrder *order = m.order;
  if (order) {
    Attach(order, m.trace);
    order->SetPendingCancelQuantity(0);
    DotOrder *replacing = order->GetReplacingOrderAck();
    // The original still has open shares and its cancel failed, so the replacement is closed:
    // everything of it that is not executed becomes cancelled. One for 500 with no fills gets 500
    // cancelled.
    if (replacing && order->GetLeavesQuantity() > 0) {
      replacing->SetCancelledQuantity(replacing->GetQuantity() - replacing->GetExecutedQuantity());
      replacing->SetFlagC(true);
    }
    // Without this removal a later out of the same order would release the change.
    auto it = m_tables.m_customChanges.find(order->GetOrderKey());
    if (it != m_tables.m_customChanges.end()) {
      BugOutLog(4, kAdminApplierSource, __LINE__, "CBarDoc::AppendAdmin (%s). Change Route not sent -- TLTC order <= 0",
                it->first.c_str());
      if (m_settings.showRejPopUp)
        Box("Change Route Not Sent - Too Late to Cancel Original Order.", it->first);
      // The log line and the pop-up read the key through the iterator, so the erase comes after
      // them.
      m_tables.m_customChanges.erase(it);
    }
    // Called once the quantities and the parked change are settled, so that the hooks read the
    // order's new state.
    if (m_links.m_groupHooks.cancelAnswered)
      m_links.m_groupHooks.cancelAnswered(*order);
    m_links.m_hooks.conditional.OnConditionalAdmin(*order, 0);
    m_links.m_hooks.followers.NotifyOrderUpdate(*order, &m.admin, nullptr);
    m_links.m_hooks.followers.AddOrderToBlotter(*order);
    if (m_settings.showRejPopUp && IsRecentMessage(m.header, 5) &&
        m_links.m_hooks.accounts.IsKnownAccount(order->GetAccount()))
      Box(std::string(m.messageText), "Error - Too Late to Cancel!");
  }
  std::string title = "TOO LATE TO CANCEL";
  // A reason is looked for only if the order came from an order message. When the text does not
  // parse or has no reason, the plain title stands.
  if (order && order->IsFromOrderMessage()) {
    dov::CZovevFIX message;
    if (message.ParseOrder(m.messageText, false) >= 1) {
      const std::string reason = message.GetFieldText(dov::tag::kText);
      if (!reason.empty())
        title += " " + reason;
    }
  }
  PostNotice({.header = m.header,
              .message = std::string(m.messageText),
              .noticeText = title,
              .admin = &m.admin,
              .account = order ? order->GetAccount() : std::string()});
}

// 8. An out: a parent order's chain shrinks; an out of an order the station
// does not know makes the order. False when it cannot be made.
bool OrderAppliers::TakeOutOrder(AdminMessage &m) {
  // The out quantity cannot be negative here, RefuseAdminQuantities has seen to that, so the chain
  // never grows; an out quantity of 0 leaves it as it is.
  if (m.order && m.order->GetMasterOrder())
    m.order->SetChainQuantity(m.order->GetChainQuantity() - m.admin.outQuantity);
  if (m.order)
    return true;
  // The order is built from the source text when there is one, otherwise from the message.
  m.order = AppendToOrdersFromAdmin(m.admin, m.sourceText.empty() ? m.messageText : m.sourceText);
  if (!m.order) {
    BugOutLog(4, kAdminApplierSource, __LINE__, "CBarDoc::AppendAdmin() could not create a renegade order for Admin");
    AddNotice("UR OUT of an unknown order not applied: " + std::string(m.messageText));
    return false;
  }
  m.order->SetAuxStamp(m.header ? dov::SystemTimeRecordToFileTime(m.header) : 0);
  m.order->SetFromReport(true);
  return true;
}

// 9. Possible duplicate: only noted.
void OrderAppliers::ApplyPossibleDuplicate(AdminMessage &m) {
  // No quantity or price of the order changes and no entry is added; the message is attached if
  // the order is known, and the notice goes out either way.
  const dov::ZovevAdmin &admin = m.admin;
  if (m.order)
    Attach(m.order, m.trace);
  // Needs both the duplicate and the reject pop-up settings switched on.
  if (m_settings.showDupPopUp && m_settings.showRejPopUp && IsRecentMessage(m.header, 5) && m.order &&
      m_links.m_hooks.accounts.IsKnownAccount(m.order->GetAccount())) {
    char text[256];
    std::snprintf(text, sizeof text, "%s %d \nPOS DUPE\n%s %d %s", admin.branch.c_str(), admin.sequence,
                  admin.side.c_str(), admin.quantity, admin.symbol.c_str());
    Box(text, "POS DUPE");
  }
  PostNotice({.header = m.header,
              .message = std::string(m.messageText),
              .noticeText = "POSS DUPE",
              .admin = &admin,
              .account = m.order ? m.order->GetAccount() : std::string()});
}

// 10. No order: skipped; a bust of it is listed.
void OrderAppliers::SkipAdminOfUnknownOrder(AdminMessage &m) {
  BugOutLog(4, kAdminApplierSource, __LINE__, "CBarDoc::AppendAdmin (order not found). skipping ------< %.*s >-------",
            static_cast<int>(m.messageText.size()), m.messageText.data());
  if (m.bust)
    AddNotice("BUSTED trade of an unknown order not applied: " + std::string(m.messageText));
}

// 11. The entry in the order's list; the order keeps the message.
OrderFill &OrderAppliers::AddAdminEntry(AdminMessage &m) {
  const dov::ZovevAdmin &admin = m.admin;
  DotOrder *order = m.order;
  auto made = std::make_unique<OrderFill>();
  // ApplyCorrection passes over entries with this mark when it looks for the fill to reprice.
  made->fromAdmin = true;
  made->time = admin.time;
  made->leaves = admin.leaves;
  made->correctedPrice = admin.correctedPrice;
  if (m.nothingDone)
    made->flags |= kFillNextDay;
  if (m.possDupe)
    made->flags |= kFillPossDupe;
  if (m.bust)
    made->flags |= kFillBusted;
  made->spare = true;
  made->sideLetter = order->GetSide().empty() ? 0 : order->GetSide()[0];
  // Taken before the move, which leaves the pointer empty. The reference is good for as long as
  // the order keeps the entry.
  OrderFill &entry = *made;
  order->AddFill(std::move(made));
  Attach(order, m.trace);
  return entry;
}

// 12. An out: the cancelled and pending-cancel quantities, the customer
// record, a closed order forgotten, the views, and a parked custom change
// released.
void OrderAppliers::ApplyOut(AdminMessage &m, OrderFill &entry) {
  const dov::ZovevAdmin &admin = m.admin;
  DotOrder *order = m.order;
  int32_t out = admin.outQuantity;
  // A missing out quantity falls back to the admin's count. For the spread orders excluded here
  // the 0 stands, and everything not yet executed is cancelled below.
  if (out == 0 && !(order->IsExtraItemGB() && IsSpreadRoute(order->GetRoute())))
    out = admin.quantity;
  // Only the fallback count can be negative, and only a parent's admin may bring one. The refusal
  // leaves the quantities alone, though the entry is already in the list.
  if (out < 0 && !m.parentAdmin) {
    BugOutLog(1, kAdminApplierSource, __LINE__, "CBarDoc::AppendAdmin() negative out quantity %d refused: %.*s", out,
              static_cast<int>(m.messageText.size()), m.messageText.data());
    AddNotice("UR OUT with a negative quantity not applied: " + std::string(m.messageText));
    return;
  }
  if (out != 0) {
    if (out < 0) {
      // A negative out enlarges a parent order: -200 turns 1000 into 1200.
      order->SetQuantity(order->GetQuantity() - out);
      if (order->GetPendingCancelQuantity() <= out)
        order->SetPendingCancelQuantity(order->GetPendingCancelQuantity() - out);
    } else {
      order->SetCancelledQuantity(order->GetCancelledQuantity() + out);
      // Subtracted only when the pending count covers the out, so it never drops below zero. A
      // smaller count is cleared further down if the order closes.
      if (order->GetPendingCancelQuantity() >= out)
        order->SetPendingCancelQuantity(order->GetPendingCancelQuantity() - out);
    }
    entry.quantity = out;
  } else {
    // With 300 of 1000 executed, 700 become cancelled.
    order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
    order->SetPendingCancelQuantity(0);
    entry.quantity = order->GetCancelledQuantity();
  }
  // Cancelled and executed together may not exceed the order. With 1000 ordered, 600 executed and
  // 500 cancelled after this out, cancelled is cut to 400. The 64-bit sum cannot wrap.
  if (int64_t{order->GetCancelledQuantity()} + order->GetExecutedQuantity() > order->GetQuantity())
    order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
  entry.flags |= kFillOut;
  // Follows the cut above, so the hook sees the final cancelled quantity.
  if (m_links.m_groupHooks.cancelAnswered)
    m_links.m_groupHooks.cancelAnswered(*order);
  // An account without a record gets one, filled with the capacity and delivery details of this
  // order.
  if (!FindKtwCustomer(order->GetAccount())) {
    if (CustomerRecord *customer = FindOrAddKtwCustomer(order->GetAccount()))
      FillCustomer(*customer, order->GetCapacityLetter(), order->GetDeliverTo());
  }
  if (order->GetLeavesQuantity() <= 0) {
    order->SetPendingCancelQuantity(0);
    ForgetClosedOrder(*order);
  }
  m_links.m_hooks.followers.UpdatePositionWindows(*order);
  m_links.m_hooks.followers.NotifyOrderUpdate(*order, &m.admin, nullptr);
  m_links.m_hooks.followers.AddOrderToBlotter(*order);
  if (m_links.m_groupHooks.streamingQuotes)
    m_links.m_groupHooks.streamingQuotes->OnOrderUpdate(*order);
  // Comes last, when the quantities and the views already show the out.
  SendParkedCustomChange(*order, out);
}

// 13. A stopped or guaranteed price.
void OrderAppliers::ApplyStoppedPrice(AdminMessage &m, OrderFill &entry) {
  // The price goes to the order's reference price and to the entry; quantities and average price
  // stay as they are.
  m.order->SetReferencePrice(m.admin.stoppedPrice);
  entry.price = m.admin.stoppedPrice;
  entry.flags |= kFillStopped;
  m_links.m_hooks.followers.AddOrderToBlotter(*m.order);
}

// 14. Nothing done: after 15:59 on an NYSE or AMEX route a day order is
// finished, unless the stock did not close.
void OrderAppliers::ApplyNothingDone(AdminMessage &m) {
  const dov::ZovevAdmin &admin = m.admin;
  DotOrder *order = m.order;
  // The time is a number of hour, minute and second digits, so 155900 is 15:59:00 and that very
  // second is not yet late enough. If one of the tests fails, the quantities stay and only the
  // entry records the message.
  if (admin.time > 155900 && IsNyseOrAmexRoute(admin.targetLocation) &&
      m.messageText.find("STOCK NOT CLOSED") == std::string_view::npos &&
      order->GetTimeInForce().find("GT") == std::string::npos) {
    order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
    m_links.m_hooks.followers.AddOrderToBlotter(*order);
  }
}

// 15. A bust, then a price correction ("CORRECTED PRICE" busts carry both);
// an admin with neither changes no quantity and is listed.
void OrderAppliers::ApplyBustOrCorrection(AdminMessage &m, OrderFill &entry) {
  dov::ZovevAdmin &admin = m.admin;
  if (m.bust) {
    entry.quantity = std::abs(admin.quantity);
    entry.price = admin.priceType.limit > 0 ? admin.priceType.limit : 0;
    if (admin.priceType.stop > 0)
      entry.price = admin.priceType.stop;
    ApplyBust(*m.order, admin, m.header, m.messageText, m.sourceText);
  }
  // Runs after the bust, so it weighs the new price against the executions that are left. If the
  // bust took them all, no price changes.
  if (admin.correctedPrice != 0)
    ApplyCorrection(*m.order, admin, m.header, m.messageText);
  if (!m.bust && admin.correctedPrice == 0)
    AddNotice("ADMIN without an action: " + std::string(m.messageText));
}

// Takes a trade back in this order: average price, positions, executed quantity, a report with
// negative shares, then the pop-up, the views and the notice.
void OrderAppliers::ApplyBust(DotOrder &order, dov::ZovevAdmin &admin, const dov::RouterMessageHeader *header,
                              std::string_view messageText, std::string_view sourceText) {
  // Text busts carry the count negated, dialect ones as sent: the magnitude
  // is the bust. The lowest 32-bit value has none; it is refused before it
  // touches the order or the positions.
  if (admin.quantity == INT32_MIN) {
    BugOutLog(1, kAdminApplierSource, __LINE__, "CBarDoc::ApplyBust() refused: quantity %d", admin.quantity);
    return;
  }
  // Negative whichever sign was sent: 100 and -100 both give -100.
  const int32_t b = -std::abs(admin.quantity);
  if (!FindKtwCustomer(order.GetAccount())) {
    if (CustomerRecord *customer = FindOrAddKtwCustomer(order.GetAccount()))
      FillCustomer(*customer, order.GetCapacityLetter(), order.GetDeliverTo());
  }
  const double p = admin.priceType.limit > 0 ? admin.priceType.limit : admin.priceType.stop;
  const int32_t executed = order.GetExecutedQuantity();
  // Kept from before the bust, because the average is overwritten next and the old value is needed
  // again if more is busted than was executed.
  const double executedValue = double(executed) * order.GetAveragePrice();
  // Takes the busted value out of the average: 300 at 10.00 less 100 at 10.30 gives (3000 - 1030)
  // / 200 = 9.85. Equal counts are handled apart, since they would divide by zero.
  if (std::abs(b) < std::abs(executed))
    order.SetAveragePrice((double(b) * p + executedValue) / double(executed + b));
  else if (std::abs(b) == std::abs(executed))
    order.SetAveragePrice(0);
  m_links.m_hooks.followers.ApplyExecutionToPositions(order, b, p);
  // With 300 executed at 10.00 and a bust of 500 this is -200: the positions have received -500
  // and now get 200 back at 10.00, a net -300.
  const int32_t after = executed + b;
  if (after <= 0) {
    // More busted than executed: what is left over goes back too, and the
    // order keeps no executions.
    if (after < 0)
      m_links.m_hooks.followers.ApplyExecutionToPositions(order, -after, executed != 0 ? executedValue / executed : 0);
    order.SetExecutedQuantity(0);
    order.SetAveragePrice(0);
  } else {
    order.SetExecutedQuantity(after);
  }
  dov::ZovevReport report;
  report.branch = admin.branch;
  report.sequence = admin.sequence;
  report.side = admin.side;
  // The negative count is what marks the report as taking shares back.
  report.lastShares = b;
  report.leaves = admin.leaves;
  report.time = admin.time;
  report.symbol = admin.symbol;
  report.lastPrice = p;
  m_links.m_hooks.followers.AddReport(report, &order, order.GetTimeNumber(), sourceText);
  char text[256];
  std::snprintf(text, sizeof text, "%s %d \nBUSTED\n%s %d %s", admin.branch.c_str(), admin.sequence, admin.side.c_str(),
                std::abs(b), admin.symbol.c_str());
  if (m_settings.showBustedPopUp && IsRecentMessage(header, 5) &&
      m_links.m_hooks.accounts.IsKnownAccount(order.GetAccount())) {
    // The first letter of this item chooses the extra line, F for a ping route and C for a cross,
    // and only while the order is still followed there; otherwise the plain text is shown.
    const std::string group = order.GetExtraItemG();
    std::string shown = text;
    if (!group.empty() && group[0] == 'F' && m_links.m_groupHooks.pingRoutes &&
        m_links.m_groupHooks.pingRoutes->IsPingRouteOrderFollowed(group))
      shown += "\n\nPing Route Order halted.";
    else if (!group.empty() && group[0] == 'C' && m_links.m_groupHooks.crosses &&
             m_links.m_groupHooks.crosses->IsCrossTracked(MakeCrossKey(order.GetExtraItemS(), group)))
      shown += "\n\nCross Order halted.";
    Box(shown, "BUSTED TRADE");
  }
  m_links.m_hooks.followers.UpdatePositionWindows(order);
  m_links.m_hooks.followers.NotifyOrderUpdate(order, &admin, nullptr);
  m_links.m_hooks.followers.AddOrderToBlotter(order);
  PostNotice({.header = header,
              .message = std::string(messageText),
              .noticeText = "BUSTED",
              .admin = &admin,
              .account = order.GetAccount()});
  // Comes after the executed quantity and the average price have their new values.
  m_links.m_hooks.followers.RefreshCustomerPL(order.GetAccount());
}

// Moves the order's average price by the corrected shares only. The executed quantity stays, and
// so do the positions.
void OrderAppliers::ApplyCorrection(DotOrder &order, dov::ZovevAdmin &admin, const dov::RouterMessageHeader *header,
                                    std::string_view messageText) {
  const double c = admin.correctedPrice;
  int32_t n = std::abs(admin.quantity);
  const int32_t executed = order.GetExecutedQuantity();
  // With no executions there is no average to correct, and the division below would be by zero.
  // The views and the notice still follow.
  if (executed != 0) {
    // Used as the old price when no fill has exactly the corrected count.
    double old = order.GetAveragePrice();
    // Reprices the first fill of exactly this size and stops, so of two equal fills only the first
    // changes.
    for (int32_t i = 0; i < order.GetFillCount(); ++i) {
      OrderFill *fill = order.GetFill(i);
      if (fill && !fill->fromAdmin && fill->quantity == n) {
        old = fill->price;
        fill->price = c;
        break;
      }
    }
    // Cut down only after the search, which needs the count as it was sent.
    n = std::min(n, executed);
    // Swaps the old value of the shares for the new one: 300 at an average of 10.00, of which 100
    // go from 10.30 to 10.00, give (3000 - 1030 + 1000) / 300 = 9.90.
    order.SetAveragePrice((order.GetAveragePrice() * executed - double(n) * old + double(n) * c) / executed);
  }
  char text[128];
  std::snprintf(text, sizeof text, "%s %d Price correction to %f", admin.branch.c_str(), admin.sequence, c);
  if (m_settings.showRejPopUp && IsRecentMessage(header, 5) &&
      m_links.m_hooks.accounts.IsKnownAccount(order.GetAccount()))
    Box(text, "CORRECTED PRICE");
  m_links.m_hooks.followers.UpdatePositionWindows(order);
  m_links.m_hooks.followers.NotifyOrderUpdate(order, &admin, nullptr);
  m_links.m_hooks.followers.AddOrderToBlotter(order);
  PostNotice({.header = header,
              .message = std::string(messageText),
              .noticeText = "CORRECTED PRICE",
              .admin = &admin,
              .account = order.GetAccount()});
  if (!order.GetAccount().empty())
    m_links.m_hooks.followers.RefreshCustomerPL(order.GetAccount());
}

// Does nothing for an order without a parked change. Otherwise the change is used up by this out,
// whether or not it can be sent.
void OrderAppliers::SendParkedCustomChange(DotOrder &order, int32_t outQuantity) {
  const std::string name = order.GetOrderKey();
  auto it = m_tables.m_customChanges.find(name);
  if (it == m_tables.m_customChanges.end())
    return;
  // Copied because the erase destroys the stored record. Erasing before the send keeps a second
  // out from sending the change again.
  const CustomChangeRecord change = it->second;
  m_tables.m_customChanges.erase(it);
  if (!change.changed)
    return;
  DotOrder &changed = *change.changed;
  // Executions since the request; a count that has fallen below the one noted then is taken as
  // none.
  const int32_t since = std::max(0, changed.GetWorkingExecutedQuantity() - change.executedAtRequest);
  const int32_t stillOpen = change.leavesAtRequest - since;
  // The smallest of the three limits what may move. With 500 open at the request, 150 executed
  // since, and 400 both out and cancelled, 350 move; a quantity change of 50 makes 400 to send.
  const int32_t moved = std::min({outQuantity, stillOpen, changed.GetCancelledQuantity()});
  const int32_t quantity = change.quantityChange + moved;
  if (quantity <= 0) {
    BugOutLog(4, kAdminApplierSource, __LINE__,
              "CBarDoc::AppendAdmin (%s). Custom Change Route not sent -- Leaves before this out received <= 0",
              name.c_str());
    if (m_settings.showRejPopUp)
      Box("Custom Change not sent - Order is no longer open.", name);
    return;
  }
  // An installed sender replaces the outlet hook; only one of them is called.
  if (!(m_links.m_customChangeSender ? m_links.m_customChangeSender(change, quantity)
                                     : m_links.m_hooks.outlets.SendCustomChange(change, quantity))) {
    BugOutLog(1, kAdminApplierSource, __LINE__, "CBarDoc::AppendAdmin (%s). Custom Change to '%s' could not be sent",
              name.c_str(), change.route.c_str());
    // Shown whatever the reject pop-up setting says, unlike the box for an order that is no longer
    // open.
    Box("Custom Change not sent", name);
    return;
  }
  BugOutLog(4, kAdminApplierSource, __LINE__, "CBarDoc::AppendAdmin (%s). Sending Custom Change to '%s'", name.c_str(),
            change.route.c_str());
}

} // namespace qel
