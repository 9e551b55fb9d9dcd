// The commands half of the time-and-sales engine: the Show query and its
// checks, the market centres, the timer's duties, the export of the list to
// the clipboard or a file, and the service as the engine's feed.
#include <fmt/printf.h>

#include <tuple>

#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// The log source name that goes with every BugOutLog call here.
constexpr const char *kQuerySource = "TimeAndSalesDlg";
// One minute in FILETIME units of 100 nanoseconds: 60 x 10,000,000 = 600,000,000.
constexpr plat::FileTime kOneMinute = 600000000;
constexpr uint32_t kOptionLiveMask = 0x40000000;
constexpr uint32_t kListedUnderlyingMask = 0x400;
constexpr uint32_t kOtherUnderlyingMask = 0x800;
constexpr unsigned long kOtherDayFlag = 0x200;
// Copies of more rows than this first ask whether the trader would rather save to a file.
constexpr size_t kCopyQuestionRows = 100000;
// Budget of characters for one exported row. It sizes the clipboard buffer and decides when that
// buffer counts as full.
constexpr size_t kExportCharsPerRow = 100;

// Packs the clock into hhmmss, so 09:30:05 becomes 93005. Such numbers compare in time order
// within one day but cannot be subtracted; AddSecondsToTimeOfDay does the arithmetic.
uint32_t TimeOfDayOf(const plat::SystemTime &t) { return t.wHour * 10000u + t.wMinute * 100u + t.wSecond; }

bool SameDate(const plat::SystemTime &a, const plat::SystemTime &b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

} // namespace

// ---- market centres ----

const std::vector<StockCenterEntry> &StockMarketCenters() {
  // Each entry holds the name, the mask for a server-listed symbol, the mask for other symbols and
  // the centre's letter. CHX, BSE, PHLX and CINC share the same two masks, so the letter alone
  // tells them apart.
  static const std::vector<StockCenterEntry> kCenters = {
      {"NYSE", 0x4000, 0, 0},           {"AMEX", 0x1000, 0x2000, 0},       {"CHX", 0x200000, 0x400000, 'M'},
      {"BSE", 0x200000, 0x400000, 'B'}, {"PHLX", 0x200000, 0x400000, 'X'}, {"NASDAQ", 0xC0000, 0x100000, 0},
      {"ARCA", 0x10000, 0x20000, 0},    {"CINC", 0x200000, 0x400000, 'C'}, {"CONSOLIDATED", 0x400, 0x800, 0},
  };
  return kCenters;
}

const std::vector<OptionCenterEntry> &OptionMarketCenters() {
  // These masks are a separate numbering from the stock table: 0x1000 is BATS here but AMEX for a
  // listed stock. A mask therefore means nothing without knowing which kind of symbol it was
  // looked up for.
  static const std::vector<OptionCenterEntry> kCenters = {
      {"AMEX", 0x4, 'A'},       {"BOX", 0x8, 'B'},      {"CBOE", 0x10, 'C'},      {"EDGX", 0x2000, 'E'},
      {"ISEGEM", 0x40000, 'H'}, {"ISE", 0x20, 'I'},     {"ISEMER", 0x80000, 'J'}, {"MIAX", 0x4000, 'M'},
      {"PCX", 0x800, 'N'},      {"NSDQ", 0x10000, 'Q'}, {"NSDQBX", 0x20000, 'T'}, {"C2", 0x8000, 'W'},
      {"PHLX", 0x80, 'X'},      {"BATS", 0x1000, 'Z'},  {"CONSOLIDATED", 0x2, 0},
  };
  return kCenters;
}

// The search starts at index 1, so the marker needs at least one character before it. An empty
// symbol finds nothing and counts as a stock.
bool IsOptionSymbolText(const std::string &symbol) {
  const size_t call = symbol.find("_CALL_", 1);
  const size_t put = symbol.find("_PUT_", 1);
  return call != std::string::npos || put != std::string::npos;
}

// The symbol's kind picks the table, then the name must match exactly. The letter is written on a
// match and otherwise left as the caller set it, so callers should initialise it. A result of 0
// means the centre is unknown for this kind of symbol, for example BOX with a stock.
uint32_t TimeAndSalesEngine::LookupCenterMask(const std::string &centerName, const std::string &symbol,
                                              char &letter) const {
  if (IsOptionSymbolText(symbol)) {
    for (const OptionCenterEntry &e : OptionMarketCenters())
      if (centerName == e.name) {
        letter = e.letter;
        return e.mask;
      }
    return 0;
  }
  for (const StockCenterEntry &e : StockMarketCenters())
    if (centerName == e.name) {
      letter = e.letter;
      // Without a feed nothing can say that the symbol is listed, so the other mask applies.
      return m_feed && m_feed->IsServerListedSymbol(symbol) ? e.listedMask : e.otherMask;
    }
  return 0;
}

// ---- the Show query ----

TimeAndSalesShow TimeAndSalesEngine::OnShow(const TimeAndSalesQuery &query) {
  // Everything of the previous query is dropped before the new one is checked, so a refused query
  // also leaves an empty list.
  m_symbol = query.symbol;
  m_tradesChecked = query.tradesChecked;
  m_vwap = 0;
  m_underlyingPrice = 0;
  m_totalVolume = 0;
  m_vwapVolume = 0;
  m_lastShownTradeTime = m_lastShownQuoteTime = 0;
  m_lastHistTradeTime = m_lastHistQuoteTime = m_lastHistUnderlyingTime = 0;
  m_lastHistTradeMs = m_lastHistQuoteMs = m_lastHistUnderlyingMs = 0;
  m_underlyingSymbol.clear();
  m_view.EnableQueryControls(false);
  // The engine leaves the feed before its rows go, which ends old subscriptions and old answers
  // together.
  if (m_feed)
    m_feed->RemoveClient(this);
  m_liveSubscribed = false;
  TrimRows(0);
  // Every row went, and with the service left no earlier answer comes: what
  // pointed into the old rows or waited for old answers goes too.
  m_lastProcessedSecond = 0;
  m_lastTrimTime = m_lastUnderlyingTrimTime = 0;
  m_tradeRequestId.clear();
  m_quoteRequestId.clear();
  m_underlyingRequestId.clear();
  m_view.RefreshList(true);
  m_view.EnableQueryControls(true);
  // With no symbol, or with trades unchecked, emptying the list was the whole job, and the
  // controls are already enabled again.
  if (m_symbol.empty() || !query.tradesChecked)
    return TimeAndSalesShow::kNoQuery;

  m_queryStart = query.start;
  m_queryEnd = query.end;
  m_queryStart.wMilliseconds = m_queryEnd.wMilliseconds = 0;
  // The controls stay disabled when this method returns kQuerying. Each of the earlier returns
  // below enables them again, and a new early return must do the same.
  m_view.EnableQueryControls(false);
  m_rangeStart = TimeOfDayOf(m_queryStart);
  // A start within the first minute after midnight moves on by one hour: 00:00:30 gives 30,
  // becomes 01:00:30 and then 10030. The view is told, so the trader sees the time really used.
  if (m_rangeStart < 100) {
    m_queryStart.wHour = 1;
    m_view.ShowStartTime(m_queryStart);
    m_rangeStart = TimeOfDayOf(m_queryStart);
  }
  m_rangeEnd = TimeOfDayOf(m_queryEnd);

  plat::SystemTime today{};
  dov::GetNewYorkSystemTime(today);
  // The last second of today in New York is the limit for a future date, so a start later today
  // still passes.
  plat::SystemTime lastOfToday = today;
  lastOfToday.wHour = 23;
  lastOfToday.wMinute = 59;
  lastOfToday.wSecond = 59;
  lastOfToday.wMilliseconds = 0;
  plat::FileTime startTime = 0, todayEnd = 0;
  plat::SystemTime requestStart{};
  // The chain stops at the first conversion that fails, and the query is then refused. On success
  // requestStart lies one minute before the chosen start, so 09:30:00 asks the service from
  // 09:29:00, while m_rangeStart keeps 93000.
  const bool dated = plat::SystemTimeToFileTime(m_queryStart, startTime) &&
                     plat::SystemTimeToFileTime(lastOfToday, todayEnd) &&
                     plat::FileTimeToSystemTime(startTime - kOneMinute, requestStart);
  const bool future = dated && startTime - kOneMinute > todayEnd;
  const bool isToday = SameDate(m_queryStart, today);
  // Past the refusal below, m_feed is used without another null check, so this condition has to
  // stay part of that test.
  const bool connected = m_feed && m_feed->IsConnected();
  // The two range values are plain hhmmss numbers, so their order is compared without the date.
  // The value 100 stands for 00:01:00.
  if (!dated || query.centerName.empty() || future || !connected || m_rangeStart <= 100 || m_rangeEnd <= 100 ||
      m_rangeEnd < m_rangeStart) {
    // An end in the day's first minute leaves nothing to ask for yet (a
    // window opened just after midnight ends its query now): that is no
    // wrong time of the trader's to tell.
    if (m_rangeStart > m_rangeEnd && m_rangeEnd > 100)
      m_view.MessageBox("TimeAndSales",
                        "Your query start time is greater than your query end time. Please set the correct query "
                        "times.",
                        TimeAndSalesView::Box::kInformation);
    else if (future)
      m_view.MessageBox("TimeAndSales", "Your query date is a future date. Please set the correct query date.",
                        TimeAndSalesView::Box::kInformation);
    else if (m_rangeEnd <= 100)
      BugOutLog(2, kQuerySource, __LINE__, "CTimeAndSalesDlg::OnShow() %s no query ends before 00:01:01",
                m_symbol.c_str());
    m_view.EnableQueryControls(true);
    return TimeAndSalesShow::kRefused;
  }

  // m_underlyingSymbol was cleared above, so an option whose underlying is not found goes on with
  // its own trades and asks for no underlying data.
  if (IsOptionSymbolText(m_symbol)) {
    m_optionSymbol = true;
    const std::string underlying = m_view.FindOptionUnderlying(m_symbol);
    if (!underlying.empty()) {
      m_underlyingSymbol = underlying;
      m_underlyingListed = m_feed->IsServerListedSymbol(underlying);
    }
  } else {
    m_optionSymbol = false;
    m_listedSymbol = m_feed->IsServerListedSymbol(m_symbol);
  }
  // The choice is remembered separately for options and stocks, and before the lookup, so even a
  // centre that yields no mask is remembered.
  m_view.RememberMarketCenter(m_optionSymbol, query.centerName);
  char letter = 0;
  const uint32_t mask = LookupCenterMask(query.centerName, m_symbol, letter);
  m_centerFilter = letter;
  if (mask == 0) {
    m_view.EnableQueryControls(true);
    return TimeAndSalesShow::kNoCenter;
  }
  const uint32_t underlyingMask = m_underlyingListed ? kListedUnderlyingMask : kOtherUnderlyingMask;
  if (query.keepCurrent) {
    // An option subscribes with the live option mask instead of the chosen centre's mask; the
    // centre's letter is kept in m_centerFilter. A stock subscribes with the centre's mask
    // directly.
    if (m_optionSymbol) {
      m_feed->SubscribeTrades(m_symbol, kOptionLiveMask, this);
      if (!m_underlyingSymbol.empty())
        m_feed->SubscribeTrades(m_underlyingSymbol, underlyingMask, this);
    } else {
      m_feed->SubscribeTrades(m_symbol, mask, this);
    }
    m_liveSubscribed = true;
  }
  m_ambiguity.mask = mask;

  // Today is judged by the New York date of the start, not by the machine's local date.
  const unsigned long flags = isToday ? 0 : kOtherDayFlag;
  const int sent =
      m_feed->RequestHistoricalTrades(m_tradeRequestId, m_symbol, mask, requestStart, m_queryEnd, this, flags);
  if (sent != 0) {
    // No answer will come for a query that did not go out.
    BugOutLog(1, kQuerySource, __LINE__, "CTimeAndSalesDlg::OnShow() %s historical trade query not sent (%d)",
              m_symbol.c_str(), sent);
    m_tradeRequestId.clear();
    m_view.EnableQueryControls(true);
    return TimeAndSalesShow::kNotSent;
  }
  // The underlying's history is an extra. If its request fails, its id is cleared so that nothing
  // waits for it, and the option's own query carries on.
  if (m_optionSymbol && !m_underlyingSymbol.empty() &&
      m_feed->RequestHistoricalTrades(m_underlyingRequestId, m_underlyingSymbol, underlyingMask, requestStart,
                                      m_queryEnd, this, flags) != 0)
    m_underlyingRequestId.clear();
  // These flags change after the request went out, so the early returns above leave them as they
  // were.
  m_historyComplete = false;
  m_live = false;
  m_lastProcessedSecond = 0;
  return TimeAndSalesShow::kQuerying;
}

// Checking the box makes no subscription here. It marks the rows already shown as new data, so the
// next timer tick processes them again; an empty list or an unchecked box changes nothing.
void TimeAndSalesEngine::OnKeepCurrent(bool checked) {
  if (checked && !m_shownRows.empty())
    m_newData = true;
}

// Leaves the feed first and then drops the rows, the same order as in OnShow.
void TimeAndSalesEngine::StopFeeds() {
  if (m_feed)
    m_feed->RemoveClient(this);
  TrimRows(0);
}

// ---- the timer ----

void TimeAndSalesEngine::OnTimer() {
  if (m_closing)
    return;
  // New data goes before exports: a pending copy or save advances by one batch on a tick that
  // found no new data.
  if (m_newData) {
    m_newData = false;
    if (m_view.IsListAtTop()) {
      m_scrolledAway = false;
      ProcessResponses(m_historyComplete, false);
    } else {
      // While the trader has scrolled down, the responses wait so that the list does not move. The
      // pause is timed from the first held data, and later data does not restart it.
      m_scrolledAway = true;
      if (m_pausedSince == 0)
        m_pausedSince = plat::GetSystemTimeAsFileTime();
    }
  } else if (m_copyPending) {
    OnSaveClipboard();
  } else if (m_savePending) {
    OnSaveFile();
  }
  // Back at the top, the held responses are processed at once, without waiting for more data to
  // arrive.
  if (m_scrolledAway && m_view.IsListAtTop()) {
    m_scrolledAway = false;
    ProcessResponses(m_historyComplete, false);
  }
  // A pause longer than m_pauseLimit ends here even if the list is still scrolled, which the
  // second argument tells ProcessResponses. Clearing the start lets the next new data begin a
  // fresh pause.
  if (m_pausedSince != 0 && plat::GetSystemTimeAsFileTime() - m_pausedSince > m_pauseLimit) {
    m_pausedSince = 0;
    ProcessResponses(m_historyComplete, true);
  }
  // A detectedAt of 0 means no time was noted; without that test the elapsed time would be huge
  // and the query would go out at once.
  if (m_ambiguity.pending && m_ambiguity.detectedAt > 0 &&
      plat::GetSystemTimeAsFileTime() - m_ambiguity.detectedAt > m_ambiguity.delay)
    SendAmbiguityQuery();

  const auto tell = [this](bool &flag, const std::string &text) {
    if (!flag)
      return;
    // The flag is cleared before the box opens, so a tick that comes in while the box is showing
    // does not open it again.
    flag = false;
    m_view.MessageBox(fmt::sprintf("TimeAndSales - %s", m_symbol), text, TimeAndSalesView::Box::kWarning);
    BugOutLog(2, kQuerySource, __LINE__, "CTimeAndSalesDlg::OnTimer() %s - %s", m_symbol.c_str(), text.c_str());
  };
  // Splits hhmmss into its parts, so 93005 gives 9, 30 and 5. The messages print them without
  // padding, as 9:30:5.
  const auto hms = [](uint32_t t) { return std::make_tuple(t / 10000, t / 100 % 100, t % 100); };
  {
    const auto [h, m, s] = hms(m_lastHistTradeTime);
    tell(m_tradeTruncated,
         fmt::sprintf("Historical trade query response size exceeded limit. Response was truncated at %u:%u:%u.", h, m,
                      s));
  }
  {
    const auto [h, m, s] = hms(m_lastHistQuoteTime);
    tell(m_quoteTruncated,
         fmt::sprintf("Historical quote query response size exceeded limit. Response was truncated at %u:%u:%u.", h, m,
                      s));
  }
  {
    const auto [h, m, s] = hms(m_lastHistUnderlyingTime);
    tell(m_underlyingTruncated, fmt::sprintf("Historical underlying stock %s trade query response size exceeded "
                                             "limit. Response was truncated at %u:%u:%u.",
                                             m_underlyingSymbol, h, m, s));
  }

  // For a live option, underlying seconds older than six minutes are dropped once more than 360 of
  // them are held. The limit of 600 is 00:06:00, so the cut cannot fall before midnight.
  if (m_optionSymbol && m_live && m_liveSubscribed && m_underlyingBySecond.size() > 360 &&
      m_lastLiveUnderlyingTime > 600) {
    const uint32_t cut = AddSecondsToTimeOfDay(m_lastLiveUnderlyingTime, -360);
    // With the last underlying trade at 93005 the cut is 92405. Remembering it avoids trimming
    // again on every tick within the same second.
    if (cut != m_lastUnderlyingTrimTime) {
      m_lastUnderlyingTrimTime = cut;
      TrimUnderlyingRows(cut);
    }
  }
}

// ---- export ----

void TimeAndSalesEngine::ResetExport() {
  m_exportText.clear();
  // Clearing alone keeps the memory, and a copy of 100,000 rows reserves 10,000,000 characters.
  m_exportText.shrink_to_fit();
  m_exportFile.Close();
  m_copyPending = false;
  m_savePending = false;
  m_exportCursor = 0;
  m_exportReserve = 0;
  // The busy flag is left set on purpose of order: the callers here enable the controls first and
  // the flag drops last, so an export started in between is turned away.
  m_exportBusy = true;
}

// Runs once for the trader's request and then once for each timer tick until the rows are done.
// m_copyPending tells a first call from a continuation, and m_exportCursor holds the place between
// calls.
void TimeAndSalesEngine::OnSaveClipboard() {
  if (m_exportBusy)
    return;
  m_exportBusy = true;
  const size_t count = m_shownRows.size();
  const size_t rows = m_hiddenCount > count ? count : count - m_hiddenCount;
  const std::string title = m_symbol + " Query Result - Copy To Clipboard";
  if (!m_copyPending) {
    m_view.EnableQueryControls(false);
    if (rows > kCopyQuestionRows &&
        m_view.AskYesNo(title, fmt::sprintf("You are attempting to copy %lu rows to the clipboard. This may take an"
                                            "\r\nexcessive amount of time depending on the free memory in your "
                                            "system.\r\nWould you like to use Save To File instead?",
                                            static_cast<unsigned long>(rows)))) {
      // OnSaveFile returns at once while the busy flag is set, so it has to drop first.
      // m_copyPending is still false here, so the timer will not resume the abandoned copy.
      m_exportBusy = false;
      OnSaveFile();
      return;
    }
    m_exportText.clear();
    // For 250 rows this reserves 25,000 characters, in one step instead of by repeated growth.
    m_exportReserve = rows * kExportCharsPerRow;
    m_exportText.reserve(m_exportReserve);
    m_exportCursor = m_hiddenCount;
    m_copyPending = true;
  }
  bool stopped = false;
  // At most kExportBatch rows are handled in a call, which keeps the timer short. Null entries are
  // passed over but still count towards the batch.
  for (size_t n = 0; m_exportCursor < count && n < kExportBatch; ++n, ++m_exportCursor) {
    const TimeAndSalesRow *row = m_shownRows.at(m_exportCursor);
    if (!row)
      continue;
    // The copy stops when less than one row's budget is left in the reserve. The rows gathered so
    // far still go to the clipboard below.
    if (m_exportText.size() + kExportCharsPerRow > m_exportReserve) {
      m_view.MessageBox(title, "Not all rows were copied to clipboard, try Save To File.",
                        TimeAndSalesView::Box::kWarning);
      stopped = true;
      break;
    }
    AppendExportLine(*row, m_exportText);
  }
  // More rows remain: m_copyPending and the disabled controls stay as they are, and the timer
  // calls again.
  if (m_exportCursor < count && !stopped) {
    m_exportBusy = false;
    return;
  }
  m_view.PutClipboardText(m_exportText);
  ResetExport();
  m_view.EnableQueryControls(true);
  m_exportBusy = false;
}

// The error code is read before the message box and the closing of the file, either of which could
// change it. The caller still has to drop m_exportBusy, because ResetExport leaves it set.
void TimeAndSalesEngine::SaveFailed(const char *why) {
  BugOutLog(1, kQuerySource, __LINE__, "CTimeAndSalesDlg::OnSaveFile() %s %s (error %u)", m_symbol.c_str(), why,
            static_cast<unsigned>(plat::GetLastError()));
  m_view.MessageBox(m_symbol + " Query Result - Save To File", "Error saving to file.", TimeAndSalesView::Box::kError);
  ResetExport();
  m_view.EnableQueryControls(true);
}

// A file is saved only when its data reached the disk: a full disk shows
// at the flush as often as at a write.
void TimeAndSalesEngine::FinishSave() {
  // The flush needs the open handle, so it comes before ResetExport closes the file.
  const bool flushed = plat::FlushFileBuffers(m_exportFile);
  if (!flushed) {
    SaveFailed("could not finish the file");
    return;
  }
  ResetExport();
  m_view.EnableQueryControls(true);
}

// Works in batches like the clipboard copy, with m_savePending marking a continuation. The file
// stays open between ticks.
void TimeAndSalesEngine::OnSaveFile() {
  if (m_exportBusy)
    return;
  m_exportBusy = true;
  if (!m_savePending) {
    m_view.EnableQueryControls(false);
    std::string path;
    // Cancelling the choice leaves nothing pending, so the timer does not come back to it.
    if (!m_view.ChooseExportFile(m_symbol + ".txt", path)) {
      m_view.EnableQueryControls(true);
      m_exportBusy = false;
      return;
    }
    m_exportFile.Close();
    // An existing file of that name is replaced, and others may read it during the export. An
    // empty path opens nothing and ends in the failure just below.
    if (!path.empty())
      m_exportFile = plat::CreateFile(path, plat::kGenericWrite, plat::kShareRead, plat::kCreateAlways);
    m_exportCursor = m_hiddenCount;
    m_savePending = true;
  }
  if (!m_exportFile.Valid()) {
    SaveFailed("could not open the file");
    m_exportBusy = false;
    return;
  }
  const size_t count = m_shownRows.size();
  std::string batch;
  for (size_t n = 0; m_exportCursor < count && n < kExportBatch; ++n, ++m_exportCursor)
    if (const TimeAndSalesRow *row = m_shownRows.at(m_exportCursor))
      AppendExportLine(*row, batch);
  uint32_t written = 0;
  // A short write counts as a failure too, even when the call itself succeeds. An empty batch
  // skips the write, so exporting an empty list yields an empty file.
  if (!batch.empty() && (!plat::WriteFile(m_exportFile, batch.data(), static_cast<uint32_t>(batch.size()), &written) ||
                         written != batch.size())) {
    SaveFailed("could not write the file");
    m_exportBusy = false;
    return;
  }
  // The call that writes the last batch also finishes the file, so no further tick is needed.
  if (m_exportCursor >= count)
    FinishSave();
  m_exportBusy = false;
}

// ---- the service as the engine's feed ----

bool ProcessorTimeAndSalesFeed::IsConnected() { return m_processor.IsConnected(); }

bool ProcessorTimeAndSalesFeed::IsServerListedSymbol(const std::string &symbol) {
  return m_processor.Manager().IsServerListedSymbol(symbol);
}

// Hands the service's result back unchanged, as the other forwarding methods do.
int ProcessorTimeAndSalesFeed::SubscribeTrades(const std::string &symbol, uint32_t mask,
                                               dov::CTimeAndSalesClient *client) {
  return m_processor.SubscribeTrades(symbol, mask, client);
}

int ProcessorTimeAndSalesFeed::RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                                                       const plat::SystemTime &start, const plat::SystemTime &end,
                                                       dov::CTimeAndSalesClient *client, unsigned long flags) {
  return m_processor.RequestHistoricalTrades(requestId, symbol, mask, start, end, client, flags);
}

void ProcessorTimeAndSalesFeed::RemoveClient(dov::CTimeAndSalesClient *client) { m_processor.RemoveClient(client); }

} // namespace qel
