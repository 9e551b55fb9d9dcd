/*
 * Answers the questions of the option, index and currency quote watches by passing them on to the
 * quote sources, the current-security switch, the window port and the dialogs. Calls from a watch
 * come in through the two view interfaces; renewed option quotes travel the other way, as a note
 * sent through the window port to windows by kind. No state is kept beyond the references and
 * pointers handed to the constructor, which are not owned here and have to outlive the object.
 */
#include "app/marketdata/windows/QuoteWatchKindsWindowsStation.h"

#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/OptionQuoteWatch.h"
#include "app/marketdata/windows/QuoteWatchColorChoices.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kQuoteWatchKindsWindowsStationSource = "QuoteWatchKindsWindowsStation";
// The option point-and-click window's kind: the underlying is the argument,
// the series to show the input.
constexpr const char *kQuoteWatchKindsWindowsStationOptionWindow = kOptionPointNClickKind.text;
// The currency order windows take their pairs' quotes again.
constexpr const char *kQuoteWatchKindsWindowsStationFxWindow = kFxTradeWindowKind.text;

} // namespace

// Gives null for any other command, so a caller passing an id from elsewhere has to test the
// result before using it as a kind.
const char *QuoteWatchKindsWindowsStation::KindOfCommand(int command) {
  switch (command) {
  case kOptionQuoteWatchCommand:
    return COptionQuoteWatch::kKind;
  case kIndexQuoteWatchCommand:
    return CIndexQuoteWatch::kKind;
  case kCurrencyQuoteWatchCommand:
    return CCurrencyQuoteWatchEx::kKind;
  default:
    return nullptr;
  }
}

QuoteWatchKindsWindowsStation::QuoteWatchKindsWindowsStation(plat::WindowServices &services,
                                                             CurrentSecuritySwitch *currentSecurity,
                                                             QuoteSources &quotes, AreaWindows &windows,
                                                             ControlKitView *kit)
    : m_services(services), m_currentSecurity(currentSecurity), m_quotes(quotes), m_windows(windows), m_kit(kit) {}

// Asked anew on each call and not kept, so a watch gets what the quote sources hold at that
// moment.
Securities *QuoteWatchKindsWindowsStation::WatchSecurities() { return m_quotes.GetSecurities(); }

void QuoteWatchKindsWindowsStation::SetCurrentSecurity(const std::string &symbol) {
  if (m_currentSecurity)
    m_currentSecurity->SetCurrentSecurity(symbol);
}

// The caller gets no answer back: when the window port opens nothing, the log line is the only
// trace left here.
void QuoteWatchKindsWindowsStation::OpenOptionPointNClick(const std::string &underlying, const std::string &series) {
  const WindowAnswer<> opened =
      m_windows.Open(kOptionPointNClickKind, OptionChainOpen{.underlying = underlying, .series = series});
  if (!opened.opened)
    BugOutLog(2, kQuoteWatchKindsWindowsStationSource, __LINE__,
              "CBarDoc::OpenOptionPointNClick('%s', '%s') no option point-and-click window in this station",
              underlying.c_str(), series.c_str());
}

bool QuoteWatchKindsWindowsStation::HasQuoteSource(const Security &security) {
  // A pair's quotes come in its option-feed record; the feed answers a pair
  // nobody quotes with an empty one, so a record without a bid or an ask
  // quotes nothing either.
  const auto *pair = dynamic_cast<const FXSecurity *>(&security);
  // Only a currency pair can leave here; for other securities the cast gives null and the quote
  // facts alone decide.
  if (pair && pair->GetRecord() == nullptr)
    return false;
  const SecurityFacts facts = QuoteFactsOf(security);
  // One side is enough: a bid of 0 with an ask of 1.25 counts as quoted, 0 and 0 does not.
  return facts.bid != 0 || facts.ask != 0;
}

std::optional<std::string> QuoteWatchKindsWindowsStation::EnterOptionSymbol(plat::WindowId owner) {
  COptionSymbolEntry entry(m_services, m_kit, false);
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

std::optional<plat::ColorRef> QuoteWatchKindsWindowsStation::ChooseBackgroundColor(plat::ColorRef defaultColor,
                                                                                   plat::ColorRef current,
                                                                                   plat::WindowId) {
  return ChooseQuoteWatchBackground(m_windows, defaultColor, current);
}

std::optional<QuoteWatchColors> QuoteWatchKindsWindowsStation::ChooseWatchColors(const QuoteWatchColors &current,
                                                                                 plat::WindowId) {
  return ChooseQuoteWatchColors(m_windows, current, false);
}

void QuoteWatchKindsWindowsStation::RefreshOptionWindows() {
  // A window kind missing from this list is not told by this call, so a new kind that depends on
  // the note has to be added here.
  for (const char *kind : {COptionQuoteWatch::kKind, CIndexQuoteWatch::kKind, CCurrencyQuoteWatchEx::kKind,
                           kQuoteWatchKindsWindowsStationOptionWindow, kQuoteWatchKindsWindowsStationFxWindow})
    m_windows.NotifyKind(kind, WindowNote::kOptionQuotesRenewed);
}

} // namespace qel
