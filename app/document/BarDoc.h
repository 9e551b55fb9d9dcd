#pragma once
// The document: the hub of a session that owns the router sessions, the quote
// processors, the managers and the settings read at start. It grows with the
// station; for now it holds the state that the foundation services read.
// Members keep the document's own names so later code can fill them in.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/CurrencyPairs.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/marketdata/Securities.h"
#include "app/orders/PingRoute.h"
#include "app/tools/PendingCross.h"

class QelIniUpdater;
// --- orders: order object and collections ---
class DotOrder;
class OrderDocumentHooks;
// --- end orders: order object and collections ---
// --- orders: order-data record ---
class OrderData;
namespace dov {
struct ZovevOrder;
struct ZovevAdmin;
struct ZovevReport;
}  // namespace dov
// --- end orders: order-data record ---

class CBarDoc {
 public:
  CBarDoc();
  virtual ~CBarDoc();
  CBarDoc(const CBarDoc&) = delete;
  CBarDoc& operator=(const CBarDoc&) = delete;

  // Identity of the station and the user.
  std::string m_stationId;      // station id text
  std::string m_branch;         // the user's branch code
  std::string m_traderName;     // the trader's logon name
  std::string m_queToView;      // "Rir"/"QueToView"
  std::string m_sharedText;     // display currency chosen by the user; empty until chosen

  // Clock skew against the router, in 100-ns units: the measured one (-1
  // until measured from the router's order messages) and the configured one
  // ("Rir"/"TimeSkew", -1 when not set).
  int64_t m_measuredSkew = -1;
  int64_t m_configuredSkew = -1;

  // The skew in force: the measured one when known, else the configured one,
  // else none.
  int64_t GetClockSkew() const;

  // --- foundation: server-pushed settings updates ---
  // Created by Init after logon; freed with the document.
  std::unique_ptr<QelIniUpdater> m_pQelIniUpdater;
  // The settings-update branch of the router message dispatch: a message whose
  // first seven characters are "<QelIni" in any letter case goes to the
  // updater and true is returned; any other message is left to the caller.
  bool DispatchQelIniMessage(const std::string& message);
  // --- end foundation: server-pushed settings updates ---

  // --- foundation: order tables, ping routes, crosses and currencies ---
  QuoteDisplaySettings m_quoteDisplay;
  // The securities collection; none until the quote layer provides one.
  std::unique_ptr<Securities> m_securities;
  // Ping-route order ids in use today; the ping manager adds the ids it sees.
  std::set<std::string> m_pingRouteOrderIds;
  std::map<std::string, PingRoute> m_pingRoutes;  // by upper-case name
  std::map<std::string, std::string> m_routes;    // route name -> destination text
  // Ping-route orders in progress, by ping-route order id.
  std::map<std::string, std::unique_ptr<PingRouteOrder>> m_pingRouteOrders;
  // Crosses handed over by the windows, by cross key.
  std::map<std::string, std::unique_ptr<PendingCross>> m_pendingCrosses;
  // Currencies quoted with the dollar second (EUR/USD rather than USD/EUR).
  std::set<std::string> m_usdBaseCurrencies = BuildUsdBaseCurrencySet();
  // True when the currency, or the currency of a "USD/XXX" pair or of a
  // longer text's first three letters, is quoted with the dollar second.
  bool IsKnownFxPair(const std::string& text) const;
  // --- end foundation: order tables, ping routes, crosses and currencies ---

  // --- orders: order-data record ---
  // Completes a missing option expiry day in the order's record and in the
  // given message records (each may be none), through the securities.
  void FillOptionExpiryDay(OrderData* order, dov::ZovevOrder* record, dov::ZovevAdmin* admin,
                           dov::ZovevReport* report);
  // --- end orders: order-data record ---

  // --- orders: order object and collections ---
  // Installed by the areas that follow orders (positions, conditional orders,
  // account rules); none answers as described in OrderDocumentHooks.h.
  std::unique_ptr<OrderDocumentHooks> m_orderHooks;
  void OnOrderQuantityChange(DotOrder* order, int32_t change);
  void OnOrderCancelledChange(DotOrder* order, int32_t change);
  bool IsExecutionOnlyAccount(const std::string& branch) const;
  void MoveOrderExposure(DotOrder* order, const std::string& account, bool replacing);
  bool IsKnownAccount(const std::string& account) const;
  // --- end orders: order object and collections ---
};
