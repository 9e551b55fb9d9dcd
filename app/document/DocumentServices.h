#pragma once
// The document's small services that commands and windows all over the
// station call: the credit-server gate and its one refusal report, the
// bounded message pump, the main order bar's reset and load, the
// high-frequency sweep switch, the plain router and admin message senders,
// and the conditions the menu commands are enabled on. The module owns these
// parts; the document's other small services join it as they land.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/foundation/DocumentCommandState.h"
#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/DeskBookSends.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/options/OptionSweep.h"

namespace qel {

class CreditSessionLink;
class DocumentRouter;
class DotOrder;
class OrderAppliers;
class QuoteDisplaySettings;
class SendRole;
class StationFactsRole;
struct DocumentCommandEntry;

class DocumentServices final : public DocumentModule,
                               public CreditServerState,
                               public DocumentCommandState,
                               public DeskBookSends {
public:
  // Shown, logged and sent for a caller that names no action.
  static constexpr const char *kTarv6DownText = "Tarv6 connection is down.  Order NOT SENT.";
  // The pump's answers: at most this many messages per call, and this when it
  // stopped because the station is closing.
  static constexpr int kMaxPumpedMessages = 1000;
  static constexpr int kPumpStoppedClosing = 1001;
  // The pump shares the time bound of the router's bounded dispatch.
  static constexpr uint64_t kPumpMaxMs = 200;
  // The sweep needs this many high-frequency routes from the router.
  static constexpr size_t kMinHighFrequencyRoutes = kHighFrequencySweepMinRoutes;

  // What only the document knows (each read when asked).
  struct Reads {
    const QuoteDisplaySettings &display;
    std::function<bool()> optionsOnly;
    std::function<bool()> isClosing; // the document's destruction or the frame's close began
  };
  explicit DocumentServices(Reads reads);
  const char *Name() const override { return "Document services"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  // --- the credit-server gate
  // True when an order action may go ahead as far as the credit-limit server
  // is concerned: a house desk always, anyone else only while the
  // credit-limit session exists and says it is connected. Asked afresh on
  // every call; the flag is the session's own, written by its thread.
  bool IsTarv6Available() const override;
  // The one report of a refusal: a box under "QEL", the trace at level 4 and
  // a notice of error level 4 to the router. Empty text: kTarv6DownText.
  void ReportTarv6Down(const std::string &text) override;

  // --- the loop and the main window
  // Dispatches waiting messages: at most kMaxPumpedMessages;
  // kPumpStoppedClosing when it stopped because the station is closing (the
  // message taken then is still dispatched); 0, after yielding the thread,
  // when none was waiting.
  int PumpMessages();
  // Asks the main frame to put its order bar back to its defaults.
  void PostOrderBarReset() override;
  // Puts the order into the main order bar; false without a main window or
  // when the bar refused it.
  bool LoadOrderBar(DotOrder *order, const std::string &routeKey);

  // --- the option sweep
  // On when switched on and the router named at least four high-frequency
  // routes.
  bool IsHighFrequencySweep() const;
  // Kept for this run and written to the settings file.
  void SetHighFrequencySweep(bool on);

  // --- ready-made messages to the routers, without the send path's checks.
  // 1 when the session took the message (sent or queued), else 0. A missing
  // session, destination or body answers 0 at once; the two gated senders
  // report a refusal through ReportTarv6Down.
  // An RSP message to the order router as "X"; gated. A missing
  // destination answers 0 at once; a message the dialect cannot write, 0
  // with nothing sent.
  int SendRspMessage(const RouterRspMessage &message) override;
  // The desk book's answers, written by the book link's outbox: the answers
  // and the claims gated, the confirmations not, the offsetting order to the
  // order router gated; kDeskBookRefused when the message cannot be written.
  int SendBookAnswer(const RouterBookAnswer &answer) override;
  int SendBookConfirmation(const RouterBookAnswer &answer) override;
  int SendBookClaim(const RouterBookClaim &claim) override;
  int SendDeskCrossOrder(const RouterBookAnswer &order) override;

  // --- the menu commands' conditions
  DocumentEnableState EnableState() const override;
  // Enablers over the state as it is when the menu asks.
  std::function<bool()> EnabledWhen(bool DocumentEnableState::*condition) const;
  std::function<bool()> EnabledUnless(bool DocumentEnableState::*condition) const;

private:
  // The command rows of the document's services, {id, handler, enabled}.
  std::vector<DocumentCommandEntry> CommandRows();

  Reads m_reads;
  SendRole *m_send = nullptr;
  StationFactsRole *m_station = nullptr;
  CreditSessionLink *m_credit = nullptr;
  DocumentRouter *m_router = nullptr;
  OrderAppliers *m_appliers = nullptr;
};

} // namespace qel
