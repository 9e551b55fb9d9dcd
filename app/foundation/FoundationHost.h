#pragma once
// What the foundation services ask of the document: the logged-on user's
// identity, the clock skew against the router, the currency rules, the ping
// routes and crosses in progress, the live currency quotes and the dialogs
// the services show. The document implements it; foundation code reaches it
// through the document accessor (DocAccess.h), never the document itself.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class CurrencyQuotes;
class DialogServices;

class FoundationHost {
public:
  virtual ~FoundationHost() = default;

  virtual std::string GetStationId() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetTraderName() const = 0;
  // "Rir"/"QueToView".
  virtual std::string GetQueToView() const = 0;
  // The display currency the user chose; empty until chosen.
  virtual std::string GetSharedText() const = 0;
  // The skew in force, in 100-ns units; 0 when none is known.
  virtual int64_t GetClockSkew() const = 0;
  // True when the currency is quoted with the dollar second (EUR/USD).
  virtual bool IsKnownFxPair(const std::string &text) const = 0;

  // Ping-route order ids handed out today.
  virtual bool IsPingRouteOrderIdInUse(const std::string &id) const = 0;
  virtual void AddPingRouteOrderId(const std::string &id) = 0;
  // The destinations of a ping route by its upper-case name; null when the
  // route is unknown.
  virtual const std::vector<std::string> *FindPingRouteDestinations(const std::string &name) const = 0;
  // A route of the station's route table.
  virtual bool IsKnownRoute(const std::string &route) const = 0;
  // A ping-route order in progress under the id.
  virtual bool IsPingOrderTracked(const std::string &groupId) const = 0;
  // A cross handed over by a window and not yet done, under its cross key.
  virtual bool IsCrossTracked(const std::string &crossKey) const = 0;

  // The live currency quotes; null until the quote layer provides them.
  virtual CurrencyQuotes *GetCurrencyQuotes() = 0;
  // The dialogs the foundation shows; null until the window layer provides
  // them (every dialog then counts as cancelled).
  virtual DialogServices *GetDialogs() = 0;
};

} // namespace qel
