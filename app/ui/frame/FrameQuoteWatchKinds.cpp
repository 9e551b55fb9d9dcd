/*
 * Serves the option, index and currency quote watches: it maps menu commands to their window
 * kinds, looks up securities, judges whether a security is quoted, and asks for option symbols and
 * colours. Windows are reached through the window port by kind, both to open the option
 * point-and-click window and to tell open windows that option quotes were renewed. Cancelled
 * questions come back as nullopt, and an option window that does not open is only logged.
 */
#include "app/ui/frame/FrameQuoteWatchKinds.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/frame/FrameQuoteWatchColors.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/OptionQuoteWatch.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kFrameQuoteWatchKindsSource = "FrameQuoteWatchKinds";
// The option point-and-click window's kind, opened on the underlying and the
// series to show.
constexpr const char *kFrameQuoteWatchKindsOptionWindow = kOptionPointNClickKind.text;
// The currency order windows take their pairs' quotes again.
constexpr const char *kFrameQuoteWatchKindsFxWindow = kFxTradeWindowKind.text;

} // namespace

// Returns null for a command that is none of the three watch commands, so the caller has to test
// the result before using it as a kind.
const char *FrameQuoteWatchKinds::KindOfCommand(int command) {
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

FrameQuoteWatchKinds::FrameQuoteWatchKinds(plat::WindowServices &services, CBarDoc &doc, QuoteSources &quotes,
                                           DocumentWindows &windows, ControlKitView *kit)
    : m_services(services), m_doc(doc), m_quotes(quotes), m_windows(windows), m_kit(kit) {}

Securities *FrameQuoteWatchKinds::WatchSecurities() { return m_quotes.GetSecurities(); }

void FrameQuoteWatchKinds::SetCurrentSecurity(const std::string &symbol) { m_doc.SetCurrentSecurity(symbol); }

void FrameQuoteWatchKinds::OpenOptionPointNClick(const std::string &underlying, const std::string &series) {
  // Underlying and series travel together in one OptionChainOpen. FrameQuoteWatch opens the same
  // kind with the underlying alone.
  const WindowAnswer<> opened =
      m_windows.Open(kOptionPointNClickKind, OptionChainOpen{.underlying = underlying, .series = series});
  if (!opened.opened)
    BugOutLog(2, kFrameQuoteWatchKindsSource, __LINE__,
              "CBarDoc::OpenOptionPointNClick('%s', '%s') no option point-and-click window in this station",
              underlying.c_str(), series.c_str());
}

bool FrameQuoteWatchKinds::HasQuoteSource(const Security &security) {
  // A pair's quotes come in its option-feed record; the feed answers a pair
  // nobody quotes with an empty one, so a record without a bid or an ask
  // quotes nothing either.
  const auto *pair = dynamic_cast<const FXSecurity *>(&security);
  // The cast gives null for a security that is not a currency pair, which then skips the record
  // test and is judged by its prices alone.
  if (pair && pair->GetRecord() == nullptr)
    return false;
  const SecurityFacts facts = QuoteFactsOf(security);
  // One side is enough: a bid of 1.25 with an ask of 0 counts as quoted, while 0 and 0 does not. A
  // last price without bid or ask does not count.
  return facts.bid != 0 || facts.ask != 0;
}

std::optional<std::string> FrameQuoteWatchKinds::EnterOptionSymbol(plat::WindowId owner) {
  COptionSymbolEntry entry(m_services, m_kit, false);
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // The symbol is returned as the dialog left it, without trimming or a test for empty.
  return entry.m_strOptionSymbol;
}

std::optional<plat::ColorRef> FrameQuoteWatchKinds::ChooseBackgroundColor(plat::ColorRef defaultColor,
                                                                          plat::ColorRef current, plat::WindowId) {
  return ChooseQuoteWatchBackground(m_windows, defaultColor, current);
}

std::optional<QuoteWatchColors> FrameQuoteWatchKinds::ChooseWatchColors(const QuoteWatchColors &current,
                                                                        plat::WindowId) {
  // The false asks for the dialog without the separator colour; FrameQuoteWatch::EditColors leaves
  // that choice to its caller.
  return ChooseQuoteWatchColors(m_windows, current, false);
}

void FrameQuoteWatchKinds::RefreshOptionWindows() {
  // The note is sent by kind, so no pointers to open windows are kept here. A further kind of
  // window that shows option quotes has to be added to this list, or it will not hear of the
  // renewal.
  for (const char *kind : {COptionQuoteWatch::kKind, CIndexQuoteWatch::kKind, CCurrencyQuoteWatchEx::kKind,
                           kFrameQuoteWatchKindsOptionWindow, kFrameQuoteWatchKindsFxWindow})
    m_windows.NotifyKind(kind, WindowNote::kOptionQuotesRenewed);
}

} // namespace qel
