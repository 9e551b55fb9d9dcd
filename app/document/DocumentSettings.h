#pragma once
// The document's settings: one table per place the document reads them
// (construction, initialisation, the router sessions), each row with its
// section, key, type, default, correction and write-back. A row is read once
// into the settings value (app/foundation/DocumentSettingsValue.h), which the document keeps and hands to its
// modules; nothing else of the document reads these keys again. The reading
// rules are the settings table's (app/foundation/SettingsTable.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"

namespace qel {

struct TransmissionSettings;

// More ping routes than any desk configures; a larger count is a damaged
// file and would stall the start reading keys that are not there.
inline constexpr int32_t kMaxPingRoutes = 1000;

// What initialisation works out from the settings.
struct DocumentConnection {
  std::string stationId;   // at most 4 characters
  std::string machineName; // at most 12 characters
  bool settingsWriteFailed = false;
  int32_t routerPortOffset = 0; // both routers listen on 2090 plus this
  std::vector<std::string> routerMachines;
  std::vector<std::string> quoteMachines;
  std::vector<std::string> creditLimitMachines;
  // The desk book's user key, "%s_%s" of trader and branch.
  std::string deskBookUserKey;
  // New York date and time at which initialisation ran.
  int64_t startTime = 0;
  // "RefreshRateInSeconds" in 100-nanosecond units.
  int64_t refreshPeriod = 5'000'000;
};

using SettingTarget = SettingTargetOf<DocumentSettings>;
using SettingRow = SettingRowOf<DocumentSettings>;

// The constructor's rows, in reading order.
std::span<const SettingRow> ConstructionSettingRows();
// Initialisation's rows; row n of the list is element n - 1. Initialisation
// reads them in ranges as its steps need them, and writes itself the rows
// whose write-back comes later (their back is kNone here).
std::span<const SettingRow> InitSettingRows();
// Rows read by the collections initialisation creates, and this station's
// own additions.
std::span<const SettingRow> CollectionSettingRows();
// The router sessions' rows (client configuration, timer).
std::span<const SettingRow> RouterSettingRows();

// Rows read afresh at each use, so that a settings change reaches the next
// use: the queue of the trade reports' print messages and the number of
// ping routes.
std::span<const SettingRow> AtUseSettingRows();
std::string ReadActPutOutQueue();
// "Display" "RefreshRateInSeconds" as the file holds it, for the menu that
// shows it.
std::string ReadRefreshRateText();
int32_t ReadPingRouteCount();

// Writes a value to the key of the document's row that reads the member:
// for the rows initialisation settles after a rule or a question, and the
// values the program changes while it runs. False when the file refused it.
bool WriteDocumentSetting(std::string DocumentSettings::*member, const std::string &value);
bool WriteDocumentSetting(int32_t DocumentSettings::*member, int32_t value);
bool WriteDocumentSetting(bool DocumentSettings::*member, bool value);
// A new trading day: "Basket" "BasketDate" becomes today and the day's ids,
// skip lists and sequences start again.
void WriteNewDaySettings(const std::string &today);

// The send path's settings this table has read (the stock restriction, the
// price filter, the booth message), for ReadTransmissionSettings.
TransmissionSettings TransmissionSettingsFrom(const DocumentSettings &settings);

} // namespace qel
