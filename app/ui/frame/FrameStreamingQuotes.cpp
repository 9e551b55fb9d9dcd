/*
 * Connects the streaming quotes windows to the baskets module's desks, the order entry's
 * confirmation and dialogs, and the document's base currency. The object listens for currency
 * changes from construction to destruction and passes each one to the desk list. The desks and the
 * dialogs are optional, so the methods that use them have an answer for their absence. On
 * destruction the open windows are closed before the currency listener is removed.
 */
#include "app/ui/frame/FrameStreamingQuotes.h"

#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/ui/frame/FrameOrderEntry.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

FrameStreamingQuotes::FrameStreamingQuotes(CBarDoc &doc, const FrameDocumentRoles &roles, StreamingDeskSource *desks,
                                           FrameOrderEntry &entry, OrderEntryDialogs *dialogs)
    : m_doc(doc), m_roles(roles), m_desks(desks), m_entry(entry), m_dialogs(dialogs) {
  m_doc.BaseCurrency().SetListener(BaseCurrencySlot::kStreamingQuotes, this);
}

FrameStreamingQuotes::~FrameStreamingQuotes() {
  // The open windows read this view: they go first.
  CloseAll();
  // The slot is emptied only if it still holds this object, so a listener that has since taken its
  // place is kept.
  if (m_doc.BaseCurrency().GetListener(BaseCurrencySlot::kStreamingQuotes) == this)
    m_doc.BaseCurrency().SetListener(BaseCurrencySlot::kStreamingQuotes, nullptr);
}

// Returns the number of windows that were sent the close command, which is 0 when there are no
// desks or no message loop.
int FrameStreamingQuotes::CloseAll() {
  StreamingQuotesDeskList *desks = Desks();
  if (!desks)
    return 0;
  // Each window's "Close Window & Stop Streaming Quotes": no question, and
  // the window leaves the list as it goes.
  std::vector<plat::WindowId> open;
  // The window ids are copied out first because closing a window takes its desk off the list,
  // which would upset a loop running over that list. Desks without a window are passed over.
  for (const StreamingQuotesDesk *desk : desks->Desks())
    if (desk->GetWindow())
      open.push_back(desk->GetWindow());
  plat::MessageLoop *loop = plat::GetLoop();
  int closed = 0;
  for (const plat::WindowId window : open)
    if (loop) {
      // Sends the command that a click on the window's own button would send, so closing follows
      // the window's normal path.
      loop->SendMessage(window, plat::kWmCommand, plat::MakeWParam(sqdesk::kCloseAndStop, plat::kBnClicked), 0);
      ++closed;
    }
  return closed;
}

std::unique_ptr<StreamingQuotesDesk>
FrameStreamingQuotes::OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                               StreamingQuotesDeskPrompts &prompts, plat::WindowId window) {
  return m_desks ? m_desks->OpenDesk(std::move(basketTemplate), prompts, window) : nullptr;
}

std::unique_ptr<StreamingBasketOrder>
FrameStreamingQuotes::MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                                      StreamingBasketOrderPrompts &prompts) {
  return m_desks ? m_desks->MakeBasketOrder(std::move(basketTemplate), prompts) : nullptr;
}

// The one place where a missing desk source becomes a null list; CloseAll and the currency change
// both rely on it.
StreamingQuotesDeskList *FrameStreamingQuotes::Desks() { return m_desks ? &m_desks->Desks() : nullptr; }

MissingPricesResult FrameStreamingQuotes::RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                                const std::string &choice1, const std::string &choice2,
                                                                const std::string &choice3) {
  return m_dialogs ? m_dialogs->RunMissingRTPricesAlert(text, title, choice1, choice2, choice3) : MissingPricesResult{};
}

LimitEntryResult FrameStreamingQuotes::RunLimitEntry(const std::string &prompt) {
  if (m_dialogs)
    return m_dialogs->RunLimitEntry(prompt);
  // Without dialogs nobody can be asked for a price, so the result is marked as skipped to keep it
  // distinct from an entered limit.
  LimitEntryResult skipped;
  skipped.skipped = true;
  return skipped;
}

bool FrameStreamingQuotes::ConfirmTransmit(const NewOrderRequest &request) { return m_entry.ConfirmTransmit(request); }

StreamingQuoteTemplateCollection *FrameStreamingQuotes::QuoteTemplates() {
  // Two steps can fail here, no baskets role or no engine behind it, and both give null.
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  return engine ? engine->QuoteTemplates() : nullptr;
}

StreamingQuoteWindowList &FrameStreamingQuotes::QuoteWindows() {
  if (m_desks)
    return m_desks->Desks();
  return m_noWindows;
}

void FrameStreamingQuotes::OnBaseCurrencyChanged(const std::string &currency) {
  if (StreamingQuotesDeskList *desks = Desks())
    desks->SetTotalsCurrency(currency);
}

} // namespace qel
