#pragma once
// The station's settings rows: what the program's start, the main window and
// its bars read, each when it is made (the start-up keys once, as the
// program starts) and the few it writes back. The main window's placement and
// the report window's flags are the windows' own keys and are not here.
#include <cstdint>
#include <limits>

#include "app/foundation/SettingsTable.h"

namespace qel {

namespace frame_settings {
inline constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
} // namespace frame_settings

// --- the program's start ---
// The splash picture (0: the program's own) and how long it shows, seconds.
inline constexpr NumberSettingRow kSplashIdRow =
    NumberRow("Rir", "Splash_ID", "0", frame_settings::kMin, frame_settings::kMax);
inline constexpr NumberSettingRow kSplashDelayRow =
    NumberRow("Rir", "Splash_Delay", "4", frame_settings::kMin, frame_settings::kMax);
// The private label's gate and name, which choose another splash.
inline constexpr TextSettingRow kShowCustomerPopupRow = TextRow("Rir", "ShowCustomerPopup");
inline constexpr TextSettingRow kPrivateLabelRow = TextRow("Rir", "PrivateLabel");
// A second copy of the program may run.
inline constexpr NumberSettingRow kAllowMultiRow =
    NumberRow("Admin", "AllowMulti", "0", frame_settings::kMin, frame_settings::kMax);
// The trader to log on as; a password kept in the file is never used.
inline constexpr TextSettingRow kTraderRow = TextRow("Debug", "Trader");
inline constexpr TextSettingRow kDebugPasswordRow = TextRow("Debug", "Password");
// The new user's settings were shown once (1), with this version.
inline constexpr NumberSettingRow kNewUserSettingsShownRow =
    NumberRow("Rir", "NewUserSettingsShown", "0", frame_settings::kMin, frame_settings::kMax);
inline constexpr TextSettingRow kQelVersionRow = TextRow("Rir", "QelVersionTC");
// The station as the file keeps it, before the document's identity rule.
inline constexpr TextSettingRow kStartStationIdRow = TextRow("Rir", "StationID");
inline constexpr NumberSettingRow kStartUseActivRow = FlagRow("Router", "UseActiv", "0");
inline constexpr NumberSettingRow kCreateQelShortcutRow =
    NumberRow("Rir", "CreateQelShortcut", "-1", frame_settings::kMin, frame_settings::kMax);
// A router day to replay in place of a logon.
inline constexpr TextSettingRow kDebugFileRow = TextRow("Debug", "DebugFile");
// The main window stays above the others.
inline constexpr NumberSettingRow kAlwaysOnTopRow =
    NumberRow("Rir", "AlwaysOnTop", "0", frame_settings::kMin, frame_settings::kMax);

// --- the main window and its bars ---
inline constexpr NumberSettingRow kShowStatusBarRow =
    NumberRow("Rir", "ShowStatusBar", "1", frame_settings::kMin, frame_settings::kMax);
// The quick ticket's time in force for open orders, written back as read.
inline constexpr TextSettingRow kQuickTifRow = TextRow("QuickTik", "OpenOrderDefault", "GTC", WriteBack::kText);
// The quote line's font; its size in tenths of a point, 1..720.
inline constexpr TextSettingRow kQuoteTypeFaceRow = TextRow("Input", "QuoteTypeFace", "Arial");
inline constexpr NumberSettingRow kQuotePointSizeRow = NumberRow("Input", "QuotePointSize", "100", 1, 720);
inline constexpr NumberSettingRow kOpenDoneOnTopRow = FlagRow("Rir", "OpenDoneOnTop", "0");
// The unacknowledged-order timer's period, ms, written back as read; not
// positive: 30011.
inline constexpr NumberSettingRow kUnackedTimerIntervalRow = NumberRow(
    "UnackedOrdersTemp", "TimerInterval", "30011", frame_settings::kMin, frame_settings::kMax, WriteBack::kValue);
// Which of the bar's fields stay enabled after an order goes (the main
// window writes them back as read); read at each order and each load.
inline constexpr NumberSettingRow kLeaveQuantityEnabledRow =
    NumberRow("OrderListView", "LeaveQuantityEnabledOnClickDown", "0", frame_settings::kMin, frame_settings::kMax);
inline constexpr NumberSettingRow kLeavePriceEnabledRow =
    NumberRow("OrderListView", "LeavePriceEnabledOnClickDown", "0", frame_settings::kMin, frame_settings::kMax);
// The theme.
inline constexpr TextSettingRow kSkinNameRow = TextRow("Skin", "Name", "Windows Vista Style");
inline constexpr TextSettingRow kSkinColorRow = TextRow("Skin", "Color", "Black2");
inline constexpr TextSettingRow kSkinFontRow = TextRow("Skin", "Font", "Normal Size");
// Whether closing asks about the work that stops, by the work's section
// ("PingRouteConfig", "CrossConfig", "StockAlert"); the box's "do not show
// again" writes it.
inline constexpr NumberSettingRow kConfirmExitRow =
    NumberRow("", "ConfirmExit", "1", frame_settings::kMin, frame_settings::kMax);

// --- the order entry, its dialogs and the blotter's commands ---
// Read when the bar loads or a command runs, so that a change in the
// settings holds at the next.
inline constexpr NumberSettingRow kBarDefaultToLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", frame_settings::kMin, frame_settings::kMax);
inline constexpr NumberSettingRow kConfirmOrderTransmitRow =
    NumberRow("Rir", "ConfirmOrderTransmit", "1", frame_settings::kMin, frame_settings::kMax);
// The quick basket order window: adjusted index columns (written when the box
// changes) and their decimals.
inline constexpr NumberSettingRow kQuickBasketShowAdjustedRow = FlagRow("QuickBasket", "ShowAdjusted", "1");
inline constexpr NumberSettingRow kBasketDecimalPlacesRow = NumberRow("Basket", "DecimalPlaces", "2", 0, 10);
// Its default is the transmit confirmation's.
inline constexpr NumberSettingRow kConfirmOrderChangeTBRow =
    NumberRow("Rir", "ConfirmOrderChangeTB", "1", frame_settings::kMin, frame_settings::kMax);
inline constexpr NumberSettingRow kCompetingMarketMakerRow =
    NumberRow("Rir", "CompetingMarketMaker", "0", frame_settings::kMin, frame_settings::kMax);
// Its default is the default customer.
inline constexpr TextSettingRow kPrincipalAccountRow = TextRow("Input", "ActPrincipalAccount");
inline constexpr NumberSettingRow kShowExtraCustomerFieldRow =
    NumberRow("Input", "ShowExtraCustomerField", "1", frame_settings::kMin, frame_settings::kMax);
// The extra customer field's title.
inline constexpr TextSettingRow kExtraCustDescriptionRow = TextRow("Input", "5LetterExtraCustDescription", "Extra");
inline constexpr NumberSettingRow kBasketConfirmOrderTransmitRow =
    NumberRow("Basket", "ConfirmOrderTransmit", "0", frame_settings::kMin, frame_settings::kMax);
inline constexpr NumberSettingRow kAllowDuplicateCancelsRow =
    NumberRow("Input", "AllowDuplicateCancels", "0", frame_settings::kMin, frame_settings::kMax);
// The cross tickets': the open/close preset of the option ticket, and
// whether CBSX crosses carry give-up codes.
inline constexpr TextSettingRow kCrossOptionOpenCloseRow = TextRow("Input", "OptionOpenClose", "None");
inline constexpr NumberSettingRow kCbsxGiveUpRow =
    NumberRow("CrossStockOrder", "CBSXGiveup", "0", frame_settings::kMin, frame_settings::kMax);

// --- the news link, the execution sounds, the report window ---
inline constexpr TextSettingRow kNewsProviderRow = TextRow("News", "Provider", "Yahoo");
// A sound of an execution, by its key in "Input"; written back as read so
// that the settings pages find it.
inline constexpr TextSettingRow kExecutionSoundRow = TextRow("Input", "", "", WriteBack::kText);
// The same key read without its write-back, for the foreign sounds' default.
inline constexpr TextSettingRow kExecutionSoundTextRow = TextRow("Input", "");
// The master orders' sound filters ("Filter1"...), read up to the first gap.
inline constexpr TextSettingRow kMasterSoundFilterRow = TextRow("MasterSounds", "");
// The report window's filter, switched by the trader.
inline constexpr NumberSettingRow kReporterFilterRow = FlagRow("Reporter", "Filter", "0");

} // namespace qel
