/*
 * Turns the stock point-and-click settings into window limits, slot keys, panel masks, quote lines
 * and book flags, and hands out the day's sweep ids. The rows at the top fix key, default and
 * range for each setting, and the free functions go back to the settings on every call, so they
 * keep no state of their own. Only StockPncHitBidIds remembers anything: a set of used ids that
 * RecordOrder and Record fill and MakeHitBidTakeOfferID consults and extends. Orders that already
 * carry an id therefore have to be recorded before the next id is asked for.
 */
#include "app/trading/pnc/StockPncWindowSet.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/foundation/LetterCodes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/WindowCountRow.h"
#include "app/orders/DotOrder.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr NumberSettingRow kStockPncExpireRow = WindowCountRow<kStockPncMaxWindows>("PointNClick", "Expire", "10");
constexpr TextSettingRow kStockPncDefaultFormatRow = TextRow("PointNClick", "DefaultFormat", "1100");
// Shares its key with the row below. Reading through this one also stores the flag, so swapping
// the two would make a settings reload write.
constexpr NumberSettingRow kStockPncAbbrevRow = FlagRow("PointNClick", "AbbrevQuoteLine", "0", WriteBack::kFlag);
constexpr NumberSettingRow kStockPncAbbrevReloadRow = FlagRow("PointNClick", "AbbrevQuoteLine", "0");
constexpr NumberSettingRow kStockPncQuoteLineVersionRow =
    NumberRow("PointNClick", "QuoteLineVersion", "1", std::numeric_limits<int32_t>::min(),
              std::numeric_limits<int32_t>::max(), WriteBack::kValue);
constexpr NumberSettingRow kStockPncDepthRow = NumberRow("PointNClick", "DepthOfMarket", "10", 0, 10000);
// Takes the full int32 range, so a negative entry is read as it stands and the "> 0" test decides.
// A missing key reads as 0, which means no book.
constexpr NumberSettingRow StockPncBookRow(const char *section, const char *key) {
  return NumberRow(section, key, "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}
constexpr NumberSettingRow kStockPncRegionalRow = StockPncBookRow("Rir", "ShowPointNClick");
constexpr NumberSettingRow kStockPncNyseRow = StockPncBookRow("PointNClick", "NYSEOpenBook");
constexpr NumberSettingRow kStockPncPinkRow = StockPncBookRow("PointNClick", "PinkBook");
constexpr NumberSettingRow kStockPncArcaRow = StockPncBookRow("PointNClick", "ArcaBook");
constexpr NumberSettingRow kStockPncNasdaqRow = StockPncBookRow("PointNClick", "NsdqBook");
constexpr NumberSettingRow kStockPncTorontoRow = StockPncBookRow("PointNClick", "TorontoBook");
constexpr NumberSettingRow kStockPncMexicoRow = StockPncBookRow("PointNClick", "MexicanBook");
constexpr NumberSettingRow kStockPncBatsEuropeRow = StockPncBookRow("PointNClick", "BatsEuropeBook");
constexpr NumberSettingRow kStockPncBatsUsRow = StockPncBookRow("PointNClick", "BatsUsBook");
constexpr NumberSettingRow kStockPncIexRow = StockPncBookRow("PointNClick", "IEXTops");
constexpr const char *kStockPncIdSection = "OptionPointNClick";
constexpr const char *kStockPncFullMask = "1111";
constexpr const char *kStockPncPlainMask = "1100";

} // namespace

// Can be negative: a stored -4 comes back as -4, so test for "> 0", not for "!= 0".
int GetMaxStockPointNClickWindows() { return ReadSetting(kStockPncExpireRow); }

std::string StockPncWindowKey(int slot) { return "Window" + std::to_string(slot); }

std::string StockPncFreeWindowKey(const std::vector<std::string> &keysInUse, int maximum) {
  // The cap is applied again here, so a caller that passes 99 still gets nothing past "Window14".
  // Keys of another shape match no candidate and use up no slot.
  for (int slot = 0; slot < std::min(maximum, kStockPncMaxWindows); ++slot) {
    std::string key = StockPncWindowKey(slot);
    if (std::find(keysInUse.begin(), keysInUse.end(), key) == keysInUse.end())
      return key;
  }
  return {};
}

bool StockPncMayOpenAnother(size_t openWindows, int maximum) {
  // The sign test has to come before the cast: -4 as size_t would be a huge number and let every
  // window open.
  return maximum > 0 && openWindows < static_cast<size_t>(maximum);
}

std::string StockPncPanelMask(const std::string &mask, bool linkedToMaster) {
  std::string result = mask;
  // Only the length is tested; the four characters themselves are passed on unread.
  if (result.size() != 4) {
    result = ReadSetting(kStockPncDefaultFormatRow);
    if (result.size() != 4)
      result = kStockPncPlainMask;
    // Stored before the master-order rule below, so a linked window gets "1100" while a default of
    // "1111" stays in the settings for the others.
    WriteSetting(kStockPncDefaultFormatRow, result);
  }
  if (linkedToMaster && result == kStockPncFullMask)
    result = kStockPncPlainMask;
  return result;
}

StockPncQuoteLineChoice ReadStockPncQuoteLineChoice() {
  return {.abbreviated = ReadSetting(kStockPncAbbrevRow) != 0, .version = ReadSetting(kStockPncQuoteLineVersionRow)};
}

bool ReadStockPncAbbrevQuoteLine() { return ReadSetting(kStockPncAbbrevReloadRow) != 0; }

std::string FormatStockPncQuoteLine(const StockPncQuoteFigures &q, const StockPncQuoteLineChoice &choice) {
  const auto price = [](double value) { return dov::FormatPriceText(value); };
  const auto count = [](int64_t value) {
    std::string text = std::to_string(value);
    dov::InsertThousandsSeparators(text);
    return text;
  };
  // Tested first, so the version has no effect on the abbreviated line.
  if (choice.abbreviated)
    return q.symbol + "  Last " + price(q.last) + "  Bid " + price(q.bid) + "  Ask " + price(q.ask);
  const std::string prices = q.symbol + "  Last " + price(q.last) + "  Chg " + price(q.change) + "  Bid " +
                             price(q.bid) + "  Ask " + price(q.ask);
  const std::string range = "Vol " + count(q.volume) + "  Hi " + price(q.high) + "  Lo " + price(q.low);
  // Sizes move to the second row here. With a bid of 20 and a size of 5, version 1 shows "Bid 20 x
  // 5", while version 2 shows "Bid 20" above and "Bid Size 5" below.
  if (choice.version >= 2)
    return prices + "\nBid Size " + count(q.bidSize) + "  Ask Size " + count(q.askSize) + "  " + range;
  return q.symbol + "  Last " + price(q.last) + "  Chg " + price(q.change) + "  Bid " + price(q.bid) + " x " +
         count(q.bidSize) + "  Ask " + price(q.ask) + " x " + count(q.askSize) + "  " + range;
}

StockPncAvailableBooks ReadStockPncAvailableBooks(bool foreignSymbol) {
  StockPncAvailableBooks b;
  b.regional = ReadSetting(kStockPncRegionalRow) > 0;
  b.nyse = ReadSetting(kStockPncNyseRow) > 0;
  b.pink = ReadSetting(kStockPncPinkRow) > 0;
  b.arca = ReadSetting(kStockPncArcaRow) > 0;
  b.nasdaq = ReadSetting(kStockPncNasdaqRow) > 0;
  b.toronto = ReadSetting(kStockPncTorontoRow) > 0;
  b.mexico = ReadSetting(kStockPncMexicoRow) > 0;
  // The only flag that depends on the symbol, so the books have to be read again when a window
  // changes between a foreign and a domestic one.
  b.bats = ReadSetting(foreignSymbol ? kStockPncBatsEuropeRow : kStockPncBatsUsRow) > 0;
  b.iex = ReadSetting(kStockPncIexRow) > 0;
  return b;
}

int ReadStockPncDepthOfMarket() { return ReadSetting(kStockPncDepthRow); }

// The search starts at the stored id and passes over whatever IsUsed reports. With "DAAC" stored
// and "DAAC" and "DAAD" used, it returns "DAAE" and leaves "DAAF" stored.
std::string StockPncHitBidIds::MakeHitBidTakeOfferID() {
  std::string id = NextDailyLetterId(
      kStockPncIdSection, 'D', [this](const std::string &candidate) { return IsUsed(candidate); },
      "CStockPointNClickVector::MakeHitBidTakeOfferID", kFourLetterDailyIds);
  // Kept in memory as well, so the id stays used even if the stored next id is set back.
  if (!id.empty())
    m_used.insert(id);
  return id;
}

void StockPncHitBidIds::RecordOrder(DotOrder &order) {
  const std::string &group = order.GetExtraItemG();
  // "DAA" and "BAAC" are ignored: other groups do not belong to this series.
  if (group.size() != 4 || group[0] != 'D')
    return;
  // The station is asked for at each order, not once at construction. With no station function
  // set, orders of every station count.
  if (m_stationId && order.GetStationID() != m_stationId())
    return;
  m_used.insert(group);
}

} // namespace qel
