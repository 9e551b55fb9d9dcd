#pragma once
// What the frame's adapters read of the document, found once by the
// program's start-up (FindFrameDocumentRoles, BarAppRoles.cpp) and handed to
// each adapter at construction: the roles the document's modules offer and
// the document's own records, never a module's class. Each adapter keeps
// the ones it reads.
#include "app/tools/windows/StrategyTrackables.h"

namespace qel {

class AllocationStoreSource;
class BasketEngineSource;
class BasketSendSource;
class BlotterCurrentGroups;
class BlotterLogicSource;
class CBarDoc;
class DriverOrderMap;
class ListCommands;
class StrategyManagerSource;
class CreditSessionLink;
class CrossView;
class DeskBookWindowSlots;
class CurrentSecurityChoice;
class DotOrderCollection;
class FoundationHost;
class ListBooks;
class OrderAppliers;
class OrderClassification;
class OrderCommands;
class PairEngineSource;
class PendingCrossBook;
class PingRouteBook;
class QuoteDisplaySettings;
class QuoteSources;
class SpreadCollectionSource;
class RouterLinks;
class RouterOutbox;
class StationMode;
class UserSession;
struct DocumentConnection;
struct DocumentSettings;
struct StartupTables;
struct TraderRights;

struct FrameDocumentRoles {
  QuoteSources &quotes;
  RouterLinks &router;
  // The order router link's one door: every message the frame's windows
  // send leaves through it.
  RouterOutbox &outbox;
  StationMode &mode;
  CurrentSecurityChoice &currentSecurity;
  CreditSessionLink &credit;
  OrderAppliers &appliers;
  FoundationHost &foundation;
  OrderCommands &commands;
  const OrderClassification &classification;
  // What the router lets the trader do (the accounts the trader may trade).
  const TraderRights &rights;
  // The main order collection (the blotter's orders).
  DotOrderCollection &mainOrders;
  const UserSession &session;
  // Written back where a pop-up is switched off for the session.
  DocumentSettings &settings;
  const DocumentConnection &connection;
  const QuoteDisplaySettings &quoteDisplay;
  // The hot keys are edited in place.
  StartupTables &tables;
  PingRouteBook &pingRoutes;
  const PendingCrossBook &pendingCrosses;
  // The areas the document may be built without; null: not there.
  BlotterLogicSource *blotterLogic = nullptr;
  BasketEngineSource *baskets = nullptr;
  BasketSendSource *basketSends = nullptr;
  ListBooks *lists = nullptr;
  SpreadCollectionSource *spreads = nullptr;
  CrossView *crosses = nullptr;
  DeskBookWindowSlots *deskBook = nullptr;
  // The pairs engine (templates and the day's pairs).
  PairEngineSource *pairs = nullptr;
  // The pair, spread or cross the blotter's selection made current.
  BlotterCurrentGroups *currentGroups = nullptr;
  // The allocation store (account groups) for the allocation dialogs.
  AllocationStoreSource *allocations = nullptr;
  // What a strategy may track: the current list, the strategy manager and
  // the driver orders.
  ListCommands *listCommands = nullptr;
  StrategyManagerSource *strategies = nullptr;
  DriverOrderMap *drivers = nullptr;
};

// The roles of the document, found by type; a core role the document does
// not offer is a fault of its composition (std::logic_error).
FrameDocumentRoles FindFrameDocumentRoles(CBarDoc &doc);

// What a strategy may track (the lists, baskets and driver orders under the
// trader's branches), from the same roles.
StrategyTrackables::Roles StrategyTrackableRoles(const FrameDocumentRoles &roles);

} // namespace qel
