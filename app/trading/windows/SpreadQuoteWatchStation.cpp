/*
 * Makes one multileg symbol of a spread's legs and brings it to a quote watch, open or saved. Each
 * leg is resolved in the securities collection, and the finished set goes to a multileg book that
 * is built at the first export and kept for the next ones. Rows reach the open watches through a
 * pointer that may be null, and a saved watch is opened by its section name. Failures are logged
 * here, and the two methods with a result also answer them as an empty symbol or false.
 */
#include "app/trading/windows/SpreadQuoteWatchStation.h"

#include <utility>

#include "app/foundation/WindowKind.h"
#include "app/marketdata/IntegratedQuoteWatchMenu.h"
#include "app/marketdata/IntegratedQuoteWatchRows.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kQuoteWatchSource = "SpreadQuoteWatchStation.cpp";
constexpr const char *kSpreadOrderDescription = "Option Spread Order";

} // namespace

SpreadQuoteWatchStation::SpreadQuoteWatchStation(std::function<Securities *()> securities, TypedWindowOpening &windows,
                                                 std::string folder)
    : m_securities(std::move(securities)), m_windows(windows), m_folder(std::move(folder)) {}

SpreadQuoteWatchStation::~SpreadQuoteWatchStation() = default;

std::string SpreadQuoteWatchStation::MakeMultilegSymbol(const std::vector<QuoteWatchExportLeg> &legs) {
  // Asked for again at each call, since the collection can be absent or another one than last
  // time.
  Securities *securities = m_securities ? m_securities() : nullptr;
  if (!securities || legs.empty())
    return {};
  MultilegLegs made;
  for (const QuoteWatchExportLeg &leg : legs) {
    Security *security = securities->FindOrAdd(leg.quoteSymbol, nullptr, 0, false);
    // One unusable leg gives up the whole spread before the book is touched, so no multileg with a
    // leg missing is ever created.
    if (!security || leg.ratio <= 0) {
      BugOutLog(1, kQuoteWatchSource, __LINE__, "SpreadQuoteWatchStation: leg '%s' (ratio %d) cannot be quoted",
                leg.quoteSymbol.c_str(), leg.ratio);
      return {};
    }
    made.insert({.side = leg.side, .quantity = static_cast<double>(leg.ratio), .security = security});
  }
  // The definitions saved earlier are read before the first new one: the
  // save rewrites the file from the collection's multilegs.
  if (!m_book || m_bookOf != securities) {
    m_book = std::make_unique<MultilegBook>(*securities, m_folder);
    m_book->LoadMultilegs();
    // Remembers whose book this is: a different collection later builds a new book and loads the
    // definitions again.
    m_bookOf = securities;
  }
  return m_book->CreateMultileg(kSpreadOrderDescription, std::move(made));
}

bool SpreadQuoteWatchStation::AddToOpenQuoteWatch(const std::string &title, const std::string &symbol) {
  if (m_openWatches && m_openWatches->AddRowToOpenWatch(title, symbol))
    return true;
  BugOutLog(2, kQuoteWatchSource, __LINE__,
            "SpreadQuoteWatchStation: no open watch '%s' takes rows; %s goes to its saved symbols", title.c_str(),
            symbol.c_str());
  return false;
}

void SpreadQuoteWatchStation::OpenSavedQuoteWatch(int watch) {
  const std::string section = "IQW" + std::to_string(watch);
  // Commands count up from the first watch's: watch 1 gives the first command itself, watch 15 the
  // first plus 14.
  if (!m_windows
           .Open(kIntegratedQuoteWatchKind,
                 {.section = section, .command = kCmdIntegratedQuoteWatchOpenFirst - 1 + watch})
           .opened)
    BugOutLog(2, kQuoteWatchSource, __LINE__, "SpreadQuoteWatchStation: no quote watch window for %s", section.c_str());
}

} // namespace qel
