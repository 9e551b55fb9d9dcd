/*
 * Gives the streaming quotes windows and the quote manager their desks, templates and dialogs
 * through one object. Desks and basket orders come from the desk source, dialogs from whatever the
 * frame offers, and a new base currency is passed on to the desk list. Any role may be null, and
 * the calls that use it then return null, zero or an unused list, or do nothing. From construction
 * to destruction the station holds the base currency slot, and it closes the open windows before
 * giving that slot up.
 */
#include "app/tools/windows/StreamingQuotesWindowsStation.h"

#include <vector>

#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/ui/context/WindowArea.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

StreamingQuotesWindowsStation::StreamingQuotesWindowsStation(AreaWindows &windows, Roles roles)
    : m_windows(windows), m_roles(roles) {
  // The slot keeps a raw pointer to this station, which is why the destructor has to clear it.
  if (m_roles.baseCurrency)
    m_roles.baseCurrency->SetListener(BaseCurrencySlot::kStreamingQuotes, this);
}

StreamingQuotesWindowsStation::~StreamingQuotesWindowsStation() {
  // The open windows read this view: they go first.
  CloseAll();
  // Cleared only while it still points here: if another station has taken the slot since, setting
  // null would cut that one off.
  if (m_roles.baseCurrency && m_roles.baseCurrency->GetListener(BaseCurrencySlot::kStreamingQuotes) == this)
    m_roles.baseCurrency->SetListener(BaseCurrencySlot::kStreamingQuotes, nullptr);
}

// Returns the number of windows that were sent the command, which is 0 without a desk source or a
// message loop.
int StreamingQuotesWindowsStation::CloseAll() {
  StreamingQuotesDeskList *desks = Desks();
  if (!desks)
    return 0;
  // Each window's "Close Window & Stop Streaming Quotes": no question, and
  // the window leaves the list as it goes.
  std::vector<plat::WindowId> open;
  // The ids are collected first because a closing window changes the desk list, which would upset
  // a loop running over it. Desks without a window are passed over.
  for (const StreamingQuotesDesk *desk : desks->Desks())
    if (desk->GetWindow())
      open.push_back(desk->GetWindow());
  plat::MessageLoop *loop = plat::GetLoop();
  int closed = 0;
  for (const plat::WindowId window : open)
    if (loop) {
      // The same command a click on the button produces, so the window's own handler does the
      // closing and the cancelling.
      loop->SendMessage(window, plat::kWmCommand, plat::MakeWParam(sqdesk::kCloseAndStop, plat::kBnClicked), 0);
      ++closed;
    }
  return closed;
}

std::unique_ptr<StreamingQuotesDesk>
StreamingQuotesWindowsStation::OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                        StreamingQuotesDeskPrompts &prompts, plat::WindowId window) {
  // The template is moved only when there is a source to take it. The caller owns the returned
  // desk and must expect null.
  return m_roles.desks ? m_roles.desks->OpenDesk(std::move(basketTemplate), prompts, window) : nullptr;
}

std::unique_ptr<StreamingBasketOrder>
StreamingQuotesWindowsStation::MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                                               StreamingBasketOrderPrompts &prompts) {
  return m_roles.desks ? m_roles.desks->MakeBasketOrder(std::move(basketTemplate), prompts) : nullptr;
}

// The list belongs to the desk source; the pointer is only borrowed.
StreamingQuotesDeskList *StreamingQuotesWindowsStation::Desks() {
  return m_roles.desks ? &m_roles.desks->Desks() : nullptr;
}

MissingPricesResult StreamingQuotesWindowsStation::RunMissingPricesAlert(const std::string &text,
                                                                         const std::string &title,
                                                                         const std::string &choice1,
                                                                         const std::string &choice2,
                                                                         const std::string &choice3) {
  // Looked up at each call rather than kept, so dialogs offered after this station was built are
  // still found.
  OrderEntryDialogs *dialogs = m_windows.FindOffered<OrderEntryDialogs>();
  return dialogs ? dialogs->RunMissingRTPricesAlert(text, title, choice1, choice2, choice3) : MissingPricesResult{};
}

LimitEntryResult StreamingQuotesWindowsStation::RunLimitEntry(const std::string &prompt) {
  if (OrderEntryDialogs *dialogs = m_windows.FindOffered<OrderEntryDialogs>())
    return dialogs->RunLimitEntry(prompt);
  // Marked as skipped so that the caller can't take the empty result for a limit someone entered.
  LimitEntryResult skipped;
  skipped.skipped = true;
  return skipped;
}

bool StreamingQuotesWindowsStation::ConfirmTransmit(const NewOrderRequest &request) {
  // Without the dialog nobody said OK.
  OrderCommandDialogs *dialogs = m_windows.FindOffered<OrderCommandDialogs>();
  return dialogs && dialogs->RunTransmitOrderEx(request).Ok();
}

StreamingQuoteTemplateCollection *StreamingQuotesWindowsStation::QuoteTemplates() {
  // Either step may be missing: no role, or a role that has no engine yet.
  DocumentBaskets *engine = m_roles.baskets ? m_roles.baskets->Engine() : nullptr;
  return engine ? engine->QuoteTemplates() : nullptr;
}

// A reference can't say "none", so without a desk source the caller gets m_noWindows, a member
// that lives as long as the station.
StreamingQuoteWindowList &StreamingQuotesWindowsStation::QuoteWindows() {
  if (m_roles.desks)
    return m_roles.desks->Desks();
  return m_noWindows;
}

void StreamingQuotesWindowsStation::OnBaseCurrencyChanged(const std::string &currency) {
  if (StreamingQuotesDeskList *desks = Desks())
    desks->SetTotalsCurrency(currency);
}

} // namespace qel
