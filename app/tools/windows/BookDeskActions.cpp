/*
 * Turns the book window's commands into answers, fills, busts and forwarded orders. Commands
 * arrive with BookOrder records, while BookActions works on BookOrderView objects and calls back
 * here with a view. View() therefore notes which record each view belongs to, and Record() leads
 * the callback back to it. The dialogs run modally and send through the same BookActions, so a
 * fill or bust refreshes the order's row afterwards. Fills and busts also reach the other leg of a
 * cross, and forwarding takes a path of its own through BookForwardHost.
 */
#include "app/tools/windows/BookDeskActions.h"

#include <fmt/format.h>

#include <set>

#include "app/tools/deskbook/BookCrossPairs.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/windows/CrossTicketRules.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

constexpr const char *kBookDeskActionsSource = "BookDeskActions.cpp";

} // namespace

// The fill dialog's desk for one order: its quotes, and its fills, to the
// cross partner first.
class DeskBookActions::FillSession final : public BookFillDesk {
public:
  // The dialog takes the session in its constructor, so the session exists first and learns of the
  // dialog later through Bind().
  FillSession(DeskBookActions &owner, BookOrder &order) : m_owner(owner), m_order(order) {}
  void Bind(CFillBookOrder *dialog) { m_dialog = dialog; }

  std::vector<std::string> PropAccounts() override { return m_owner.m_host.PropAccounts(); }
  std::string PrincipalAccount() override { return m_owner.m_station.PrincipalAccount(); }
  bool IsMyCustomer(const std::string &account) override { return m_owner.m_host.IsMyCustomer(account); }
  std::optional<BookFillQuote> Quote() override { return m_owner.m_host.Quote(m_order); }
  void ListenToQuotes(bool on) override {
    if (!on) {
      // An empty function is how the host is told to stop; the order says whose quotes are meant.
      m_owner.m_host.ListenToQuotes(m_order, {});
      return;
    }
    m_owner.m_host.ListenToQuotes(m_order, [this] {
      // The pointer is null before Bind() and again once the modal run is over, so a quote change
      // at those times does nothing.
      if (m_dialog)
        m_dialog->OnQuoteChanged();
    });
  }
  int32_t SendFill(int32_t quantity, const std::string &priceText) override {
    // Both legs get the same quantity and price text. The partner's result is tested for its sign
    // alone; the number returned to the dialog is this order's own.
    if (BookOrder *partner = m_owner.m_model.CrossPairs().FindBookCrossPartner(m_order)) {
      const int32_t partnerLeft = m_owner.m_actions.SendFill(m_owner.View(*partner), quantity, priceText);
      // The row is refreshed before the result is looked at, so a refused send also redraws the
      // partner.
      m_owner.m_model.UpdateOrderRow(*partner);
      // One leg of a cross filled alone is a break: the order waits.
      if (partnerLeft < 0)
        return -1;
    }
    const int32_t left = m_owner.m_actions.SendFill(m_owner.View(m_order), quantity, priceText);
    m_owner.m_model.UpdateOrderRow(m_order);
    return left;
  }
  bool HasTradeReport() override { return m_owner.m_host.HasTradeReport(m_order); }
  bool EditTradeReport(int32_t &quantity, double &price) override {
    return m_owner.m_host.EditTradeReport(m_order, quantity, price);
  }
  int64_t NowFileTime() override { return m_owner.m_host.NowFileTime(); }

private:
  DeskBookActions &m_owner;
  BookOrder &m_order;
  CFillBookOrder *m_dialog = nullptr;
};

// BookActions receives *this while m_records, declared after it, is not yet built. Its constructor
// may keep the reference but must not call back through it.
DeskBookActions::DeskBookActions(plat::WindowServices &services, BookOrdersModel &model, BookStation &station,
                                 BookDeskHost &host, BookActionPrompts &prompts, BookForwardHost &forward)
    : m_services(services), m_model(model), m_station(station), m_host(host), m_prompts(prompts), m_forward(forward),
      m_actions(model.Controller(), station, *this) {}

// Every view handed to BookActions has to come from here and not straight from the host, or the
// callbacks below cannot find its record. Repeated calls just write the same entry again.
BookOrderView &DeskBookActions::View(BookOrder &order) {
  BookOrderView &view = m_host.ViewOf(order);
  m_records[&view] = &order;
  return view;
}

// Null for a view that never went through View(); the callbacks answer that with an empty text,
// zero, false or no partner.
BookOrder *DeskBookActions::Record(BookOrderView &order) const {
  const auto found = m_records.find(&order);
  return found == m_records.end() ? nullptr : found->second;
}

// A request whose text is empty counts as none. Fill() and Bust() then return without opening a
// dialog.
bool DeskBookActions::HasRequest(BookOrder &order) {
  const BookRequest *request = m_model.Controller().FindRequest(&View(order));
  return request && !request->text.empty();
}

std::vector<BookActionExecution> DeskBookActions::ExecutionsOf(BookOrder &order) {
  std::vector<BookActionExecution> executions;
  for (int32_t i = 0; i < order.ExecutionCount(); ++i)
    if (const BookExecution *execution = order.Execution(i))
      executions.push_back(
          {execution->executionId, execution->price, execution->quantity, !execution->notFill && !execution->busted});
  return executions;
}

std::vector<BookActionExecution> DeskBookActions::Executions(BookOrderView &order) {
  BookOrder *record = Record(order);
  return record ? ExecutionsOf(*record) : std::vector<BookActionExecution>{};
}

std::string DeskBookActions::PriceText(BookOrderView &order) {
  BookOrder *record = Record(order);
  return record ? m_host.PriceText(*record) : std::string();
}

std::string DeskBookActions::PendingRequestKey(BookOrderView &order) {
  BookOrder *record = Record(order);
  return record ? record->pendingRequestKey : std::string();
}

double DeskBookActions::QuotePrice(BookOrderView &order) {
  BookOrder *record = Record(order);
  return record ? m_host.QuotePrice(*record) : 0;
}

bool DeskBookActions::StreetSideOpen(BookOrderView &order) {
  BookOrder *record = Record(order);
  return record && m_host.StreetSideOpen(*record);
}

BookOrderView *DeskBookActions::CrossPartner(BookOrderView &order) {
  BookOrder *record = Record(order);
  BookOrder *partner = record ? m_model.CrossPairs().FindBookCrossPartner(*record) : nullptr;
  // Going through View() records the partner too, so BookActions can ask about it in later
  // callbacks although it was not in the selection.
  return partner ? &View(*partner) : nullptr;
}

std::string DeskBookActions::CrossKey(BookOrderView &order) {
  BookOrder *record = Record(order);
  return record ? MakeBookCrossKey(*record) : std::string();
}

void DeskBookActions::UpdateOrderRow(BookOrderView &order) {
  if (BookOrder *record = Record(order))
    m_model.UpdateOrderRow(*record);
}

void DeskBookActions::Run(BookActionCommand command, const std::vector<BookOrder *> &orders) {
  std::vector<BookOrderView *> views;
  // Null entries are dropped, and the order of the selection is kept.
  for (BookOrder *order : orders)
    if (order)
      views.push_back(&View(*order));
  m_actions.RunOnSelected(command, views, m_prompts);
}

void DeskBookActions::YouAreOut(const std::vector<BookOrder *> &orders) { Run(BookActionCommand::kYouAreOut, orders); }
void DeskBookActions::TooLateToCancel(const std::vector<BookOrder *> &orders) {
  Run(BookActionCommand::kTooLateToCancel, orders);
}
void DeskBookActions::Reject(const std::vector<BookOrder *> &orders) { Run(BookActionCommand::kReject, orders); }
void DeskBookActions::AutoFill(const std::vector<BookOrder *> &orders) { Run(BookActionCommand::kAutoFill, orders); }
void DeskBookActions::AutoBust(const std::vector<BookOrder *> &orders) { Run(BookActionCommand::kAutoBust, orders); }

void DeskBookActions::Fill(BookOrder &order) {
  if (!HasRequest(order))
    return;
  // The session is declared before the dialog, so it is destroyed after it and the dialog's
  // reference to it stays good to the end.
  FillSession session(*this, order);
  CFillBookOrder dialog(m_services, session, m_host.FillFacts(order), m_throttle);
  session.Bind(&dialog);
  dialog.DoModal();
  session.Bind(nullptr);
}

bool DeskBookActions::BustFill(BookOrder &order, const std::string &priceText, int32_t quantity,
                               const std::string &executionId) {
  const bool sent = m_actions.SendBust(View(order), priceText, quantity, executionId);
  // The refresh runs whether or not the break was sent; the caller learns the outcome from the
  // return value.
  m_model.UpdateOrderRow(order);
  return sent;
}

// Breaks the fill chosen in the dialog, then the matching fill of the cross partner if there is
// one. A cancelled dialog or an unsent first break ends it before the partner is touched.
void DeskBookActions::Bust(BookOrder &order) {
  if (!HasRequest(order))
    return;
  BookBustFacts facts = m_host.BustFacts(order);
  facts.executions = ExecutionsOf(order);
  CBustBookOrder dialog(m_services, std::move(facts));
  if (dialog.DoModal() != plat::kIdOk)
    return;
  if (!BustFill(order, dialog.m_strPrice, dialog.m_nQuantity, dialog.m_strExecutionId))
    return;
  BookOrder *partner = m_model.CrossPairs().FindBookCrossPartner(order);
  if (!partner)
    return;
  // The partner's fill has an id of its own: break that one, never the
  // id of the order's fill.
  const dov::NumberOr<double> price = dov::ReadPrice(dialog.m_strPrice, "bust price");
  // The partner's fill is looked up by price and quantity, for example 200 at 10, since the two
  // legs share no execution id. A price text that cannot be read as a number counts as no match.
  const std::optional<std::string> partnerFill =
      price ? BookFindExecution(ExecutionsOf(*partner), *price, dialog.m_nQuantity) : std::nullopt;
  if (!partnerFill) {
    m_station.ShowBookMessage(fmt::format("No fill of {} at {} found on the other side of the cross.  Bust not sent.",
                                          dialog.m_nQuantity, dialog.m_strPrice));
    return;
  }
  BustFill(*partner, dialog.m_strPrice, dialog.m_nQuantity, *partnerFill);
}

std::string JoinBookForwardItems(const std::vector<std::string> &items) {
  constexpr size_t kForwardExtraLimit = 96;
  std::string text;
  for (const std::string &item : items) {
    if (item.empty())
      continue;
    // The length with the item added, counting one blank unless the text is still empty. After 90
    // characters, an item of 7 makes 98 and is left out, while one of 4 makes 95 and fits.
    const size_t grown = text.size() + (text.empty() ? 0 : 1) + item.size();
    if (grown > kForwardExtraLimit) {
      BugOutLog(1, kBookDeskActionsSource, __LINE__, "Forward: item '%s' left out, the customer extra would exceed %d",
                item.c_str(), static_cast<int>(kForwardExtraLimit));
      // The loop goes on instead of stopping, so a shorter item further down can still be taken.
      continue;
    }
    if (!text.empty())
      text += ' ';
    text += item;
  }
  return text;
}

std::string DeskBookActions::ForwardExtra(BookOrder &order) {
  // Describes an order by branch, sequence and open quantity. A null order gives a default key
  // whose present flag is not set here, so the callers need no checks of their own.
  auto key = [this](BookOrder *of) {
    CrossOrderKey made;
    if (!of)
      return made;
    BookOrderView &view = View(*of);
    made.branch = view.Branch();
    made.sequence = view.Sequence();
    made.openQuantity = view.LeavesQuantity();
    made.present = true;
    return made;
  };
  CrossReferenceFacts facts;
  facts.capacity = View(order).Capacity();
  facts.markup = order.risklessPrice;
  facts.self = key(&order);
  facts.replacement = key(order.replacement);
  // The replacement may be null, so it is tested before its principal order is read.
  facts.replacementPrincipal = key(order.replacement ? order.replacement->principalOrder : nullptr);
  facts.principal = key(order.principalOrder);
  return JoinBookForwardItems(BuildCrossLegReferences(facts));
}

// Each field is cut to a fixed length: 8 for branch and station id, 22 for the account, 7 for the
// cross id. Shorter texts pass unchanged. The extra is not cut here, as the join already keeps it
// within its limit.
bool DeskBookActions::ForwardOrder(BookOrder &order, const std::string &destination, const std::string &crossId) {
  BookForwardFields fields;
  fields.destination = destination;
  fields.branch = m_station.StationBranch().substr(0, 8);
  fields.account = m_forward.DefaultCustomer(m_forward.IsOption(order)).substr(0, 22);
  fields.stationId = m_station.StationId().substr(0, 8);
  fields.crossId = crossId.substr(0, 7);
  fields.customerExtra = ForwardExtra(order);
  return m_forward.SendForwardOrder(order, fields);
}

// Sorts the selection into cross pairs and single orders, refuses a mixture, asks once for a route
// and then sends. With one order nothing is sent; it is opened instead.
void DeskBookActions::ForwardToMarket(const std::vector<BookOrder *> &orders) {
  std::vector<BookOrder *> selected;
  for (BookOrder *order : orders)
    if (order)
      selected.push_back(order);
  if (selected.empty())
    return;
  if (selected.size() == 1) {
    m_forward.OpenForOrder(*selected.front());
    return;
  }
  // Stock cross legs, option cross legs, stock orders, option orders: one
  // kind per command.
  std::set<int> kinds;
  std::vector<std::pair<BookOrder *, BookOrder *>> pairs;
  std::set<std::string> pairedKeys;
  std::vector<BookOrder *> singles;
  bool anyCross = false;
  for (BookOrder *order : selected) {
    const bool option = m_forward.IsOption(*order);
    const std::string crossKey = MakeBookCrossKey(*order);
    if (crossKey.empty()) {
      kinds.insert(option ? 3 : 2);
      singles.push_back(order);
      continue;
    }
    anyCross = true;
    // The kind is noted before the partner is looked up, so half a cross selected beside plain
    // orders still makes the selection mixed.
    kinds.insert(option ? 1 : 0);
    BookOrder *partner = m_model.CrossPairs().FindBookCrossPartner(*order);
    if (!partner) {
      // Half a cross is no cross: it stays here.
      m_station.ShowBookMessage("The cross of " + order->Name() + " has no other side here.  Not forwarded.");
      continue;
    }
    // With both legs selected the same key comes up twice; the second insert fails and the pair is
    // listed once.
    if (!pairedKeys.insert(crossKey).second)
      continue;
    // The pair is taken in the book's leg order, not in the order of selection. A partner that was
    // not selected itself goes along as well.
    const BookCrossPairs::Legs *legs = m_model.CrossPairs().Find(crossKey);
    if (legs && legs->first && legs->second)
      pairs.emplace_back(legs->first, legs->second);
    else
      pairs.emplace_back(order, partner);
  }
  if (kinds.size() > 1) {
    m_forward.ShowError("Stock, Option and/Or Cross orders are selected.  Orders NOT forwarded.  Please send the "
                        "respective orders separately.",
                        "QEL");
    return;
  }
  // Reached with nothing to send when the selection held just halves of crosses.
  if (pairs.empty() && singles.empty())
    return;
  // The set holds exactly one kind here: the selection was not empty and mixtures have returned.
  // So either pairs or singles is filled, not both.
  const int kind = *kinds.begin();
  const bool option = kind == 1 || kind == 3;
  std::vector<std::string> routes;
  for (const auto &[name, destination] : m_forward.RouteAliases(option)) {
    if (name.empty())
      continue;
    // Plain orders may take any named route; crosses are offered just those whose destination
    // passes the check.
    if (kind <= 1 && !BookForwardRouteAllowed(destination, option))
      continue;
    routes.push_back(name);
  }
  const std::optional<std::string> destination = m_forward.AskRoute(routes, anyCross ? "RUZA" : "DEFAULT");
  if (!destination)
    return;
  for (const auto &[first, second] : pairs) {
    // Each pair gets a group id of its own, shared by its two legs. A failure ends the command,
    // and pairs already sent stay sent.
    const std::string crossId = m_forward.MakeCrossId();
    if (crossId.empty())
      return;
    // The second leg never goes without the first.
    if (!ForwardOrder(*first, *destination, crossId) || !ForwardOrder(*second, *destination, crossId))
      return;
  }
  // Single orders carry an empty cross id, and the first one that is not sent stops the rest.
  for (BookOrder *order : singles)
    if (!ForwardOrder(*order, *destination, {}))
      return;
}

void DeskBookActions::FreeformOut() {
  if (const std::optional<BookFreeformCancel> cancel = m_forward.AskFreeformCancel())
    m_actions.SendFreeformOut(*cancel, m_forward.TraderName());
}

void DeskBookActions::RelatedOrders(BookOrder &order) {
  CBookRelatedOrders dialog(m_services, m_host.RelatedGroup(order));
  dialog.DoModal();
}

} // namespace qel
