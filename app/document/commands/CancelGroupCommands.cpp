/*
 * Carries out two user commands that each cancel a group of orders, and connects them to the
 * document. Both follow one path: a window returns the user's choice, its texts are checked, a
 * question may be asked, then the cancel goes out. The spread path sends one element through the
 * outbox and touches the legs only after that succeeded, while the basket path walks the order
 * collection and hands matching orders to the single cancel. What the commands need is reached
 * through callbacks, which Connect fills with lambdas that look things up again at each call.
 */
#include "app/document/commands/CancelGroupCommands.h"

#include <string_view>
#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kCancelSource = "BarDoc.cpp";
constexpr const char *kCaption = "QEL";

// Texts that go into a router element: letters, digits, '_' and '-' only, so
// that no quote, angle bracket or line end can change the element.
bool IsPlainText(std::string_view text) {
  // Without this test an empty text would pass, as the loop below finds no character to reject.
  if (text.empty())
    return false;
  for (const char c : text) {
    // Explicit ranges keep the result independent of the locale, and a byte outside ASCII fails
    // whether char is signed or not. "B0007" passes; "ST1/><A" stops at the '/'.
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain)
      return false;
  }
  return true;
}

} // namespace

// True means the caller may go on. With the setting off, or its callback unset, that is the answer
// without any box.
bool CancelGroupCommands::Confirm(const std::string &what) {
  if (!(m_reads.confirmTransmit && m_reads.confirmTransmit()))
    return true;
  UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr;
  // With the setting on and nobody to ask, the answer is No, so the cancel does not go out
  // unconfirmed.
  if (!notifier)
    return false;
  return notifier->MessageBox("You are about to CANCEL\n\n" + what + "\n\nDo you wish to continue?", kCaption,
                              plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

void CancelGroupCommands::ErrBox(const std::string &text) {
  // Logged before the notifier is looked up, so the text is kept even when no box can be shown.
  BugOutLog(1, kCancelSource, __LINE__, "ErrBox: %s", text.c_str());
  if (UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr)
    notifier->MessageBox(text, kCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

bool CancelGroupCommands::OnUpdateCancelSpreadOrder() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  // The callback itself is tested before it is called, because calling an empty std::function
  // throws.
  return FindWindowView<CancelSpreadWindow>(windows) != nullptr && m_reads.spreads && m_reads.spreads() != nullptr;
}

bool CancelGroupCommands::OnUpdateCancelBasket() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  return windows && windows->HasKind(kCancelBasketKind.text);
}

// A missing window or book, a dismissed window and a No to the question all end as kNothing
// without an error box; refusals and failed sends show one.
CancelGroupCommands::Outcome CancelGroupCommands::OnCancelSpreadOrder() {
  auto *window = FindWindowView<CancelSpreadWindow>(m_reads.windows ? m_reads.windows() : nullptr);
  SpreadBook *spreads = m_reads.spreads ? m_reads.spreads() : nullptr;
  // Tested before the window runs, so the user is not asked to pick a spread that could not be
  // looked up.
  if (!window || !spreads)
    return Outcome::kNothing;
  const CancelSpreadChoice choice = window->RunCancelSpreadOrder();
  if (!choice.ok)
    return Outcome::kNothing;
  // Branch, station and group id become attributes of the cancel element.
  if (!IsPlainText(choice.branch) || !IsPlainText(choice.station) || !IsPlainText(choice.groupId)) {
    ErrBox(kRefusedText);
    return Outcome::kRefused;
  }
  // The choice serves only as the lookup key. The element sent below is built from the facts found
  // here, which also supply the destination that the choice is not asked for.
  const std::optional<SpreadFacts> spread = spreads->FindSpread(choice.branch, choice.station, choice.groupId);
  if (!spread) {
    // Gone since the window listed it (filled or cancelled meanwhile).
    ErrBox("Spread " + choice.groupId + " " + choice.station + " is no longer open.  Cancel not sent.");
    return Outcome::kRefused;
  }
  if (!Confirm("Spread " + choice.groupId + " " + choice.station))
    return Outcome::kNothing;
  BugOutLog(4, kCancelSource, __LINE__, "CBarDoc::OnCancelSpreadOrder() Cancel of Spread '%s'", spread->key.c_str());
  RouterOutbox *outbox = m_reads.outbox ? m_reads.outbox() : nullptr;
  // A missing outbox and a send that did not return kSent are treated alike, with the same box and
  // outcome.
  if (!outbox || outbox->SpreadCancel({.destination = spread->destination,
                                       .branch = spread->branch,
                                       .station = spread->station,
                                       .groupId = spread->groupId}) != RouterOutbox::kSent) {
    // The legs stay as they are: the router never heard of the cancel.
    ErrBox(kSendError);
    return Outcome::kSendFailed;
  }
  // Must stay after the send: cancelling the legs first would leave them cancelled in the book
  // when the send fails.
  spreads->CancelLegs(spread->key);
  return Outcome::kSent;
}

// kSent tells that the loop ran, not that an order matched: the single cancel returns nothing to
// count.
CancelGroupCommands::Outcome CancelGroupCommands::OnCancelBasket() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  if (!windows)
    return Outcome::kNothing;
  const auto shown = windows->Open(kCancelBasketKind);
  if (!shown.opened || !shown.output.ok)
    return Outcome::kNothing;
  const CancelBasketChoice choice = shown.output;
  // Orders are matched on the first two letters of the id: a shorter id
  // would match the orders of no basket at all (their id is empty).
  if (!IsPlainText(choice.branch) || !IsPlainText(choice.station) || choice.basketId.size() < 2 ||
      !IsPlainText(choice.basketId)) {
    ErrBox(kRefusedText);
    return Outcome::kRefused;
  }
  if (!Confirm("Basket ID " + choice.basketId))
    return Outcome::kNothing;
  BugOutLog(4, kCancelSource, __LINE__, "CBarDoc::OnCancelBasket() Cancel of Basket '%s'", choice.basketId.c_str());
  // A view into choice, which outlives the loop; the length check above guarantees two characters.
  // Both "AB" and "ABB" give "AB", so choosing either one cancels the orders of both.
  const std::string_view prefix = std::string_view(choice.basketId).substr(0, 2);
  // The count is taken once: the cancels sent may change orders, each read
  // as it stands at its turn.
  const int32_t count = m_reads.orderCount ? m_reads.orderCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    // An index that has no order any more yields nullopt and is skipped, so a collection that
    // shrinks during the loop does no harm to the walk.
    const std::optional<CancelCandidate> order = m_reads.orderAt ? m_reads.orderAt(i) : std::nullopt;
    if (!order || order->branch != choice.branch || order->station != choice.station ||
        std::string_view(order->basketId).substr(0, 2) != prefix || order->open <= 0 || order->child)
      continue;
    // askFirst is passed through unchanged and is separate from the group question asked above.
    if (m_reads.cancelOrder)
      m_reads.cancelOrder(i, choice.askFirst);
  }
  return Outcome::kSent;
}

ModuleDeclaration CancelGroupModule::Declare() const {
  // Connect looks up the same three needs and provides the same two offers; change them together.
  return {.needs = Interfaces<StationRole, SendRole, OrderCommands>(),
          .optional = {},
          .offers = Interfaces<CancelGroupModule, CancelGroupCommands>()};
}

void CancelGroupModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  OrderCommands *commands = context.Find<OrderCommands>();
  SendRole *send = context.Find<SendRole>();
  // Returning here leaves m_commands unfilled and registers no command, so Commands() yields null.
  if (!station || !commands || !send) {
    BugOutLog(1, kCancelSource, __LINE__, "CancelGroupModule::Connect() a module it needs is missing");
    return;
  }
  // The lambdas below capture these references and so bind to the objects themselves, not to
  // locals of Connect. They stay usable after it returns, as long as those objects live.
  OrderCommands &orders = *commands;
  TransmissionHost &host = send->Host();
  auto orderAt = [&host](int32_t index) -> DotOrder * {
    DotOrderCollection *collection = host.GetOrders();
    return collection ? collection->GetOrder(index) : nullptr;
  };
  m_commands.emplace(CancelGroupReads{.confirmTransmit = [&orders] { return orders.Settings().confirmOrderTransmit; },
                                      .notifier = [station] { return station->Ports().notifier; },
                                      .windows = [station] { return station->Ports().windows; },
                                      .spreads = [&orders] { return orders.Ports().spreads; },
                                      .outbox = [&host] { return &host.Outbox(); },
                                      .orderCount =
                                          [&host] {
                                            DotOrderCollection *collection = host.GetOrders();
                                            return collection ? collection->GetOrderCount() : 0;
                                          },
                                      .orderAt = [orderAt](int32_t index) -> std::optional<CancelCandidate> {
                                        DotOrder *order = orderAt(index);
                                        if (!order)
                                          return std::nullopt;
                                        // This flag picks the quantity that counts as open: the
                                        // working open quantity if set, else the leaves quantity.
                                        // OnCancelBasket skips the order when the picked one is 0
                                        // or less.
                                        const bool parent = order->HasMasterOrder();
                                        return CancelCandidate{.branch = order->GetBranch(),
                                                               .station = order->GetStationID(),
                                                               .basketId = order->GetListID(),
                                                               .open = parent ? int64_t{order->GetWorkingOpenQuantity()}
                                                                              : int64_t{order->GetLeavesQuantity()},
                                                               .child = order->HasSlaveOrder()};
                                      },
                                      .cancelOrder =
                                          [orderAt, &orders](int32_t index, bool askFirst) {
                                            // The order is fetched again by index instead of
                                            // keeping a pointer from the earlier read; if it is
                                            // gone, nothing is cancelled.
                                            if (DotOrder *order = orderAt(index))
                                              orders.CancelOrder(order, askFirst);
                                          }});
  // The handlers dereference m_commands unchecked, so it has to be filled before this point. They
  // drop the Outcome; the user learns of a failure from the boxes.
  context.AddCommand(
      kCmdCancelSpreadOrder, [this] { m_commands->OnCancelSpreadOrder(); },
      [this] { return m_commands->OnUpdateCancelSpreadOrder(); });
  context.AddCommand(
      kCmdCancelBasket, [this] { m_commands->OnCancelBasket(); },
      [this] { return m_commands->OnUpdateCancelBasket(); });
  context.Provide<CancelGroupModule>(*this);
  // Hands out a reference into the optional, which must therefore not be reset while others use
  // it.
  context.Provide<CancelGroupCommands>(*m_commands);
}

} // namespace qel
