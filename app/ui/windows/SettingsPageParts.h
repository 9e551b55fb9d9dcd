#pragma once
// What the settings pages' stations are built from: the document's roles
// the settings area finds at connect, the window port their notes go
// through, the trading windows' boxes, and the main window's and the order
// entry's views (null: none, and the pages change the document only).
#include <functional>

#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AccountChecks;
class AreaWindows;
class BasketEngineSource;
class BlotterAutoMoves;
class CreditSessionLink;
class CustomerChoices;
class CustomerPLOpening;
class CustomerPositionCollection;
class HotKeyTemplateTable;
class OrderAppliers;
class OrderCommands;
class OrderTransmission;
class PMACacheTables;
class PointNClickColorSchemes;
class PropAccountList;
class QuoteDisplaySettings;
class QuoteSources;
class SettingsMainWindow;
class SettingsPageDialogs;
class SettingsPageServers;
class SettingsPageSwitches;
class SettingsPageTables;
class StationFactsRole;
class StationListsRole;
struct TraderRights;
struct TransmissionSettings;

struct SettingsPageParts {
  plat::WindowServices &services;
  StationFactsRole &station;
  StationListsRole &lists;
  OrderAppliers &appliers;
  QuoteSources &quotes;
  QuoteDisplaySettings &display;
  SettingsPageTables &tables;
  SettingsPageServers &servers;
  SettingsPageSwitches &switches;
  OrderCommands &commands;
  const TraderRights &rights;
  CreditSessionLink &credit;
  CustomerChoices &choices;
  PropAccountList &propAccounts;
  SettingsPageDialogs &dialogs;
  AreaWindows &windows;
  AccountChecks *checks = nullptr;
  OrderTransmission *transmission = nullptr;
  CustomerPositionCollection *positions = nullptr;
  PMACacheTables *riskCache = nullptr;
  BasketEngineSource *baskets = nullptr;
  CustomerPLOpening *customerPL = nullptr;
  BlotterAutoMoves *autoMoves = nullptr;
  PointNClickColorSchemes *colorSchemes = nullptr;
  // The open windows' rows of hot-key buttons load again through it.
  HotKeyTemplateTable *hotKeys = nullptr;
  SettingsMainWindow *mainWindow = nullptr;
};

// The send path takes a change of its settings; nothing without one.
void ChangeSendPathSettings(OrderTransmission *transmission, const std::function<void(TransmissionSettings &)> &change);

} // namespace qel
