#pragma once
// The window kinds of the main window's area, as the station opens them by
// kind.
#include "app/foundation/WindowKind.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {

inline constexpr PlainWindowKind kServerConnectionDetailKind{"ServerConnectionDetail"};
inline constexpr PlainWindowKind kDiagnosticsKind{"Diagnostics"};
// The settings pages, each a window of its own until the settings sheet
// holds them.
inline constexpr PlainWindowKind kRoutesPageKind{"CPageRoutes"};
inline constexpr PlainWindowKind kRouterQuotesPageKind{"CPageOutputRouter"};
inline constexpr PlainWindowKind kManualOrderPageKind{"CPageManualOrder"};
inline constexpr PlainWindowKind kNotificationsPageKind{"CPageNotifications"};
inline constexpr PlainWindowKind kMiscPageKind{"CPageMisc"};
inline constexpr PlainWindowKind kSymbolsPageKind{"CPageSymbol"};
inline constexpr PlainWindowKind kCustomerPageKind{"CPageCustomer"};
inline constexpr PlainWindowKind kHotKeyButtonsPageKind{"CPageHotKeyButtonSettings"};
inline constexpr PlainWindowKind kDisplayPageKind{"CPageDisplay"};
inline constexpr PlainWindowKind kInputPageKind{"CPageInput"};
inline constexpr PlainWindowKind kStockPncPageKind{"CPagePointNClick"};
inline constexpr PlainWindowKind kOptionPncPageKind{"CPageOptionPointNClick"};
// The main window's menu commands that open them (Tools 21401 to 21412).
inline constexpr int kRoutesSettingsCommand = 21401;
inline constexpr int kRouterQuotesSettingsCommand = 21402;
inline constexpr int kManualOrderSettingsCommand = 21403;
inline constexpr int kNotificationsSettingsCommand = 21404;
inline constexpr int kMiscSettingsCommand = 21405;
inline constexpr int kSymbolsSettingsCommand = 21406;
inline constexpr int kCustomerSettingsCommand = 21407;
inline constexpr int kHotKeyButtonsSettingsCommand = 21408;
inline constexpr int kDisplaySettingsCommand = 21409;
inline constexpr int kInputSettingsCommand = 21410;
inline constexpr int kStockPncSettingsCommand = 21411;
inline constexpr int kOptionPncSettingsCommand = 21412;

// Adds the rows of the start-up box ("StartupDialog"), the server connection
// detail ("ServerConnectionDetail"), the diagnostics ("Diagnostics", after
// its question), the feedback window ("Feedback", a FeedbackText in its
// request) and the main order bar ("OrderBar": loads an OrderBarLoadRequest
// into the bar its context offers).
void RegisterUiWindows(WindowKinds &kinds);

} // namespace qel
