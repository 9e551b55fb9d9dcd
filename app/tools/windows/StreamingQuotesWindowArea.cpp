/*
 * Plugs the streaming quotes window and the quote manager into the frame as one window area.
 * Declare names the roles wanted and the views offered, Connect builds one station from those
 * roles and offers it under both views, and Close withdraws the closer and shuts the open windows.
 * The station is shared by both kinds of window, and it exists only from Connect on.
 */
#include "app/tools/windows/StreamingQuotesWindowArea.h"

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "app/tools/windows/StreamingQuotesWindowsStation.h"

namespace qel {

void RegisterStreamingQuotesWindows(WindowKinds &kinds) {
  RegisterStreamingQuotesWindow(kinds);
  RegisterStreamingQuoteManagerWindow(kinds);
}

// Constructor and destructor are defined here because the header only forward-declares the
// station, and unique_ptr needs the full type to delete it.
StreamingQuotesWindowArea::StreamingQuotesWindowArea() = default;
StreamingQuotesWindowArea::~StreamingQuotesWindowArea() = default;

WindowAreaDeclaration StreamingQuotesWindowArea::Declare() const {
  // The area registers the two windows' kinds and offers what they read;
  // the order dialogs are the frame's, asked through the window port.
  return {.roles = Types<StreamingDeskSource, BasketEngineSource, BaseCurrencyListeners>(),
          .needs = {},
          .offers = Types<StreamingQuotesWindowView, StreamingQuoteManagerView>(),
          .kinds = RegisterStreamingQuotesWindows};
}

void StreamingQuotesWindowArea::Connect(WindowAreaContext &context) {
  m_windows = &context.Windows();
  m_station = std::make_unique<StreamingQuotesWindowsStation>(
      context.Windows(),
      StreamingQuotesWindowsStation::Roles{.desks = context.FindRole<StreamingDeskSource>(),
                                           .baskets = context.FindRole<BasketEngineSource>(),
                                           .baseCurrency = context.FindRole<BaseCurrencyListeners>()});
  context.Offer<StreamingQuotesWindowView>(m_station.get());
  context.Offer<StreamingQuoteManagerView>(m_station.get());
  // The closer captures this raw pointer, so it must be withdrawn before the station dies.
  StreamingQuotesWindowsStation *station = m_station.get();
  context.Windows().SetKindCloser(CStreamingQuotesDlg::kKind, [station] { return station->CloseAll(); });
}

// Harmless before Connect, since both members are still null then.
void StreamingQuotesWindowArea::Close() {
  if (m_windows)
    m_windows->SetKindCloser(CStreamingQuotesDlg::kKind, nullptr);
  if (m_station)
    m_station->CloseAll();
}

} // namespace qel
