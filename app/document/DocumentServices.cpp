/*
 * Answers small requests from commands and windows on the document's behalf, working through roles
 * that Connect looks up once and keeps as raw pointers. Connect has to run before the calls that
 * use those pointers, because they make no null check. The gated senders share one pattern: a
 * missing session or destination answers 0 quietly, then the credit-server gate is asked, and a
 * closed gate goes through the single refusal report before 0 comes back. Settings, ports and show
 * flags are read at call time, so an answer follows changes made after start-up.
 */
#include "app/document/DocumentServices.h"

#include <thread>
#include <utility>

#include "app/document/BarDocState.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/ProgramUtil.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditSessionLink.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The refusals are the document's: its trace source.
constexpr const char *kDocumentServicesSource = "BarDoc.cpp";

// 1 sent, 0 not sent, kDeskBookRefused for a message that cannot be written.
int BookResult(int outbox) {
  // Kept apart from 0 so that a caller can tell a message that could not be written from one that
  // was merely not sent.
  if (outbox == RouterOutbox::kRefused)
    return kDeskBookRefused;
  return outbox == RouterOutbox::kSent ? 1 : 0;
}

} // namespace

DocumentServices::DocumentServices(Reads reads) : m_reads(std::move(reads)) {}

ModuleDeclaration DocumentServices::Declare() const {
  // These lists mirror Connect, which looks up the five needs and provides the four offers, so a
  // change to one belongs in both.
  return {.needs = Interfaces<SendRole, StationRole, DocumentRouter, OrderAppliers, CreditSessionLink>(),
          .optional = {},
          .offers = Interfaces<DocumentServices, CreditServerState, DocumentCommandState, DeskBookSends>()};
}

void DocumentServices::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  m_station = context.Find<StationRole>();
  m_credit = context.Find<CreditSessionLink>();
  m_router = context.Find<DocumentRouter>();
  m_appliers = context.Find<OrderAppliers>();
  // A null among the five ends Connect here, before a command or an interface is registered.
  QEL_ASSERT(m_send && m_station && m_credit && m_router && m_appliers, return );
  // The script batch's refusals are this gate's too.
  m_credit->SetRefusalReport([this](const std::string &text) { ReportTarv6Down(text); });
  // The vector is a temporary that lives until the loop ends, so the handlers can be moved out of
  // its rows.
  for (DocumentCommandEntry &row : CommandRows())
    context.AddCommand(row.id, std::move(row.handler), std::move(row.enabled));
  context.Provide<DocumentServices>(*this);
  context.Provide<CreditServerState>(*this);
  context.Provide<DocumentCommandState>(*this);
  context.Provide<DeskBookSends>(*this);
}

std::vector<DocumentCommandEntry> DocumentServices::CommandRows() {
  // The window commands that share these conditions come with their windows
  // (EnabledWhen, EnabledUnless); the services themselves answer no menu item.
  return {};
}

// --- the credit-server gate

bool DocumentServices::IsTarv6Available() const {
  // The house desk is settled before the session is looked at, so it passes even when no session
  // exists or the session is down.
  if (IsHouseDeskBranch(m_station->Branch()))
    return true;
  const CreditLimitSession *session = m_credit->Session();
  return session != nullptr && session->IsServerConnected();
}

void DocumentServices::ReportTarv6Down(const std::string &text) {
  const std::string shown = text.empty() ? kTarv6DownText : text;
  BugOutLog(1, kDocumentServicesSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", shown.c_str());
  plat::ShowMessageBox(0, shown, "QEL", plat::kMbOk | plat::kMbIconError);
  // The text goes in as an argument and not as the format, so a "%s" or "%n" inside it is logged
  // literally.
  BugOutLog(4, kDocumentServicesSource, __LINE__, "%s", shown.c_str());
  m_send->SendNotice(shown, 4);
}

// --- the loop and the main window

int DocumentServices::PumpMessages() {
  // The first message is always dispatched; a close that began with it (or
  // before) stops the pump after it.
  bool first = true;
  // Set from inside the callback, so that the code after the pump can tell a stop for closing from
  // an ordinary end.
  bool closing = false;
  const size_t pumped = qel::PumpMessages(static_cast<size_t>(kMaxPumpedMessages), kPumpMaxMs, [&] {
    // The first call swaps the flag to false and lets the message through without asking about
    // closing. With the close already begun and ten messages waiting, one is dispatched, the
    // second call stops the pump, and the answer is kPumpStoppedClosing.
    if (std::exchange(first, false))
      return false;
    // An unset reader counts as not closing; calling an empty std::function would throw.
    closing = m_reads.isClosing && m_reads.isClosing();
    return closing;
  });
  // Giving up the time slice keeps a caller that polls in a loop from spinning on an empty queue.
  if (pumped == 0) {
    std::this_thread::yield();
    return 0;
  }
  // The closing answer, 1001, lies one above the 1000 message limit, so it cannot be mistaken for
  // a count.
  return closing ? kPumpStoppedClosing : static_cast<int>(pumped);
}

void DocumentServices::PostOrderBarReset() {
  // The frame is fetched on each call because the ports can be replaced; without one the request
  // is dropped.
  if (MainFrameSink *frame = m_station->Ports().frame)
    frame->PostToFrame(kMsgResetOrderBar, 1, 0);
}

bool DocumentServices::LoadOrderBar(DotOrder *order, const std::string &routeKey) {
  MainFrameSink *frame = m_station->Ports().frame;
  return frame != nullptr && frame->LoadOrderBar(order, routeKey);
}

// --- the option sweep

bool DocumentServices::IsHighFrequencySweep() const {
  return m_station->Settings().highFrequencySweep &&
         m_appliers->Destinations().HighFrequencyQueues().size() >= kMinHighFrequencyRoutes;
}

void DocumentServices::SetHighFrequencySweep(bool on) {
  // The running value changes first, so IsHighFrequencySweep follows at once; the second step
  // stores it for later runs.
  m_station->Settings().highFrequencySweep = on;
  WriteDocumentSetting(&DocumentSettings::highFrequencySweep, on);
}

// --- ready-made messages to the routers

int DocumentServices::SendRspMessage(const RouterRspMessage &message) {
  // The order router as the send path reaches it: the document's own client.
  RouterOutbox &orders = m_send->Host().Outbox();
  // Checked before the gate, so a message that had nowhere to go raises no refusal box.
  if (!orders.HasSession() || message.destination.empty())
    return 0;
  if (!IsTarv6Available()) {
    ReportTarv6Down({});
    return 0;
  }
  // Unlike the desk book senders, this one folds a message that cannot be written into 0.
  return orders.RspMessage(message) == RouterOutbox::kSent ? 1 : 0;
}

int DocumentServices::SendBookAnswer(const RouterBookAnswer &answer) {
  if (m_router->BookServer() == nullptr || answer.destination.empty())
    return 0;
  if (!IsTarv6Available()) {
    ReportTarv6Down({});
    return 0;
  }
  return BookResult(m_router->BookOutbox().BookAnswer(answer));
}

int DocumentServices::SendBookConfirmation(const RouterBookAnswer &answer) {
  // The gate is left out here on purpose of the contract: a confirmation goes out even while the
  // credit server is down.
  if (m_router->BookServer() == nullptr || answer.destination.empty())
    return 0;
  return BookResult(m_router->BookOutbox().BookAnswer(answer));
}

int DocumentServices::SendBookClaim(const RouterBookClaim &claim) {
  if (m_router->BookServer() == nullptr || claim.destination.empty())
    return 0;
  if (!IsTarv6Available()) {
    ReportTarv6Down({});
    return 0;
  }
  return BookResult(m_router->BookOutbox().BookClaim(claim));
}

int DocumentServices::SendDeskCrossOrder(const RouterBookAnswer &order) {
  // This order leaves through the order router's outbox, not the book link's, so it is that
  // session which must exist.
  RouterOutbox &orders = m_send->Host().Outbox();
  if (!orders.HasSession() || order.destination.empty())
    return 0;
  if (!IsTarv6Available()) {
    ReportTarv6Down({});
    return 0;
  }
  return BookResult(orders.BookAnswer(order));
}

// --- the menu commands' conditions

DocumentEnableState DocumentServices::EnableState() const {
  using Q = QuoteDisplaySettings;
  const Q &display = m_reads.display;
  // True as soon as one listed flag is shown; the display is held by reference for the length of
  // this call.
  auto anyShown = [&display](std::initializer_list<Q::Show> flags) {
    for (Q::Show flag : flags)
      if (display.IsShown(flag))
        return true;
    return false;
  };
  const DocumentSettings &settings = m_station->Settings();
  const bool backupRouter = !settings.backupRtrMachine.empty() || !settings.backupRtrMachine2.empty();
  // The flags of anyQuotesShown are those of stockFeedSet and optionFeedSet together, so a flag
  // added to either feed belongs there too. The stockQuotesShown list is narrower: with only
  // kPinkBook on, stockFeedSet is true and stockQuotesShown false. A backup order router also
  // makes backupQuoteServers true.
  return DocumentEnableState{
      .optionsOnly = m_reads.optionsOnly && m_reads.optionsOnly(),
      .noOptionsTrader = m_send->Host().IsTraderBarredFromOptions(),
      .fxEnabled = m_appliers->Destinations().IsFxTradingAllowed(),
      .stockQuotesShown = anyShown({Q::kShowQuotes, Q::kShowCanadaLevel1, Q::kShowForeignLevel1, Q::kShowOTCMarketsL1}),
      .optionQuotesShown = display.IsShown(Q::kShowOptionQuotes),
      .anyQuotesShown = anyShown({Q::kShowQuotes, Q::kShowCanadaLevel1, Q::kShowForeignLevel1, Q::kShowOTCMarketsL1,
                                  Q::kShowPointNClick, Q::kPinkBook, Q::kArcaBook, Q::kNsdqBook, Q::kTorontoBook,
                                  Q::kMexicanBook, Q::kShowOptionQuotes, Q::kShowFXQuotes, Q::kShowSpxIndexQuotes,
                                  Q::kShowNasdaqIndexQuotes, Q::kIEXTops}),
      .stockFeedSet = anyShown({Q::kShowQuotes, Q::kShowCanadaLevel1, Q::kShowForeignLevel1, Q::kShowOTCMarketsL1,
                                Q::kShowPointNClick, Q::kPinkBook, Q::kArcaBook, Q::kNsdqBook, Q::kTorontoBook,
                                Q::kMexicanBook, Q::kIEXTops}),
      .optionFeedSet =
          anyShown({Q::kShowOptionQuotes, Q::kShowFXQuotes, Q::kShowSpxIndexQuotes, Q::kShowNasdaqIndexQuotes}),
      .backupOrderServers = backupRouter,
      .backupQuoteServers =
          backupRouter || !settings.quoteMachineBackup.empty() || !settings.quoteMachineBackup2.empty(),
      .bookQueue = settings.useBookQueue,
  };
}

std::function<bool()> DocumentServices::EnabledWhen(bool DocumentEnableState::*condition) const {
  // The lambda keeps this pointer, so the enabler must not be called after the services are gone.
  // Each call builds the whole state and picks one member from it.
  return [this, condition] { return EnableState().*condition; };
}

std::function<bool()> DocumentServices::EnabledUnless(bool DocumentEnableState::*condition) const {
  return [this, condition] { return !(EnableState().*condition); };
}

} // namespace qel
