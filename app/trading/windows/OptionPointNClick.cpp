/*
 * Runs the option chain window with its embedded order ticket. A typed or picked symbol goes
 * through DoSubscribe, which lets the old underlying go, subscribes the new one and rebuilds the
 * rows; later quote notices rebuild at once or mark a refresh that the timer carries out. Clicks
 * in the chain or the exchange list become the side, price and route of an order. m_subscribed
 * gates this work, while m_optionSymbol, m_series, m_callPut and m_selectedRow describe one
 * selection and have to change together. The window set counts windows by symbol, so that shared
 * subscriptions end with their last user.
 */
#include "app/trading/windows/OptionPointNClick.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <utility>

#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/securities/Security.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ControlSettings.h"
#include "app/ui/controls/SourceColumnLayout.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Geometry.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// A window keeps its own copy of the roles it sends through: none when
// neither it nor its set was given any.
std::optional<OptionOrderTicketRoles> OptionalRoles(const OptionOrderTicketRoles *roles) {
  if (!roles)
    return std::nullopt;
  return *roles;
}

constexpr const char *kOptionPointNClickSource = "app\\trading\\windows\\OptionPointNClick";
// File times count in units of 100 nanoseconds, so 5,000,000 of them are half a second and the
// 150,000,000 of the next constant are 15 seconds.
constexpr int64_t kOptionPointNClickHalfSecond = 5'000'000;
constexpr int64_t kOptionPointNClickRiskChartInterval = 150'000'000;
// Pixels a window locked to its series keeps beyond its panels.
constexpr int kOptionPointNClickLockedMargin = 12;
constexpr int kOptionPointNClickMaxWindows = 10;
constexpr NumberSettingRow kOptionPointNClickHaltRow =
    NumberRow("OptionPointNClick", "Halt", "0", 0, std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kOptionPointNClickExpireRow =
    NumberRow("OptionPointNClick", "Expire", "5", 0, std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kOptionPointNClickDefaultRangeRow =
    NumberRow("OptionPointNClick", "DefaultRange", "5", -1, 20);
constexpr NumberSettingRow kOptionPointNClickPreferDefaultRouteRow =
    NumberRow("OptionPointNClick", "PreferDefaultRoute", "0", std::numeric_limits<int32_t>::min(),
              std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kOptionPointNClickAlwaysOnTopRow = NumberRow(
    "OptionPointNClick", "AlwaysOnTop", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kOptionPointNClickIncrementQuantityRow =
    NumberRow("OptionPointNClick", "IncrementQuantity", "10", 1, 999999999);
constexpr NumberSettingRow kOptionPointNClickEmbedNewOrderRow = FlagRow("OptionPointNClick", "EmbedNewOrder", "1");
constexpr TextSettingRow kOptionPointNClickGridFaceRow = TextRow("OptionPointNClick", "GridTypeFace", "Arial");
constexpr NumberSettingRow kOptionPointNClickGridPointSizeRow =
    NumberRow("OptionPointNClick", "GridPointSize", "80", 1, 7200);
constexpr NumberSettingRow kOptionPointNClickGridBoldRow = NumberRow(
    "OptionPointNClick", "GridFontBold", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kOptionPointNClickGridItalicRow =
    NumberRow("OptionPointNClick", "GridFontItalic", "0", std::numeric_limits<int32_t>::min(),
              std::numeric_limits<int32_t>::max());
constexpr TextSettingRow kOptionPointNClickMaxShowRow = TextRow("OptionPointNClick", "MaxShowQuantity", "");
constexpr TextSettingRow kOptionPointNClickExtraLabelRow = TextRow("Input", "5LetterExtraCustDescription", "Extra");
// The main window's up, down and unchanged tick pictures, for ticks 0, 1
// and 2.
constexpr int kOptionPointNClickTickPictures[3] = {2, 1, 3};
// The quote line's colours (0x00BBGGRR).
constexpr plat::ColorRef kOptionPointNClickQuoteUp = 0xFF0000;
constexpr plat::ColorRef kOptionPointNClickQuoteDown = 0x0000FF;
// The font face's longest name.
constexpr size_t kOptionPointNClickFaceLength = 31;
// The controls of the ticket and the sweep panel, which the window shows
// only while it embeds its ticket.
constexpr int kOptionPointNClickTicketControls[] = {COptionPointNClick::kGrpSeries,
                                                    COptionPointNClick::kGrpAccount,
                                                    COptionPointNClick::kGrpOrderTerms,
                                                    COptionPointNClick::kGrpSweep,
                                                    COptionPointNClick::kGrpOrder,
                                                    COptionPointNClick::kCallPut,
                                                    COptionPointNClick::kOpenInterest,
                                                    COptionPointNClick::kMultiplier,
                                                    COptionPointNClick::kLast,
                                                    COptionPointNClick::kSeriesShown,
                                                    COptionPointNClick::kHitBid,
                                                    COptionPointNClick::kTakeOffer,
                                                    COptionPointNClick::kMaxContracts,
                                                    COptionPointNClick::kMaxContractsSpin,
                                                    COptionPointNClick::kMaxContractsLabel,
                                                    COptionPointNClick::kWorstPrice,
                                                    COptionPointNClick::kWorstPriceLabel,
                                                    COptionPointNClick::kWorstPriceSpin,
                                                    COptionPointNClick::kBidOfferForBalance,
                                                    COptionPointNClick::kUpdateMaxContracts,
                                                    COptionPointNClick::kResetSweep,
                                                    COptionPointNClick::kSweepStatus,
                                                    COptionPointNClick::kBuy,
                                                    COptionPointNClick::kSell,
                                                    COptionPointNClick::kQuantity,
                                                    COptionPointNClick::kQuantitySpin,
                                                    COptionPointNClick::kContractsAt,
                                                    COptionPointNClick::kPrice,
                                                    COptionPointNClick::kPriceSpin,
                                                    COptionPointNClick::kOpen,
                                                    COptionPointNClick::kClose,
                                                    COptionPointNClick::kCovered,
                                                    COptionPointNClick::kUncovered,
                                                    COptionPointNClick::kTif,
                                                    COptionPointNClick::kTradeDeltaNeutral};

// The filter buttons as the trader left them: on only when the file holds 1.
struct OptionPointNClickFilterRow {
  int id;
  NumberSettingRow row;
};
// The whole 32-bit range is allowed for these flags. A stored 2 is therefore within the limits,
// and the readers' comparison with 1 takes it as off.
constexpr int32_t kOptionPointNClickAnyFlagMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kOptionPointNClickAnyFlagMax = std::numeric_limits<int32_t>::max();
constexpr OptionPointNClickFilterRow kOptionPointNClickFilterRows[] = {
    {COptionPointNClick::kMonthly,
     NumberRow("OptionPointNClick", "ShowMonthly", "1", kOptionPointNClickAnyFlagMin, kOptionPointNClickAnyFlagMax)},
    {COptionPointNClick::kWeekly,
     NumberRow("OptionPointNClick", "ShowWeekly", "1", kOptionPointNClickAnyFlagMin, kOptionPointNClickAnyFlagMax)},
    {COptionPointNClick::kQuarterly,
     NumberRow("OptionPointNClick", "ShowQuarterly", "1", kOptionPointNClickAnyFlagMin, kOptionPointNClickAnyFlagMax)},
    {COptionPointNClick::kOtherExpirations,
     NumberRow("OptionPointNClick", "ShowOtherExp", "1", kOptionPointNClickAnyFlagMin, kOptionPointNClickAnyFlagMax)},
    {COptionPointNClick::kLeaps,
     NumberRow("OptionPointNClick", "ShowLEAP", "1", kOptionPointNClickAnyFlagMin, kOptionPointNClickAnyFlagMax)},
    {COptionPointNClick::kStandardOnly, NumberRow("OptionPointNClick", "ShowStandardOnly", "0",
                                                  kOptionPointNClickAnyFlagMin, kOptionPointNClickAnyFlagMax)},
    {COptionPointNClick::kShowPosition,
     NumberRow("OptionPointNClick", "ShowPos", "0", kOptionPointNClickAnyFlagMin, kOptionPointNClickAnyFlagMax)},
};

// Gives null for a button without a stored row. The calls and puts buttons have none, so their
// state is not written, and a new window starts with both sides shown.
const NumberSettingRow *OptionPointNClickFilterRowOf(int id) {
  for (const OptionPointNClickFilterRow &filter : kOptionPointNClickFilterRows)
    if (filter.id == id)
      return &filter.row;
  return nullptr;
}

std::string OptionPointNClickTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// "IBM 18JAN19 150" with "CALL" gives "IBM_CALL_18JAN19_150".
std::string OptionPointNClickSymbolOf(const std::string &series, const std::string &callPut) {
  std::string symbol = series;
  // Just the first blank, the one after the root, gets the call or put word; the other blanks turn
  // into underscores below. Text that does not begin with C counts as a put.
  const size_t blank = symbol.find(' ');
  if (blank != std::string::npos)
    symbol.insert(blank, callPut.starts_with('C') ? " CALL" : " PUT");
  std::replace(symbol.begin(), symbol.end(), ' ', '_');
  return symbol;
}

// A range of 0 means that the window has none of its own: with the setting left at 5, 0 gives 5,
// while 3 stays 3 and -1 stays -1.
int OptionPointNClickRange(int value) { return value == 0 ? ReadSetting(kOptionPointNClickDefaultRangeRow) : value; }

} // namespace

// A Halt setting other than 0 limits the station to two windows, whatever Expire says. Otherwise
// Expire is the limit, cut off at ten: 5 gives 5 and 25 gives 10.
int GetMaxOptionPointNClickWindows() {
  if (ReadSetting(kOptionPointNClickHaltRow) != 0)
    return 2;
  return std::min(ReadSetting(kOptionPointNClickExpireRow), kOptionPointNClickMaxWindows);
}

// ---- The exchange list.

OptionChainExchangeSource::OptionChainExchangeSource(const OptionChainModel &model) : m_model(model) {
  // The positions in this list are the column numbers that CellText, CellLookOf and the ticket's
  // fill from a quote go by: 1 and 2 for the bid, 3 for the exchange, 4 and 5 for the ask, 6 for
  // the last price. Moving a column means changing all of them.
  m_columns = {
      {.title = "", .width = 0},          {.title = "Bid", .width = 50},
      {.title = "Bid Size", .width = 50}, {.title = "Exchange", .width = 65, .align = plat::ColumnAlign::kCenter},
      {.title = "Ask", .width = 50},      {.title = "Ask Size", .width = 50},
      {.title = "Last", .width = 0}};
}

std::string OptionChainExchangeSource::CellText(int row, int column) const {
  const auto &rows = m_model.ExchangeRows();
  if (row < 0 || row >= RowCount())
    return {};
  // The row number is a position in the container's own order, not a key. The range check has to
  // come first, because stepping an iterator past the end is undefined.
  const OptionChainExchangeRow &r = std::next(rows.begin(), row)->second;
  switch (column) {
  case 1:
    return r.bid;
  case 2:
    return r.bidSize;
  case 3:
    return r.exchange;
  case 4:
    return r.ask;
  case 5:
    return r.askSize;
  case 6:
    return r.last;
  default:
    return {};
  }
}

// Marks the quotes that are at least as good as the picked price: with a picked ask of 2.50, asks
// of 2.45 and 2.50 turn yellow and 2.55 stays black. For bids the comparison runs the other way. A
// picked price of 0 means that the side has no pick.
plat::CellLook OptionChainExchangeSource::CellLookOf(int row, int column) const {
  plat::CellLook look;
  look.text = plat::Rgb(0, 0, 0);
  const auto price = [&](int at) { return ReadExchangeCellPrice(CellText(row, at)).value_or(0); };
  constexpr plat::ColorRef kYellow = plat::Rgb(255, 255, 0);
  if (m_pickedAsk != 0 && (column == 4 || column == 5) && price(4) <= m_pickedAsk)
    look.text = kYellow;
  if (m_pickedBid != 0 && column >= 0 && column <= 2 && price(1) >= m_pickedBid)
    look.text = kYellow;
  return look;
}

// A press on a real row goes to the listener and stops there. Without a listener, or outside the
// rows, the base class handles it.
void OptionChainExchangeSource::OnCellPress(int row, int column, bool left, unsigned keys) {
  if (m_pressListener && row >= 0 && row < RowCount()) {
    m_pressListener(row, column, left);
    return;
  }
  plat::ListSource::OnCellPress(row, column, left, keys);
}

// There are three outcomes to tell apart: an empty cell is a price of 0, text that cannot be read
// is logged and gives no value, and the rest gives its number. The colouring treats a missing
// value as 0, while the ticket fill gives up on it.
std::optional<double> ReadExchangeCellPrice(const std::string &text) {
  if (text.empty())
    return 0.0;
  const dov::NumberOr<double> read = dov::ReadPrice(text, "exchange quote");
  if (!read) {
    BugOutLog(2, kOptionPointNClickSource, __LINE__, "%s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// ---- Set-up from a line.

OptionPointNClickSetup OptionPointNClickSetupFromEntry(const std::string &key, const OptionPointNClickEntry &e) {
  const auto on = [&e](int n) { return e.field[static_cast<size_t>(n)] != 0; };
  OptionPointNClickSetup s;
  s.key = key;
  s.symbol = e.symbol;
  s.placement = {e.pos.left, e.pos.top, e.pos.right, e.pos.bottom};
  s.sort = e.field5 == 2 ? OptionChainSort::kByStrike : OptionChainSort::kByMonth;
  s.rangeUp = e.field7;
  s.rangeDown = e.field8;
  s.best = on(9);
  s.last = on(10);
  s.columns.impliedVolAndDelta = on(11);
  s.columns.openInterest = on(12);
  s.columns.volume = on(13);
  s.linkedId = e.linkId;
  s.columns.position = on(15);
  s.columns.volTheoPriceDelta = on(16);
  s.positionSummary = on(17);
  s.columns.conversionPrice = on(18);
  s.columns.conversionSize = on(19);
  s.restored = true;
  return s;
}

// ---- The window.

COptionPointNClick::COptionPointNClick(plat::WindowServices &services, OptionPointNClickView &view,
                                       COptionPointNClickVector &set, OptionPointNClickSetup setup,
                                       const OptionOrderTicketRoles *orders)
    : CMagDialog(services, Template()), HotKeyMixin(false), m_view(view), m_set(&set),
      m_orders(OptionalRoles(orders ? orders : set.Orders())), m_sweeps(set.Sweeps()), m_masters(set.Masters()),
      m_deltaNeutral(set.DeltaNeutral()), m_launches(set.Launches()), m_analytics(set.Analytics()),
      m_tools(set.Tools()), m_quoteWatches(set.QuoteWatches()), m_spreadViews(set.SpreadTickets()),
      m_positions(set.Positions()), m_quantityEdit(services), m_quantitySpin(services), m_maxContractsEdit(services),
      m_maxContractsSpin(services), m_priceSpin(services), m_worstPriceSpin(services), m_setup(std::move(setup)) {
  BugOutLog(3, kOptionPointNClickSource, __LINE__, "COptionPointNClick::COptionPointNClick() called");
  m_model = std::make_unique<OptionChainModel>(m_view.ChainFeed(), m_view.ExpiryClasses());
  OptionChainSettings &settings = m_model->Settings();
  settings.sort = m_setup.sort;
  // The model gets the resolved range while m_setup keeps the 0. LayoutEntry saves the model's
  // figure, so a window opened with 0 is stored with the default that applied at the time.
  settings.rangeUp = OptionPointNClickRange(m_setup.rangeUp);
  settings.rangeDown = OptionPointNClickRange(m_setup.rangeDown);
  settings.bestOnly = m_setup.best;
  settings.showLast = m_setup.last;
  m_model->SetPositionSource([this](const OptionChainRow &row) { return RowPosition(row); });
  m_chainSource = std::make_unique<OptionChainListSource>(*m_model);
  m_exchangeSource = std::make_unique<OptionChainExchangeSource>(*m_model);
  m_exchangeSource->SetShowLast(m_setup.last);
  m_chainSource->SetPageListener([this](int top, int) {
    // A scroll shows rows whose quotes the next timer work brings up to date.
    if (top != std::exchange(m_shownTop, top))
      m_refreshPending = true;
    // This runs on each page notice, even when the top row is the same, because a page can grow
    // and show more rows without its top moving.
    SubscribeVisibleRows();
  });
  m_chainSource->SetCellListener([this](int row, int column) { OnDblClickOptionList(row, column); });
  m_chainSource->SetPositionCells(
      [this](const OptionChainRow &row, int column) { return PositionCellText(row, column); });
  m_chainSource->SetRightClickListener([this](int row, int column) { OnRClickOptionList(row, column); });
  m_chainSource->SetClickListener([this](int row, int column) { OnClickOptionList(row, column); });
  m_exchangeSource->SetPressListener(
      [this](int row, int column, bool left) { OnClickExchangeList(row, column, left); });
  // The symbol box's underlying is taken on Enter (its hidden default
  // button), when the box is left, or when one is picked from its list.
  OnCommand(kSymbolEnter, [this] { OnSymbolEntered(); });
  // The box loses the focus also while the window goes, after it has let
  // its underlying go: that subscribes nothing.
  OnCommand(
      kSymbol,
      [this] {
        if (!m_closing)
          OnSymbolEntered();
      },
      plat::kCbnKillFocus);
  OnCommand(
      kSymbol, [this] { OnSelChangeSymbol(); }, plat::kCbnSelChange);
  // While the trader picks from the list, no linked window hands the box
  // another underlying.
  OnCommand(
      kSymbol, [this] { m_symbolListDropped = true; }, plat::kCbnDropDown);
  OnCommand(
      kSymbol, [this] { m_symbolListDropped = false; }, plat::kCbnCloseUp);
  OnMessage(kMsgSecurityChangedPnc, [this](plat::WParam index, plat::LParam) {
    // The message carries just a number, which the view turns back into the symbol the notice is
    // about. An empty symbol is taken as a general quote change.
    OnPointNClickChange(m_view.PncNoticeSymbol(static_cast<int64_t>(index)));
    return plat::LResult{0};
  });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) {
    OnQuoteChange();
    return plat::LResult{0};
  });
  for (const int id : {kCallsOnly, kPutsOnly, kCallsAndPuts, kMonthly, kWeekly, kQuarterly, kLeaps, kOtherExpirations,
                       kStandardOnly, kShowPosition})
    OnCommand(id, [this, id] {
      // The filters are the station's: the next window opens with them as
      // this one leaves them.
      if (const NumberSettingRow *row = OptionPointNClickFilterRowOf(id))
        WriteSetting(*row, Surface().GetCheck(id) == 1 ? 1 : 0);
      ApplyFilters();
      RebuildOptionList(true);
    });
  OnCommand(kReuse, [this] { SetReuseWindow(Surface().GetCheck(kReuse) == 1); });
  OnCommand(kLockToSeries, [this] { OnLockToSeries(); });
  OnCommand(kSeriesAbbrev, [this] { SetSeriesColumn(1); });
  OnCommand(kSeriesFull, [this] { SetSeriesColumn(0); });
  OnCommand(kAlwaysOnTop, [this] { Surface().SetTopMost(Checked(kAlwaysOnTop)); });
  OnCommand(kBuy, [this] {
    SetTicketSide('1');
    UpdateSellStockShort();
  });
  OnCommand(kSell, [this] {
    SetTicketSide('2');
    UpdateSellStockShort();
  });
  OnCommand(kTradeDeltaNeutral, [this] { UpdateSellStockShort(); });
  OnCommand(kTimeAndSales, [this] { OnTimeAndSales(); });
  OnCommand(kSpread, [this] { OnSpread(); });
  // The side characters are '1' for buy, '2' for sell, '5' for short and '6' for short exempt.
  // Option legs use the first two, stock legs all four.
  const struct {
    int id;
    bool option;
    char side;
  } legCommands[] = {{kCmdSpreadOptionBuyLeg, true, '1'},   {kCmdSpreadOptionSellLeg, true, '2'},
                     {kCmdSpreadStockBuyLeg, false, '1'},   {kCmdSpreadStockSellLeg, false, '2'},
                     {kCmdSpreadStockShortLeg, false, '5'}, {kCmdSpreadStockShortExemptLeg, false, '6'}};
  for (const auto &leg : legCommands)
    OnCommand(leg.id, [this, option = leg.option, side = leg.side] { AddSpreadLeg(option, side); });
  OnCommand(kCmdCrossOrder, [this] { OnCrossOrder(); });
  OnCommand(kCmdOrderOnTheStreet, [this] { OnOrderOnTheStreet(); });
  // The watches are numbered from 1 to 15 and each command id is the base plus that number, so the
  // base itself is bound to nothing here.
  for (int watch = 1; watch <= 15; ++watch)
    OnCommand(kCmdAddToQuoteWatchBase + watch, [this, watch] { OnAddToQuoteWatch(watch); });
  for (const int id : {kCmdImpliedVolAndDelta, kCmdOpenInterest, kCmdVolume, kCmdPosition, kCmdVolTheoPriceDelta,
                       kCmdPositionSummary, kCmdConvRevPrice, kCmdConvRevSize})
    OnCommand(id, [this, id] { OnColumnGroupCommand(id); });
  OnCommand(kCmdLaunchLite, [this] { OnLaunchLite(); });
  BindMenuCommands();
  OnCommand(kCmdPriceAlertsManager, [this] {
    if (m_launches)
      m_launches->OpenPriceAlertsManager();
  });
  OnCommand(kCmdCreateAlert, [this] { OnCreateAlert(); });
  OnCommand(kCmdDeleteAlert, [this] { OnDeleteAlert(); });
  OnCommand(kSend, [this] { OnButtonSendOrder(); });
  OnCommand(kHitBid, [this] { OnHitBidTakeOffer(SweepSide::kHitBid); });
  OnCommand(kTakeOffer, [this] { OnHitBidTakeOffer(SweepSide::kTakeOffer); });
  OnCommand(kClear, [this] { OnClear(); });
  OnCommand(kResetSweep, [this] { ResetHitBidTakeOffer(); });
  OnCommand(kAdjustStock, [this] { OnAdjustStockPosition(); });
  OnCommand(
      kInPlaceEdit, [this] { OnKillFocusInPlaceEdit(); }, plat::kEnKillFocus);
  OnCommand(
      kStockAdjust, [this] { OnKillFocusStockAdjust(); }, plat::kEnKillFocus);
  // The shared hot-key commands load or send the key's stored order.
  for (const HotKeyCommand &command : HotKeyAccelerators())
    OnCommand(command.id, [this, id = command.id] { OnHotKeyCommand(id); });
  OnCommand(kBidOfferForBalance, [this] { OnSweepCheck(kBidOfferForBalance); });
  OnCommand(kUpdateMaxContracts, [this] { OnSweepCheck(kUpdateMaxContracts); });
  // Covered and Uncovered: a click checks one and unchecks the other, a
  // click on the checked one unchecks it; both may be unchecked.
  for (const int id : {kCovered, kUncovered})
    OnCommand(id, [this, id] {
      if (Checked(id))
        Surface().SetCheck(id == kCovered ? kUncovered : kCovered, 0);
    });
  OnCommand(
      kRoute, [this] { OnSelChangeRoute(); }, plat::kCbnSelChange);
  OnCommand(
      kTif, [this] { OnSelChangeTif(); }, plat::kCbnSelChange);
  // The spread ticket follows the account the trader picks or types. A
  // typed account counts as chosen only when it is not the station's
  // default option customer: the ticket then still takes the underlying's
  // own default account when it sends.
  for (const int code : {plat::kCbnSelChange, plat::kCbnEditChange})
    OnCommand(
        kAccount,
        [this, code] {
          const std::string account = TrimOptionOrderText(Surface().GetText(kAccount));
          if (code == plat::kCbnEditChange && m_orders &&
              account == m_orders->station.TicketSettings().defaultOptionCustomer)
            return;
          // A pick from the list is left to OnSelChangeAccount as a whole. The lines below serve
          // typed text, which marks the account as chosen and passes it to an open spread ticket
          // with each edit.
          if (code == plat::kCbnSelChange) {
            OnSelChangeAccount();
            return;
          }
          m_accountChosen = true;
          if (m_spreadOrder)
            m_spreadOrder->SetAccount(account);
        },
        code);
  OnCommand(
      kAccount,
      [this] {
        if (!m_closing)
          OnKillFocusAccount();
      },
      plat::kCbnKillFocus);
}

// Options and positions go before the underlying they belong to. The count includes this window,
// so 1 or less means that no other window needs the symbol; for the same reason the window leaves
// the set last. After CloseNow m_subscribed is empty and the middle block is skipped.
COptionPointNClick::~COptionPointNClick() {
  ReleasePositions();
  DropSpreadTicket();
  if (!m_subscribed.empty()) {
    ReleaseOptions();
    m_view.Unsubscribe(m_subscribed, m_setup.key, GetSafeHwnd(),
                       !m_set || m_set->CountWindowsForSymbol(m_subscribed) <= 1);
  }
  if (m_set)
    m_set->Remove(this);
}

// The order matters: the edits and spins are attached first, the template positions are captured
// before anything moves, the lists and settings follow, and the subscription comes near the end,
// when the controls it fills are ready.
bool COptionPointNClick::OnInitDialog() {
  BugOutLog(3, kOptionPointNClickSource, __LINE__, "COptionPointNClick::OnInitDialog() called");
  m_tif.Attach(*this, kTif);
  m_quantityEdit.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_maxContractsEdit.Attach(*this, kMaxContracts);
  m_maxContractsSpin.Attach(*this, kMaxContractsSpin);
  m_priceSpin.Attach(*this, kPriceSpin);
  m_worstPriceSpin.Attach(*this, kWorstPriceSpin);
  // Contracts, the sweep's by one; the ticket's step is a setting.
  m_quantityEdit.SetMode(2);
  m_maxContractsEdit.SetMode(3);
  CMagDialog::OnInitDialog();
  // Has to run while the controls still stand where the template put them, since LayoutPanes
  // measures each later move from these rectangles.
  CaptureLayoutBase();
  plat::ControlSurface &s = Surface();
  // Without its table the window takes no hot keys; the rest works.
  m_hAccel = LoadHotKeyAcceleratorTable(kHotKeyAcceleratorTable);
  if (!m_hAccel)
    MessageBox("The accelerator table was not loaded.", "", plat::kMbOk);
  for (const auto &[id, tip] : std::initializer_list<std::pair<int, const char *>>{
           {kCallsOnly, "Show calls only"},
           {kPutsOnly, "Show puts only"},
           {kCallsAndPuts, "Show both calls and puts"},
           {kMonthly, "Show monthly series"},
           {kWeekly, "Show weekly series"},
           {kQuarterly, "Show quarterly series"},
           {kLeaps, "Show LEAPS"},
           {kOtherExpirations, "Show any other expiration date"},
           {kStandardOnly, "Show only options with standard delivery terms"},
           {kShowPosition, "Show position"},
           {kReuse, "Use this window instead of creating additional OptionPNC Windows"},
           {kLockToSeries, "Lock to series"}})
    s.SetToolTip(id, tip);
  s.SetCheck(kSeriesFull, m_seriesColumn == 1 ? 0 : 1);
  const bool gridlines = ShowListGridlines();
  m_chainSource->SetGridlines(gridlines);
  m_exchangeSource->SetGridlines(gridlines);
  s.AttachList(kChainList, m_chainSource.get());
  s.AttachList(kExchangeList, m_exchangeSource.get());
  // The openers put their own underlying over it.
  s.SetText(kSymbol, ReadSetting(kDefaultOptionSymbolRow));
  m_chainSource->SetRowColours(m_view.RowColours());
  s.SetCheck(kCallsAndPuts, 1);
  for (const OptionPointNClickFilterRow &filter : kOptionPointNClickFilterRows)
    s.SetCheck(filter.id, ReadSetting(filter.row) == 1 ? 1 : 0);
  if (!m_savedLine.Restore(s, m_setup.placement)) {
    // Not placed yet: the template's width, a quarter more than its height
    // for the chain, in the middle of the screen.
    const plat::Rect frame = s.GetWindowRect();
    // A template frame 800 wide and 400 high becomes 800 by 500. On a screen 1920 wide it then
    // starts at (1920 - 800) / 2 = 560.
    const int width = frame.Width();
    const int height = frame.Height() * 5 / 4;
    const int left = (plat::GetSystemMetrics(plat::kSmCxScreen) - width) / 2;
    const int top = (plat::GetSystemMetrics(plat::kSmCyScreen) - height) / 2;
    s.MoveWindow({left, top, left + width, top + height});
  }
  const plat::Size client = s.GetClientSize();
  LayoutPanes(client.cx, client.cy);
  ApplyFilters();
  if (m_orders) {
    for (const std::string &route : m_orders->routes.OptionRouteNames())
      if (!route.empty())
        s.AddString(kRoute, route);
    for (const std::string &account : m_orders->station.AccountChoices())
      s.AddString(kAccount, account);
    s.SetText(kAccount, m_orders->station.TicketSettings().defaultOptionCustomer);
    // A trader barred from options still gets the chain and the ticket's fields, but the three
    // buttons that send orders are disabled.
    if (m_orders->station.OptionTradingBlocked())
      for (const int id : {kSend, kHitBid, kTakeOffer})
        s.Enable(id, false);
  }
  // The text is compared as well as the result, because a selection may settle on an entry that
  // merely begins with the wanted name. If DEFAULT itself is not there, it is added.
  if (s.SelectString(kRoute, "DEFAULT") < 0 || s.GetText(kRoute) != "DEFAULT")
    s.AddString(kRoute, "DEFAULT");
  // The delta-neutral trade needs its station.
  s.Enable(kTradeDeltaNeutral, m_deltaNeutral != nullptr);
  s.Show(kResetSweep, false);
  s.Enable(kTimeAndSales, false);
  ApplySettings();
  // A window that opens showing positions links them again two timer works
  // on, once the account box and the option positions have come in.
  if (m_setup.columns.position || m_setup.positionSummary)
    m_positionRefreshTicks = 1;
  OnClear();
  const bool onTop = ReadSetting(kOptionPointNClickAlwaysOnTopRow) > 0;
  s.SetCheck(kAlwaysOnTop, onTop ? 1 : 0);
  s.SetTopMost(onTop);
  SetTimer(kTimer, kTimerPeriodMs);
  CreateSpreadTicket();
  if (!m_setup.symbol.empty()) {
    s.SetText(kSymbol, m_setup.symbol);
    DoSubscribe();
  }
  // Comes after the subscription because a new underlying clears the selected series; set earlier,
  // the series would be lost.
  if (!m_setup.optionSymbol.empty())
    SetOptionSymbol(m_setup.optionSymbol);
  return true;
}

// Copies the buttons into the model's filter and the column set, without rebuilding the rows;
// callers that need new rows do that next. Calls show unless Puts only is checked, and puts unless
// Calls only is, so with neither checked both sides show.
void COptionPointNClick::ApplyFilters() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  OptionChainFilter &f = m_model->Settings().filter;
  f.calls = s.GetCheck(kPutsOnly) != 1;
  f.puts = s.GetCheck(kCallsOnly) != 1;
  f.monthly = s.GetCheck(kMonthly) == 1;
  f.weekly = s.GetCheck(kWeekly) == 1;
  f.quarterly = s.GetCheck(kQuarterly) == 1;
  f.leaps = s.GetCheck(kLeaps) == 1;
  f.otherExpiries = s.GetCheck(kOtherExpirations) == 1;
  f.standardOnly = s.GetCheck(kStandardOnly) == 1;
  f.positionsOnly = s.GetCheck(kShowPosition) == 1;
  OptionChainColumnSet columns = m_setup.columns;
  columns.calls = f.calls;
  columns.puts = f.puts;
  m_setup.columns = columns;
  const plat::Rect list = s.GetControlRect(kChainList);
  m_chainSource->Layout(columns, std::max(list.Width() - 18, 0));
}

void COptionPointNClick::EnterSymbol(const std::string &symbol) {
  Surface().SetText(kSymbol, symbol);
  DoSubscribe();
}

// The picked text is written into the box first, because OnSymbolEntered reads the box and not the
// list.
void COptionPointNClick::OnSelChangeSymbol() {
  plat::ControlSurface &s = Surface();
  if (const int picked = s.GetCurSel(kSymbol); picked >= 0)
    s.SetText(kSymbol, s.GetItemText(kSymbol, picked));
  OnSymbolEntered();
}

void COptionPointNClick::OnSymbolEntered() {
  // At most the first 16 characters count, and blanks around them are dropped afterwards, so text
  // that is all blanks becomes an empty symbol and ends the subscription.
  const std::string symbol = OptionPointNClickTrim(Surface().GetText(kSymbol).substr(0, 16));
  // Emptied so that the next step through strikes or expirations builds the index afresh from the
  // series known by then.
  m_seriesIndex.Clear();
  // A new underlying links its positions as it subscribes; the same one
  // subscribes nothing, so the account's positions (a fill or another
  // account since) are linked here.
  if (!symbol.empty() && symbol == m_subscribed)
    BindPositions();
  DoSubscribe();
}

// Makes the text of the symbol box the window's underlying. The same symbol again does nothing
// beyond the account unless resubscribe is set, which is how the window recovers when the option
// feed returns. An empty symbol ends with empty lists and no subscription.
void COptionPointNClick::DoSubscribe(bool resubscribe) {
  BugOutLog(3, kOptionPointNClickSource, __LINE__, "COptionPointNClick::DoSubscribe() called");
  plat::ControlSurface &s = Surface();
  const std::string symbol = OptionPointNClickTrim(s.GetText(kSymbol).substr(0, 16));
  s.SetText(kSymbol, symbol);
  // The trader sees the account the orders go to.
  if (!m_accountChosen) {
    // This comes before the early return, so entering the same symbol again still refreshes the
    // default account. Once the trader has chosen an account, it is left alone.
    m_account = m_view.DefaultAccount(symbol);
    s.SetText(kAccount, m_account);
  }
  if (symbol == m_subscribed && !resubscribe)
    return;
  BugOutLog(4, kOptionPointNClickSource, __LINE__, "COptionPointNClick::DoSubscribe('%s')", symbol.c_str());
  // Worked out now, while m_subscribed still holds the old symbol. UnsubscribeUnadvise also needs
  // the old name, so m_subscribed may change only after it.
  const bool newUnderlying = symbol != m_subscribed;
  UnsubscribeUnadvise();
  ClearChain(newUnderlying);
  m_model->SetUnderlying(symbol);
  // The same underlying again: its series stays selected, its strike in the
  // chain.
  if (!m_optionSymbol.empty()) {
    m_model->SelectOption(m_optionSymbol);
    m_model->KeepSelected(m_series);
  }
  if (symbol.empty()) {
    m_subscribed.clear();
    m_chainSource->Changed();
    m_exchangeSource->Changed();
    SaveWindowSettings();
    return;
  }
  m_view.Subscribe(symbol, m_setup.key, GetSafeHwnd());
  m_subscribed = symbol;
  // With the sizes forgotten, the first notice about each record counts as a changed series list
  // and leads to a forced rebuild.
  m_seriesListSizes.clear();
  if (m_spreadOrder)
    m_spreadOrder->SetUnderlying(symbol);
  RefreshDividends();
  // Positions are linked before the rebuild because the rows ask for theirs through RowPosition.
  // The rebuild in turn needs m_subscribed to be set, or it returns at once.
  BindPositions();
  RebuildOptionList(true);
  SaveWindowSettings();
  // Ready for the next symbol to be typed over, and the chain for the keys.
  s.SetSel(kSymbol, 0, -1);
  s.SetFocus(kChainList);
}

// Runs between the old subscription and the new one. The quote line, the picture and the title are
// emptied in both cases, while the selection and the ticket are cleared just for another
// underlying.
void COptionPointNClick::ClearChain(bool newUnderlying) {
  plat::ControlSurface &s = Surface();
  s.SetText(kQuoteLine, "");
  s.Show(kTickPicture, false);
  s.SetTitle("");
  m_seriesIndex.Clear();
  m_priceRuleSet = false;
  // These are the ticks until a record marks the class as quoted in pennies. With m_priceRuleSet
  // cleared, RebuildOptionList may set them once for the new subscription.
  m_priceSpin.SetTicks(0.05, 0.10);
  ResetHitBidTakeOffer();
  // The same underlying asked for again (the option quotes came back) keeps
  // the trader's ticket; another one takes a cleared ticket, and no series
  // of the last underlying stays selected even while locked to it.
  if (!newUnderlying)
    return;
  ClearSeriesSelection();
  OnClear();
}

void COptionPointNClick::ReleaseOptions() {
  if (m_subscribedOptions.empty())
    return;
  // The symbols are copied and the set is emptied before the view is called, so another release
  // that follows finds nothing left to give back. The final false asks the view to end the
  // subscriptions.
  const std::vector<std::string> symbols(m_subscribedOptions.begin(), m_subscribedOptions.end());
  m_subscribedOptions.clear();
  m_view.SubscribeOptions(symbols, m_setup.key, GetSafeHwnd(), false);
}

// Ends the view's subscriptions but leaves m_subscribed as it is: DoSubscribe and CloseNow set it
// themselves afterwards. Options and positions are released before the underlying.
void COptionPointNClick::UnsubscribeUnadvise() {
  if (m_subscribed.empty())
    return;
  // This window is still in the count, so 1 means that it is the last one on the symbol and the
  // view is told so.
  const bool last = !m_set || m_set->CountWindowsForSymbol(m_subscribed) <= 1;
  if (last)
    BugOutLog(4, kOptionPointNClickSource, __LINE__, "COptionPointNClick::UnsubscribeUnadvise('%s') Send Unsubscribe",
              m_subscribed.c_str());
  ReleaseOptions();
  ReleasePositions();
  m_volatilityCaches.clear();
  m_view.Unsubscribe(m_subscribed, m_setup.key, GetSafeHwnd(), last);
  m_model->SetUnderlying("");
  if (HasSurface()) {
    m_chainSource->Changed();
    m_exchangeSource->Changed();
  }
}

// Selects a series from its option symbol, the reverse of OptionPointNClickSymbolOf.
// "XYZ_CALL_18JAN19_150" first loses its marker and becomes "XYZ_18JAN19_150", then its
// underscores turn into blanks, giving "XYZ 18JAN19 150" with CALL. A symbol without the call
// marker is treated as a put.
void COptionPointNClick::SetOptionSymbol(const std::string &optionSymbol) {
  BugOutLog(3, kOptionPointNClickSource, __LINE__, "COptionPointNClick::SetOptionSymbol(%s) called",
            optionSymbol.c_str());
  m_optionSymbol = optionSymbol;
  std::string series = optionSymbol;
  const bool call = optionSymbol.find("_CALL_") != std::string::npos;
  m_callPut = call ? "CALL" : "PUT";
  const std::string marker = call ? "_CALL_" : "_PUT_";
  if (const size_t at = series.find(marker); at != std::string::npos)
    series.replace(at, marker.size(), "_");
  std::replace(series.begin(), series.end(), '_', ' ');
  m_series = series;
  // The model learns of the selected option and of the row it must keep before the rebuild, so
  // that the series has a row even outside the shown range.
  m_model->SelectOption(optionSymbol);
  m_model->KeepSelected(series);
  RebuildOptionList(false);
  if (HasSurface())
    Surface().Enable(kTimeAndSales, true);
}

// Brings the quote line, the caption, both lists and the selection up to date. The forced flag
// goes to the model, whose answer tells whether the rows were built; when they were not, the quote
// line and its tick are still refreshed and the rest is skipped.
void COptionPointNClick::RebuildOptionList(bool forced) {
  // The in-place edit holds the rows where they are until it closes.
  if (m_editing) {
    m_refreshPending = true;
    return;
  }
  m_refreshPending = false;
  if (m_subscribed.empty())
    return;
  const size_t rowsBefore = m_model->Rows().size();
  const bool built = m_model->Rebuild(forced);
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kQuoteLine, m_view.QuoteLine(m_subscribed));
  // Blue up on the day, red down, black unchanged.
  const double change = m_view.UnderlyingNetChange(m_subscribed);
  s.SetTextColor(kQuoteLine, change > 0 ? kOptionPointNClickQuoteUp : change < 0 ? kOptionPointNClickQuoteDown : 0);
  ShowUnderlyingTick();
  if (!built)
    return;
  // The first record that marks the class as quoted in pennies sets the
  // price spin's ticks for the underlying.
  if (const OptionChainTopic *topic = m_view.ChainFeed().FindChainTopic(m_subscribed);
      topic && !m_priceRuleSet && (topic->chainFlags & 0x30) != 0) {
    // Of the two flag bits, 0x20 sets both ticks to 0.01, while 0x10 alone sets 0.01 and 0.05. The
    // mark keeps later rebuilds from setting the spin again until ClearChain resets it.
    m_priceRuleSet = true;
    m_priceSpin.SetTicks(0.01, (topic->chainFlags & 0x20) != 0 ? 0.01 : 0.05);
  }
  std::string caption = m_subscribed;
  if (!m_setup.linkedId.empty())
    caption += " - Linked ID " + m_setup.linkedId;
  if (m_model->Settings().filter.positionsOnly)
    caption += " - SHOW POSITIONS ";
  // The title is written just when it differs, as this runs with each rebuild and the text seldom
  // changes.
  if (s.GetTitle() != caption)
    s.SetTitle(caption);
  m_chainSource->Changed();
  m_exchangeSource->Changed();
  // The ticket's row follows its series through the rebuild; a series the
  // chain no longer shows has no row.
  if (!m_series.empty())
    m_selectedRow = m_model->Rows().IndexOf(m_series);
  ShowSelection();
  // The rows near the page are asked for when the chain was remade or its
  // rows came or went (the first quotes of an underlying fill it).
  if (forced || m_model->Rows().size() != rowsBefore)
    SubscribeVisibleRows();
}

void COptionPointNClick::ShowUnderlyingTick() {
  plat::ControlSurface &s = Surface();
  // Ticks 0, 1 and 2 select pictures 2, 1 and 3. Another value stands for an unknown tick: the
  // picture is hidden and the table is not read.
  const int tick = m_view.UnderlyingTick(m_subscribed);
  const bool known = tick >= 0 && tick < static_cast<int>(std::size(kOptionPointNClickTickPictures));
  if (known)
    s.SetImage(kTickPicture, kOptionPointNClickTickPictures[tick]);
  s.Show(kTickPicture, known);
}

void COptionPointNClick::ShowSelection() {
  plat::ControlSurface &s = Surface();
  // The second argument is the half of the row to mark: 1 for the call, 2 for the put and 0 for
  // none. The list is redrawn when SetSelection answers true.
  if (m_chainSource->SetSelection(m_selectedRow, m_callPut == "CALL" ? 1 : m_callPut == "PUT" ? 2 : 0))
    m_chainSource->Changed();
  s.SetText(kCallPut, m_callPut.empty() ? "C/P" : m_callPut);
  s.SetText(kSeries, m_series.empty() ? "SERIES" : m_series);
  s.SetText(kSeriesShown, m_series.empty() ? "SERIES" : m_series);
  OptionChainQuote quote;
  // Open interest needs a selected option and a quote for it. Without either, the field is emptied
  // so that it does not keep the last series' figure.
  if (!m_optionSymbol.empty() && m_view.ChainFeed().ReadChainQuote(m_optionSymbol, quote)) {
    s.SetText(kOpenInterest, "OI: " + dov::FormatInteger(quote.openInterest, false));
  } else {
    s.SetText(kOpenInterest, "");
  }
}

void COptionPointNClick::OnQuoteChange() {
  const int64_t now = static_cast<int64_t>(plat::GetSystemTimeAsFileTime());
  // The throttle belongs to the set, so all its windows share one allowance of rebuilds. A refused
  // rebuild is not lost: the mark makes the next timer work do it.
  if (m_set && !m_set->Throttle().TakeRebuild(now)) {
    m_refreshPending = true;
    return;
  }
  RebuildOptionList(false);
}

// Sorts the notices into three kinds: one without a symbol is a plain quote change, one whose
// record has new series or roots is left for a forced rebuild by the timer, and the others go
// through the throttle. Notices without a running option feed or a known record are dropped.
void COptionPointNClick::OnPointNClickChange(const std::string &symbol) {
  if (symbol.empty()) {
    OnQuoteChange();
    return;
  }
  const OptionChainFeedView &feed = m_view.ChainFeed();
  if (!feed.IsOptionFeedUp())
    return;
  const OptionChainTopic *topic = feed.FindChainTopic(symbol);
  if (!topic)
    return;
  // The underlying's own quote prices its volatility for the analytics.
  if (m_analytics && symbol == m_subscribed && symbol.find("_CALL_") == std::string::npos &&
      symbol.find("_PUT_") == std::string::npos)
    m_analytics->TakeUnderlyingVolatility(symbol);
  // An underlying's or root's record that gained series or roots: strikes
  // the last strike build never saw come in only with a new strike set. Its
  // other notices are quotes, which keep the strikes until the underlying
  // moves far enough.
  if (!topic->options.empty() || !topic->roots.empty()) {
    const std::pair<size_t, size_t> sizes{topic->options.size(), topic->roots.size()};
    // A symbol seen for the first time counts as changed. After that just the two sizes are
    // compared: going from 400 options and 2 roots to 410 and 2 marks the list, while an equal
    // pair is an ordinary quote.
    const auto [seen, first] = m_seriesListSizes.try_emplace(symbol, sizes);
    if (first || seen->second != sizes) {
      seen->second = sizes;
      m_seriesListChanged = true;
      return;
    }
  }
  OnQuoteChange();
}

// Keeps the option subscriptions near the rows on the page. It works out the wanted symbols,
// compares them with those held, then asks for the new ones and lets the others go, so that
// unchanged options are not touched.
void COptionPointNClick::SubscribeVisibleRows() {
  if (m_subscribed.empty())
    return;
  const OptionChainRows &rows = m_model->Rows();
  // A list that does not yet know its page size answers 0; 40 rows are then assumed.
  const int perPage = m_chainSource->RowsPerPage() > 0 ? m_chainSource->RowsPerPage() : 40;
  const auto [first, last] =
      OptionChainModel::SubscribedRange(m_chainSource->PageTop(), perPage, static_cast<int64_t>(rows.size()));
  std::set<std::string> wanted;
  for (int64_t i = first; i <= last; ++i)
    if (const OptionChainRow *row = rows.At(i))
      for (const std::string *symbol : {&row->callSymbol, &row->putSymbol})
        if (!symbol->empty())
          wanted.insert(*symbol);
  // The option in the ticket stays subscribed wherever the page is, so its quote keeps running
  // after the trader has scrolled away.
  if (!m_optionSymbol.empty())
    wanted.insert(m_optionSymbol);
  std::vector<std::string> added;
  // std::set_difference needs both ranges sorted, which the two sets provide.
  std::set_difference(wanted.begin(), wanted.end(), m_subscribedOptions.begin(), m_subscribedOptions.end(),
                      std::back_inserter(added));
  if (!added.empty())
    m_view.SubscribeOptions(added, m_setup.key, GetSafeHwnd(), true);
  // Options that left the range are let go only while no other window shows
  // the underlying.
  const bool alone = !m_set || m_set->CountWindowsForSymbol(m_subscribed) <= 1;
  std::vector<std::string> dropped;
  if (alone)
    std::set_difference(m_subscribedOptions.begin(), m_subscribedOptions.end(), wanted.begin(), wanted.end(),
                        std::back_inserter(dropped));
  if (!dropped.empty())
    m_view.SubscribeOptions(dropped, m_setup.key, GetSafeHwnd(), false);
  for (const std::string &symbol : dropped)
    m_subscribedOptions.erase(symbol);
  m_subscribedOptions.insert(added.begin(), added.end());
}

// Turns a click on a chain cell into order terms: a bid cell sells at the bid and an ask cell buys
// at the ask. A click on a call ask of 2.55 gives CALL, buy, 2.55; reversed, it gives a sell at
// the same 2.55. Cells that are not quotes select the series without a side, or clear the
// selection.
void COptionPointNClick::FillTicketFromChainCell(int row, int column, bool reversed) {
  const OptionChainRow *chainRow = m_model->Rows().At(row);
  if (!chainRow || !HasSurface() || !m_view.ChainFeed().IsOptionFeedUp())
    return;
  // The link to a master order and the sweep belong to the previous selection, so they are dropped
  // before the new terms go in.
  ClearLinkToMasterOrder();
  ResetHitBidTakeOffer();
  plat::ControlSurface &s = Surface();
  // The series panel's figures are the last series' until the new one shows.
  for (const int id : {kOpenInterest, kMultiplier, kLast})
    s.SetText(id, "");
  struct Pick {
    const char *callPut;
    char side; // '1' buy, '2' sell, 0 none
    double price;
  } pick{nullptr, 0, 0};
  // These numbers are the chain list's columns: 3 and 5 belong to the call bid, 4 and 6 to the
  // call ask, 16 and 18 to the put bid, 17 and 19 to the put ask. The default branch covers the
  // other option columns, 7 to 12 for calls and 20 to 25 for puts.
  switch (column) {
  case 3:
  case 5:
    pick = {"CALL", '2', chainRow->callBid};
    break;
  case 4:
  case 6:
    pick = {"CALL", '1', chainRow->callAsk};
    break;
  case 16:
  case 18:
    pick = {"PUT", '2', chainRow->putBid};
    break;
  case 17:
  case 19:
    pick = {"PUT", '1', chainRow->putAsk};
    break;
  default:
    if (column >= 7 && column <= 12)
      pick = {"CALL", 0, 0};
    else if (column >= 20 && column <= 25)
      pick = {"PUT", 0, 0};
    break;
  }
  if (!pick.callPut) {
    // The series columns and the conversion columns reset the selection.
    m_callPut.clear();
    m_series.clear();
    m_optionSymbol.clear();
    m_model->SelectOption("");
    m_selectedRow = -1;
    m_model->ClearExchangeRows();
    m_exchangeSource->Changed();
    SetTicketSide(0);
    ShowSelection();
    return;
  }
  // A side without a quote leaves nothing to fill: the ticket is cleared.
  if (pick.price == -1) {
    OnClear();
    return;
  }
  if (reversed && pick.side != 0)
    pick.side = pick.side == '1' ? '2' : '1';
  // These four fields describe one selection. ShowSelection and the rebuild read them together, so
  // one must not be changed without the others.
  m_callPut = pick.callPut;
  m_series = chainRow->series;
  m_optionSymbol = OptionPointNClickSymbolOf(chainRow->series, m_callPut);
  m_selectedRow = row;
  SetTicketSide(pick.side);
  if (pick.side != 0)
    s.SetText(kPrice, dov::FormatPriceText(pick.price));
  // The route of the exchange at the best price of the side taken.
  std::string letter;
  OptionChainQuote quote;
  if (pick.side != 0 && m_view.ChainFeed().ReadChainQuote(m_optionSymbol, quote)) {
    // The side tested here is the one after any reversal: a reversed click on an ask sells, so it
    // looks at the exchange with the best bid.
    const std::string &exchange = pick.side == '1' ? quote.askExchange : quote.bidExchange;
    if (!exchange.empty())
      letter = GetExchangeLetter(exchange.c_str());
  }
  SelectExchangeRoute(letter, reversed, ReadSetting(kOptionPointNClickPreferDefaultRouteRow) == 1);
  // The old option's exchange rows are cleared once the model knows the new one, and the rebuild
  // follows, so the exchange list does not show the last series' quotes under the new name.
  m_model->SelectOption(m_optionSymbol);
  m_model->ClearExchangeRows();
  m_model->KeepSelected(m_series);
  RebuildOptionList(false);
  UpdateSellStockShort();
}

void COptionPointNClick::OnClickOptionList(int row, int column) {
  if (!m_model->Rows().At(row))
    return;
  // A fresh click starts over: the row kept for the last series is let go, and the picked prices
  // return to 0, which takes the yellow off the exchange list.
  m_model->KeepSelected("");
  m_pickedBid = 0;
  m_pickedAsk = 0;
  m_exchangeSource->SetPicked(0, 0);
  ResetHitBidTakeOffer();
  FillTicketFromChainCell(row, column, false);
  UpdateSellStockShort();
}

// Takes side and price from one exchange's quote: the bid columns sell and the ask columns buy.
// Reversing changes the side but not the column read, so a reversed click on a bid buys at that
// bid. Other columns leave the ticket alone.
void COptionPointNClick::FillTicketFromExchangeQuote(int row, int column, bool reversed) {
  if (!HasSurface() || row < 0 || row >= m_exchangeSource->RowCount())
    return;
  char side = 0;
  int priceColumn = 0;
  if (column == 1 || column == 2) {
    side = reversed ? '1' : '2';
    priceColumn = 1;
  } else if (column == 4 || column == 5) {
    side = reversed ? '2' : '1';
    priceColumn = 4;
  } else {
    return;
  }
  const std::optional<double> price = ReadExchangeCellPrice(m_exchangeSource->CellText(row, priceColumn));
  // Text that could not be read and the -1 of a missing quote both leave the ticket as it was,
  // before the side is touched.
  if (!price || *price == -1)
    return;
  const std::string exchange = m_exchangeSource->CellText(row, 3);
  SetTicketSide(side);
  Surface().SetText(kPrice, dov::FormatPriceText(*price));
  // Neither the reversal nor the default route is passed on, so the exchange on the clicked row
  // decides the route.
  SelectExchangeRoute(exchange.empty() ? std::string() : GetExchangeLetter(exchange.c_str()), false, false);
}

// Without the sweep helper the route stays as it is. The remaining steps run all the same, and the
// focus ends on Send.
void COptionPointNClick::SelectExchangeRoute(const std::string &letter, bool reversed, bool preferDefault) {
  plat::ControlSurface &s = Surface();
  if (m_sweeps)
    s.SelectString(kRoute, m_sweeps->RouteNameForExchange(letter, reversed, preferDefault));
  UpdateRouteControls();
  UpdateMaxShowControls();
  s.SetFocus(kSend);
  s.Enable(kTimeAndSales, true);
}

// Builds the index of series once and returns early while it holds something; entering a symbol
// and ClearChain empty it.
void COptionPointNClick::BuildSeriesIndex() {
  if (!m_seriesIndex.IsEmpty())
    return;
  // Every series of the underlying's roots, not only the rows in range: a
  // spread leg steps beyond the strikes the chain shows.
  const OptionChainFeedView &feed = m_view.ChainFeed();
  if (const OptionChainTopic *underlying = feed.FindChainTopic(m_subscribed)) {
    std::vector<std::string> roots{m_subscribed};
    roots.insert(roots.end(), underlying->roots.begin(), underlying->roots.end());
    for (const std::string &root : roots)
      if (const OptionChainTopic *topic = feed.FindChainTopic(root))
        for (const std::string &symbol : topic->options)
          m_seriesIndex.AddSymbol(symbol);
  }
  // The rows of the chain are added after the records' lists, so a series that is shown can be
  // stepped from even if no record names it.
  for (size_t i = 0; i < m_model->Rows().size(); ++i) {
    const OptionChainRow *row = m_model->Rows().At(static_cast<int64_t>(i));
    for (const std::string *symbol : {&row->callSymbol, &row->putSymbol})
      if (!symbol->empty())
        m_seriesIndex.AddSymbol(*symbol);
  }
}

bool COptionPointNClick::StepStrike(int direction) { return StepSeries(direction, true); }

bool COptionPointNClick::StepExpiry(int direction) { return StepSeries(direction, false); }

// Moves the selected series one strike or one expiration and leaves the other part, the root and
// the call or put side alone. Stepping up from "XYZ_CALL_18JAN19_150" with 155 as the next strike
// selects "XYZ_CALL_18JAN19_155". It returns false for an unreadable selection.
bool COptionPointNClick::StepSeries(int direction, bool byStrike) {
  const auto name = ReadOptionSeriesName(m_optionSymbol);
  if (!name)
    return false;
  BuildSeriesIndex();
  std::string strike = name->strikeText;
  std::string expiry = name->expiryCode;
  if (byStrike)
    strike = direction > 0 ? m_seriesIndex.NextStrike(name->root, expiry, strike)
                           : m_seriesIndex.PrevStrike(name->root, expiry, strike);
  else
    expiry = direction > 0 ? m_seriesIndex.NextExpiry(name->root, strike, expiry)
                           : m_seriesIndex.PrevExpiry(name->root, strike, expiry);
  // An empty answer from the index means that there is nothing further in that direction; the
  // selection stays where it is.
  if ((byStrike ? strike : expiry).empty())
    return false;
  SetOptionSymbol(name->root + (name->call ? "_CALL_" : "_PUT_") + expiry + "_" + strike);
  return true;
}

// Switches one group of columns or the position summary, then lays out, saves and rebuilds. An
// unknown id, or the conversion size without its price, returns before anything is saved.
void COptionPointNClick::OnColumnGroupCommand(int id) {
  OptionChainColumnSet &c = m_setup.columns;
  switch (id) {
  case kCmdImpliedVolAndDelta:
    c.impliedVolAndDelta = !c.impliedVolAndDelta;
    break;
  case kCmdOpenInterest:
    c.openInterest = !c.openInterest;
    break;
  case kCmdVolume:
    c.volume = !c.volume;
    break;
  case kCmdPosition:
    c.position = !c.position;
    break;
  case kCmdVolTheoPriceDelta:
    // The display is switched on even without an account. The message tells the trader why its
    // cells cannot be filled yet.
    c.volTheoPriceDelta = !c.volTheoPriceDelta;
    if (c.volTheoPriceDelta && HasSurface() && TrimOptionOrderText(Surface().GetText(kAccount)).empty())
      MessageBox("You must have a customer selected to display volatility, theoretical price, and delta.", "",
                 plat::kMbOk);
    break;
  case kCmdPositionSummary:
    m_setup.positionSummary = !m_setup.positionSummary;
    break;
  case kCmdConvRevPrice:
    c.conversionPrice = !c.conversionPrice;
    // Conversion size depends on conversion price: hiding the price takes the size away too, and
    // the size cannot be switched while the price is hidden.
    if (!c.conversionPrice)
      c.conversionSize = false;
    break;
  case kCmdConvRevSize:
    if (!c.conversionPrice)
      return;
    c.conversionSize = !c.conversionSize;
    break;
  default:
    return;
  }
  // These are the displays that need more than the chain's own quotes, and just switching them on
  // calls for OnDisplaySwitchedOn. Switching the summary off hides the dividend line instead.
  const bool on = (id == kCmdImpliedVolAndDelta && c.impliedVolAndDelta) || (id == kCmdPosition && c.position) ||
                  (id == kCmdVolTheoPriceDelta && c.volTheoPriceDelta) ||
                  (id == kCmdPositionSummary && m_setup.positionSummary);
  if (on)
    OnDisplaySwitchedOn(id);
  else if (id == kCmdPositionSummary && HasSurface())
    Surface().Show(kDividends, false);
  if (HasSurface()) {
    const plat::Size client = Surface().GetClientSize();
    LayoutPanes(client.cx, client.cy);
  }
  SaveWindowSettings();
  RebuildOptionList(false);
  UpdatePositionAnalytics(false, false);
}

void COptionPointNClick::SetBestDisplay(bool best) {
  m_setup.best = best;
  m_model->Settings().bestOnly = best;
  RebuildOptionList(false);
  SaveWindowSettings();
}

void COptionPointNClick::SetShowLast(bool show) {
  m_setup.last = show;
  m_model->Settings().showLast = show;
  m_exchangeSource->SetShowLast(show);
  RebuildOptionList(false);
  SaveWindowSettings();
}

// The rebuild is forced because the rows change their order although no quote has changed.
void COptionPointNClick::SetSortOrder(OptionChainSort sort) {
  m_setup.sort = sort;
  m_model->Settings().sort = sort;
  SaveWindowSettings();
  RebuildOptionList(true);
}

// Forced as well, since another range needs another set of strikes. The numbers go to the model as
// given; the default for 0 is applied in the constructor.
void COptionPointNClick::SetRange(int up, int down) {
  m_setup.rangeUp = up;
  m_setup.rangeDown = down;
  m_model->Settings().rangeUp = up;
  m_model->Settings().rangeDown = down;
  RebuildOptionList(true);
  SaveWindowSettings();
}

// The window keeps its own mark and reports it to the set, since the set is what an opener asks
// for the window to reuse.
void COptionPointNClick::SetReuseWindow(bool on) {
  m_reuse = on;
  if (HasSurface())
    Surface().SetCheck(kReuse, on ? 1 : 0);
  if (m_set)
    m_set->SetReuseWindow(this, on);
}

void COptionPointNClick::SetLinkedId(const std::string &linkedId) {
  m_setup.linkedId = linkedId;
  RebuildOptionList(false);
  SaveWindowSettings();
}

void COptionPointNClick::ReloadRowColours() {
  m_chainSource->SetRowColours(m_view.RowColours());
  if (HasSurface())
    m_chainSource->Changed();
}

void COptionPointNClick::LoadSettings() {
  ReloadRowColours();
  if (!HasSurface())
    return;
  // A ticket the trader has started keeps what it has; an idle window is
  // also cleared as its Clear button does, over the new settings.
  const bool idle = m_optionSymbol.empty() && m_side.empty() && m_masterKey.empty() &&
                    Surface().GetText(kPrice).empty() && !m_sweepActive && m_sweepId.empty() && m_sweepTarget == 0;
  ApplySettings();
  if (idle)
    OnClear();
}

// Reads the stored settings again and puts them on the controls; it serves both the opening and a
// later change on the settings pages. The layout runs once more near the end, after
// ShowTicketControls has decided what is visible.
void COptionPointNClick::ApplySettings() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  m_incrementQuantity = ReadSetting(kOptionPointNClickIncrementQuantityRow);
  m_quantityEdit.m_dStep = m_incrementQuantity;
  SetSeriesColumn(m_seriesColumn);
  m_embedNewOrder = ReadSetting(kOptionPointNClickEmbedNewOrderRow) != 0;
  if (!m_embedNewOrder) {
    // Positions and theoretical values are worked from the ticket's account:
    // without the ticket they are not shown.
    m_setup.columns.position = false;
    m_setup.columns.volTheoPriceDelta = false;
    m_setup.positionSummary = false;
    RelayOut();
    SaveWindowSettings();
  }
  LoadSweepSettings();
  const std::string face = ReadSetting(kOptionPointNClickGridFaceRow).substr(0, kOptionPointNClickFaceLength);
  // Tenths of a point, at 96 pixels to the inch.
  const int height = (ReadSetting(kOptionPointNClickGridPointSizeRow) * 96 + 360) / 720;
  s.SetFont(kChainList, {.face = face,
                         .height = height,
                         .bold = ReadSetting(kOptionPointNClickGridBoldRow) >= 1,
                         .italic = ReadSetting(kOptionPointNClickGridItalicRow) != 0,
                         .underline = false});
  m_maxShowDefault = ReadSetting(kOptionPointNClickMaxShowRow);
  const OptionOrderTicketSettings settings =
      m_orders ? m_orders->station.TicketSettings() : OptionOrderTicketSettings{};
  s.SelectString(kTif, settings.tif);
  // A branch that is already set is kept, so reading the settings again does not replace it.
  if (m_branch.empty() && m_orders)
    m_branch = m_orders->station.Branch();
  LoadSweepQuestions();
  // Max Contracts from the settings (within what a linked master has free).
  ResetHitBidTakeOffer();
  ShowTicketControls();
  RelayOut();
  RebuildOptionList(false);
}

void COptionPointNClick::ShowTicketControls() {
  plat::ControlSurface &s = Surface();
  const bool shown = m_embedNewOrder;
  for (const int id : kOptionPointNClickTicketControls)
    if (s.HasControl(id))
      s.Show(id, shown && (id != kResetSweep || Checked(kUpdateMaxContracts)));
  OnSelChangeTif();
  s.Show(kAccount, shown);
  const OptionOrderTicketSettings settings =
      m_orders ? m_orders->station.TicketSettings() : OptionOrderTicketSettings{};
  for (const int id : {kDescrLabel, kDescr})
    s.Show(id, shown && settings.showExtraField);
  s.SetText(kDescrLabel, ReadSetting(kOptionPointNClickExtraLabelRow));
  s.Show(kBranch, shown && m_orders && m_orders->station.CanTradeAccounts());
  // The dividend line needs the ticket, the summary and some text. An empty line stays hidden.
  s.Show(kDividends, shown && m_setup.positionSummary && !s.GetText(kDividends).empty());
  s.SetText(kBranch, m_branch);
  for (const int id : {kRoute, kSend, kClear})
    s.Show(id, shown);
  // ShowSelection writes the series name into this control too, but it is hidden here;
  // kSeriesShown is the one that appears with the ticket.
  s.Show(kSeries, false);
  ResetLinkage();
  UpdateRouteControls();
  UpdateMaxShowControls();
}

void COptionPointNClick::RelayOut() {
  if (!HasSurface())
    return;
  const plat::Size client = Surface().GetClientSize();
  LayoutPanes(client.cx, client.cy);
}

// Mode 1 shows the short series names and another mode the full ones. The two buttons are set just
// when the mode changes; the column layout is redone in either case.
void COptionPointNClick::SetSeriesColumn(int mode) {
  if (mode != m_seriesColumn && HasSurface()) {
    Surface().SetCheck(kSeriesAbbrev, mode == 1 ? 1 : 0);
    Surface().SetCheck(kSeriesFull, mode == 1 ? 0 : 1);
  }
  m_seriesColumn = mode;
  m_setup.columns.abbreviatedSeries = mode == 1;
  RelayOut();
}

void COptionPointNClick::AddRoute(const std::string &route) {
  if (route.empty() || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  bool listed = false;
  // The whole text is compared, so a route whose name merely begins like a listed one is still
  // added. A route that is listed already is not added twice, but an open spread ticket is told of
  // it in both cases.
  for (int i = 0; i < s.GetCount(kRoute) && !listed; ++i)
    listed = s.GetItemText(kRoute, i) == route;
  if (!listed)
    s.AddString(kRoute, route);
  if (s.GetText(kRoute).empty())
    s.SelectString(kRoute, "DEFAULT");
  ResetLinkage();
  UpdateRouteControls();
  UpdateMaxShowControls();
  if (m_spreadOrder && m_orders)
    m_spreadOrder->AddRoute(route, m_orders->routes.ResolveOptionDestination(route, m_subscribed));
}

void COptionPointNClick::SelectAccount(const std::string &account) {
  if (account.empty())
    return;
  m_account = account;
  // From now on DoSubscribe keeps this account and no longer replaces it with the default account
  // of a new underlying.
  m_accountChosen = true;
  if (HasSurface())
    Surface().SetText(kAccount, account);
}

// Gathers what the window needs to come back: its place, the model's ranges, the flags and the
// symbol. OptionPointNClickSetupFromEntry reads the same field numbers.
OptionPointNClickEntry COptionPointNClick::LayoutEntry() const {
  OptionPointNClickEntry e;
  const auto set = [&e](int n, bool on) { e.field[static_cast<size_t>(n)] = on ? 1 : 0; };
  const plat::Rect &place = m_savedLine.Placement();
  e.pos = {place.left, place.top, place.right, place.bottom};
  // Locked to a series, the window keeps its full height for the next start.
  if (m_collapsed && m_collapsedHeight > 0)
    e.pos.bottom = e.pos.top + m_collapsedHeight;
  // The enumerator's own number is saved and the reader takes 2 as sorted by strike, so these
  // numbers are part of the stored form.
  e.field5 = static_cast<int>(m_setup.sort);
  e.symbol = m_subscribed;
  e.field7 = m_model->Settings().rangeUp;
  e.field8 = m_model->Settings().rangeDown;
  set(9, m_setup.best);
  set(10, m_setup.last);
  set(11, m_setup.columns.impliedVolAndDelta);
  set(12, m_setup.columns.openInterest);
  set(13, m_setup.columns.volume);
  e.linkId = m_setup.linkedId.substr(0, 31);
  set(15, m_setup.columns.position);
  set(16, m_setup.columns.volTheoPriceDelta);
  set(17, m_setup.positionSummary);
  set(18, m_setup.columns.conversionPrice);
  set(19, m_setup.columns.conversionSize);
  // Reopening requires a valid entry, so a window without a usable symbol or a complete place does
  // not come back.
  e.valid = e.pos.Complete() && IsValidPointNClickSymbol(e.symbol);
  return e;
}

void COptionPointNClick::SaveWindowSettings() {
  if (!m_setup.key.empty())
    m_savedLine.Write(m_setup.key, FormatOptionPointNClickEntry(LayoutEntry()));
}

// Ticks come more often than the work they drive: a tick within half a second of the last work
// just moves a running chart computation on. The full work collects the reasons for a rebuild,
// does one rebuild for them all, and saves the line if the window was moved.
void COptionPointNClick::OnTimer(uintptr_t) {
  const int64_t now = static_cast<int64_t>(plat::GetSystemTimeAsFileTime());
  if (now - m_lastTimerWork < kOptionPointNClickHalfSecond) {
    // The risk charts' next few points, between the half-second works.
    if (m_charts.computation.IsComputing())
      PostMessage(kChartStepMessage);
    return;
  }
  m_lastTimerWork = now;
  // While a cell is being edited nothing is rebuilt. The pending marks are left set, so the first
  // work after the edit catches up.
  if (m_editing)
    return;
  // New analytics inputs and the store's changed mark of the window.
  const bool changed = TakeAnalyticsChange(now);
  if (m_positionRefreshTicks > 0 && ++m_positionRefreshTicks > 2) {
    m_positionRefreshTicks = 0;
    RedoPositionDisplays();
  }
  // Open risk charts follow a change at most every 15 seconds, a few
  // points per posted message; a rebuild only marks them.
  const bool chartDue = m_charts.computation.IsPending() && m_charts.computation.Charts() &&
                        !m_charts.computation.IsComputing() &&
                        now - m_lastRiskChart >= kOptionPointNClickRiskChartInterval;
  if (chartDue)
    m_lastRiskChart = now;
  if (changed || m_refreshPending || m_model->TakeDirty() || m_seriesListChanged || m_forcedRefresh) {
    // A changed series list takes a forced rebuild, whose strike set is
    // built again whatever the underlying's move.
    const bool seriesListChanged = std::exchange(m_seriesListChanged, false);
    // The count is tested before it is lowered: a count of 2 gives rebuilds at 2, 1 and 0, and the
    // work at 0 also ends the forced refresh.
    if (m_forcedRefresh && m_forcedRefreshTicks-- <= 0) {
      m_forcedRefresh = false;
      m_forcedRefreshTicks = 0;
    }
    RebuildOptionList(seriesListChanged);
    UpdatePositionAnalytics(chartDue, false);
  } else if (chartDue) {
    UpdatePositionAnalytics(true, false);
  }
  if (m_savedLine.TakeMove(*this))
    SaveWindowSettings();
}

void COptionPointNClick::OnSize(int type, int cx, int cy) {
  // The edit box sits on a cell, and the cells are about to move, so it is closed before the
  // layout.
  if (m_editing)
    CloseInPlaceEdit();
  CMagDialog::OnSize(type, cx, cy);
  LayoutPanes(cx, cy);
  // A taller window shows more rows, whose options are not subscribed yet.
  SubscribeVisibleRows();
}

void COptionPointNClick::CaptureLayoutBase() {
  if (!HasSurface() || !m_baseRects.empty())
    return;
  const plat::ControlSurface &s = Surface();
  m_baseClient = s.GetClientSize();
  for (const plat::ControlTemplate &control : Template().controls)
    if (s.HasControl(control.id))
      m_baseRects[control.id] = s.GetControlRect(control.id);
}

void COptionPointNClick::LayoutPanes(int cx, int cy) {
  // A minimised window reports a size of 0 by 0. Laying out for it would push the controls to
  // useless places, so it is ignored.
  if (!HasSurface() || cx <= 0 || cy <= 0)
    return;
  CaptureLayoutBase();
  plat::ControlSurface &s = Surface();
  // All moves are measured from the template and not from where a control is now, so repeated
  // resizing adds up no drift: a base width of 600 and a client width of 700 give 100, however the
  // window got there.
  const int dx = cx - m_baseClient.cx;
  const int dy = cy - m_baseClient.cy;
  const plat::Rect chain = m_baseRects[kChainList];
  // Locked to its series, the window keeps its panels right under the
  // collapsed chain whatever height the lock gave it.
  const int panelsDy = m_collapsed ? -chain.Height() : dy;
  // The chain takes what the window gains; the panels under it (whose
  // frames overlap its bottom edge) keep to the bottom edge, the wide ones
  // to both sides, and the top row's right-hand buttons to the right edge.
  for (const auto &[id, base] : m_baseRects) {
    plat::Rect r = base;
    if (id == kChainList) {
      r.right += dx;
      r.bottom = m_collapsed ? r.top : std::max(r.top + 20, r.bottom + dy);
    } else if (id == kQuoteLine) {
      r.right += dx;
    } else if (id == kShowPosition || id == kSeriesFull || id == kSeriesAbbrev || id == kAlwaysOnTop ||
               id == kTimeAndSales || (id >= kMenuSettings && id <= kMenuStockRates)) {
      // The menu buttons are matched by the run of ids from kMenuSettings to kMenuStockRates, so a
      // new id inside that run moves with them.
      r.left += dx;
      r.right += dx;
    } else if (base.top > chain.top) {
      // When collapsed, panelsDy is minus the chain's height, so the panels move up by just the
      // space the chain gave up.
      r.top += panelsDy;
      r.bottom += panelsDy;
      if (id == kExchangeList || id == kDisclaimer || id == kStatusBar || id == kGrpAccount || id == kGrpOrderTerms ||
          id == kGrpOrder)
        r.right += dx;
    } else {
      continue;
    }
    s.MoveControl(id, r);
  }
  // The summary panel, when shown, takes its column from the chain.
  const int summary = LayoutPositionSummary(cx);
  m_chainSource->Layout(m_setup.columns, std::max(cx - 8 - 18 - summary, 0));
}

// Collapses the window to its ticket while it is locked to a series and restores it afterwards.
// Locking needs a selected series; without one the box is unchecked again, a message tells why,
// and the window is left as it was.
void COptionPointNClick::OnLockToSeries() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const plat::Rect window = s.GetWindowRect();
  if (!Checked(kLockToSeries)) {
    if (!m_collapsed)
      return;
    m_collapsed = false;
    s.Enable(kSymbol, true);
    if (m_collapsedHeight > 0)
      s.MoveWindow({window.left, window.top, window.right, window.top + m_collapsedHeight});
    RelayOut();
    SaveWindowSettings();
    return;
  }
  if (m_series.empty() || m_series == "SERIES") {
    s.SetCheck(kLockToSeries, 0);
    MessageBox("You must select a series first.", "", plat::kMbOk);
    return;
  }
  // Set before the window is moved, because the resize lays out the panes by this flag. The height
  // taken below is that of the open window, the one used to restore it and to save it.
  m_collapsed = true;
  s.Enable(kSymbol, false);
  m_collapsedHeight = window.Height();
  // What stays in sight: the caption, the menu row, the symbol, the series
  // and sweep panels, the account and order frames, the disclaimer and the
  // status bar, with a small margin.
  int height = plat::GetSystemMetrics(plat::kSmCyCaption) + kOptionPointNClickLockedMargin;
  // The heights are added as if the parts stood one under another, so a control added to this
  // stack has to be listed here to be in sight.
  for (const int id : {kMenuSettings, kSymbol, kGrpSeries, kGrpAccount, kGrpSweep, kGrpOrder, kDisclaimer, kStatusBar})
    height += s.GetControlRect(id).Height();
  s.MoveWindow({window.left, window.top, window.right, window.top + height});
  RelayOut();
  SaveWindowSettings();
}

void COptionPointNClick::CloseByUser() {
  if (m_adjustingPosition) {
    MessageBox("Can not close option point-n-click window while position adjustment in progress. Close position "
               "adjustment dialog first.",
               "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // Set before the window goes, because the boxes lose the focus on the way down; their handlers
  // would otherwise subscribe or look up an account again.
  m_closing = true;
  // Closed by the user: the layout does not reopen it.
  m_savedLine.Clear(m_setup.key);
  CloseNow();
}

void COptionPointNClick::OnCancel() { CloseByUser(); }

void COptionPointNClick::Close() { CloseByUser(); }

// Closes the window with its document. Unlike a close by the user it keeps the saved line, so a
// window with a symbol can be reopened by the layout.
void COptionPointNClick::CloseForDocument() {
  m_closing = true;
  // A window without a symbol is not reopened by the layout.
  if (m_subscribed.empty())
    m_savedLine.Clear(m_setup.key);
  CloseNow();
}

// The common end of both ways to close. The companions go first, then the subscriptions, which
// still need m_subscribed. Emptying it afterwards keeps the destructor from unsubscribing a second
// time.
void COptionPointNClick::CloseNow() {
  DropSpreadTicket();
  CloseCompanions();
  UnsubscribeUnadvise();
  m_subscribed.clear();
  KillTimer(kTimer);
  DestroyWindow();
}

void COptionPointNClick::PostNcDestroy() {
  if (m_set) {
    m_set->Remove(this);
    // With the pointer cleared, the destructor finds no set and does not try to leave it twice.
    m_set = nullptr;
  }
  CMagDialog::PostNcDestroy();
}

// ---- The window set.

COptionPointNClickVector::COptionPointNClickVector()
    : PointNClickWindowSet({.source = kOptionPointNClickSource,
                            .log = "COptionPointNClickVector::OpenWindow() Cannot open Option PNC window.",
                            .message = "Cannot open Option PNC window.  Out of memory.",
                            .title = COptionPointNClick::kTitle}) {}

// The windows are closed here, while this class is still whole: on their way out they call its
// CountWindowsForSymbol.
COptionPointNClickVector::~COptionPointNClickVector() { CloseAll(); }

std::string COptionPointNClickVector::GetFreeWindowKey() const {
  return FreeWindowKey(std::min(GetMaxOptionPointNClickWindows(), kOptionPointNClickMaxWindows));
}

void COptionPointNClickVector::ResubscribeAll() {
  // The loop runs over a copy of the list, so a window that joined or left during a resubscription
  // would not upset it.
  const std::vector<COptionPointNClick *> windows = Windows();
  for (COptionPointNClick *w : windows) {
    BugOutLog(3, kOptionPointNClickSource, __LINE__, "COptionPointNClick::Subscribe(%s) called",
              w->SubscribedSymbol().c_str());
    w->DoSubscribe(true);
  }
}

void COptionPointNClickVector::AddRoute(const std::string &route) {
  for (COptionPointNClick *w : Windows())
    w->AddRoute(route);
}

// A window counts when the symbol is its underlying or one of its subscribed options. A window
// that asks about its own underlying finds itself in the answer, which is why callers compare with
// 1.
int COptionPointNClickVector::CountWindowsForSymbol(const std::string &symbol) const {
  if (symbol.empty())
    return 0;
  return static_cast<int>(std::count_if(Windows().begin(), Windows().end(), [&](const COptionPointNClick *w) {
    return w->SubscribedSymbol() == symbol || w->SubscribedOptions().contains(symbol);
  }));
}

void COptionPointNClickVector::LoadColorSchemes() {
  for (COptionPointNClick *w : Windows())
    w->ReloadRowColours();
}

void COptionPointNClickVector::RefreshAll() {
  for (COptionPointNClick *w : Windows())
    w->RebuildOptionList(false);
}

// The account behind the positions and the account in the ticket are tested separately, so one
// window may read its positions again and also take a quote change. An empty account matches
// nothing.
void COptionPointNClickVector::RefreshWindowsForAccount(const std::string &account) {
  if (account.empty())
    return;
  for (COptionPointNClick *w : Windows()) {
    // A window showing the account's positions reads them again.
    if (w->PositionAccount() == account)
      w->RefreshPositions();
    if (w->Account() == account)
      w->OnQuoteChange();
  }
}

// ---- Opening by kind.

namespace {

// The roles live in the caller's optional and the result points into it, so that optional has to
// outlast the call that uses it. The window makes its own copy when it is built.
const OptionOrderTicketRoles *TicketRolesOf(WindowContext &context, std::optional<OptionOrderTicketRoles> &roles) {
  if (OptionOrderTicketView *ticketView = context.Find<OptionOrderTicketView>())
    roles.emplace(RolesOf(*ticketView));
  return roles ? &*roles : nullptr;
}

// The layout's operations: the slots it reads, the open windows, their
// save, and a window reopened from its entry under its key.
WindowAnswer<std::vector<OptionPointNClickEntry>>
OptionPointNClickLayout(WindowContext &context, const LayoutRequest<OptionPointNClickEntry> &request) {
  // Answers the layout's requests one kind at a time. Without both the view and the set it answers
  // with nothing opened.
  OptionPointNClickView *view = context.Find<OptionPointNClickView>();
  COptionPointNClickVector *set = context.Find<COptionPointNClickVector>();
  if (!view || !set)
    return {};
  if (std::holds_alternative<LayoutSlotCount>(request))
    return {.opened = true, .code = GetMaxOptionPointNClickWindows()};
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = static_cast<int>(set->size())};
  if (std::holds_alternative<LayoutSave>(request)) {
    for (COptionPointNClick *w : set->Windows())
      w->SaveWindowSettings();
    return {.opened = true, .code = static_cast<int>(set->size())};
  }
  const auto *saved = std::get_if<LayoutOpenEntry<OptionPointNClickEntry>>(&request);
  // An entry is refused when it is marked invalid, when it has no key, or when a window under that
  // key is already open, so one saved line cannot open two windows.
  if (!saved || !saved->entry.valid || saved->key.empty() || set->FindByKey(saved->key))
    return {};
  std::optional<OptionOrderTicketRoles> roles;
  auto window = std::make_unique<COptionPointNClick>(context.services, *view, *set,
                                                     OptionPointNClickSetupFromEntry(saved->key, saved->entry),
                                                     TicketRolesOf(context, roles));
  return {.opened = set->OpenWindow(std::move(window)) != nullptr};
}

// Handles three requests: a plain symbol, a chain with an optional series, and an order to fill
// in. Each goes to the window marked for reuse if there is one, otherwise to a new window under a
// free key.
WindowAnswer<>
OpenOptionPointNClickKind(WindowContext &context,
                          const std::variant<std::string, OptionChainOpen, OptionPointNClickPrefill> &request) {
  OptionPointNClickView *view = context.Find<OptionPointNClickView>();
  COptionPointNClickVector *set = context.Find<COptionPointNClickVector>();
  if (!view || !set)
    return {};
  std::optional<OptionOrderTicketRoles> ticketRoles;
  const OptionOrderTicketRoles *orders = TicketRolesOf(context, ticketRoles);
  if (const OptionPointNClickPrefill *prefill = std::get_if<OptionPointNClickPrefill>(&request)) {
    COptionPointNClick *window = set->ReuseWindow();
    if (window) {
      window->EnterSymbol(prefill->underlying);
    } else {
      const std::string key = set->GetFreeWindowKey();
      // With no free slot an order to fill in gets a code of its own and no message box, so the
      // caller can respond; a plain open shows the message itself.
      if (key.empty())
        return {.opened = false, .code = kOptionPointNClickNoFreeSlot};
      OptionPointNClickSetup setup;
      setup.key = key;
      setup.symbol = prefill->underlying;
      window = set->OpenWindow(
          std::make_unique<COptionPointNClick>(context.services, *view, *set, std::move(setup), orders));
      if (!window)
        return {};
    }
    // The order is filled in once the window is open and has taken the underlying, since a new
    // underlying clears the ticket.
    window->PrefillOrder(prefill->optionSymbol, prefill->side, prefill->quantity, prefill->account);
    window->ShowWindow(plat::kSwShowNormal);
    return {.opened = true};
  }
  const OptionChainOpen *chain = std::get_if<OptionChainOpen>(&request);
  const std::string &symbol = chain ? chain->underlying : std::get<std::string>(request);
  // An empty symbol is let through and opens a window without an underlying. One that is present
  // has to pass the check.
  if (!symbol.empty() && !IsValidPointNClickSymbol(symbol))
    return {};
  const std::string *series = chain ? &chain->series : nullptr;
  // An empty symbol does not take over the reused window; it goes on to a new one, so the reused
  // window keeps its chain.
  if (COptionPointNClick *reuse = set->ReuseWindow(); reuse && !symbol.empty()) {
    reuse->EnterSymbol(symbol);
    // Follows the symbol because another underlying clears the selection. A new window gets the
    // series through its set-up, and OnInitDialog selects it in the same order.
    if (series && !series->empty())
      reuse->SetOptionSymbol(*series);
    reuse->ShowWindow(plat::kSwShowNormal);
    return {.opened = true};
  }
  const std::string key = set->GetFreeWindowKey();
  if (key.empty()) {
    context.services.prompt().MessageBox(context.owner, "Maximum number of Option PNC windows are open.",
                                         COptionPointNClick::kTitle, plat::kMbOk);
    return {};
  }
  OptionPointNClickSetup setup;
  setup.key = key;
  setup.symbol = symbol;
  if (series)
    setup.optionSymbol = *series;
  auto window = std::make_unique<COptionPointNClick>(context.services, *view, *set, std::move(setup), orders);
  return {.opened = set->OpenWindow(std::move(window)) != nullptr};
}

} // namespace

// Ties the window kind to its opener, the views it needs, its notices, the question whether a
// symbol is shown, and its layout. The last two look up the set themselves, so they can be asked
// without a window open.
void RegisterOptionPointNClickWindow(WindowKinds &kinds) {
  kinds.Add(kOptionPointNClickKind, {.open = &OpenOptionPointNClickKind,
                                     .needs = NeedsViews<OptionPointNClickView, COptionPointNClickVector>(),
                                     .notify =
                                         [](WindowContext &context, WindowNote note, const std::string &argument) {
                                           COptionPointNClickVector *set = context.Find<COptionPointNClickVector>();
                                           if (!set)
                                             return;
                                           // The option feed subscribed again: every window asks for its
                                           // underlying again; the trader's rights changed: they rebuild;
                                           // the settings pages changed theirs: they read them again.
                                           if (note == WindowNote::kOptionQuotesRenewed)
                                             set->ResubscribeAll();
                                           else if (note == WindowNote::kTradingSettingsChanged)
                                             set->RefreshAll();
                                           else if (note == WindowNote::kPointNClickSettingsChanged)
                                             for (COptionPointNClick *w : set->Windows()) {
                                               // The argument is the always-on-top choice: "1"
                                               // turns it on and other text turns it off, while an
                                               // empty one leaves the window as it is. The settings
                                               // are read again in each case.
                                               if (!argument.empty() && w->HasSurface())
                                                 w->Surface().SetTopMost(argument == "1");
                                               w->LoadSettings();
                                             }
                                         },
                                     .shows =
                                         [](WindowContext &context, const std::string &symbol) {
                                           const auto *open = context.Find<COptionPointNClickVector>();
                                           // Option symbols count as well as underlyings, so a
                                           // window that has an option subscribed answers for it
                                           // too.
                                           return open && open->CountWindowsForSymbol(symbol) > 0;
                                         },
                                     .layout = LayoutRow(kOptionPointNClickLayout, &OptionPointNClickLayout)});
}

} // namespace qel
