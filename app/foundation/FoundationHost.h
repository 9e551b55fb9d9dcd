#pragma once
// What the foundation services ask of the document, one role each: the
// logged-on user's identity, the clock skew against the router, the currency
// rules with the live currency quotes, the ping routes and crosses in
// progress, and the dialogs the services show. The document implements them
// all as its FoundationHost and hands each service the role it needs; a test
// fakes only the role under test.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class CurrencyQuotes;
class DialogServices;

// Who is logged on at this station.
class LogonIdentity {
public:
  virtual ~LogonIdentity() = default;
  virtual std::string GetStationId() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetTraderName() const = 0;
  // "Rir"/"QueToView".
  virtual std::string GetQueToView() const = 0;
  // The display currency the user chose; empty until chosen.
  virtual std::string GetSharedText() const = 0;
};

// The router's clock against ours.
class RouterClockSkew {
public:
  virtual ~RouterClockSkew() = default;
  // The skew in force, in 100-ns units; 0 when none is known.
  virtual int64_t GetClockSkew() const = 0;
};

// The currency rules and the live currency quotes.
class CurrencyHost {
public:
  virtual ~CurrencyHost() = default;
  // True when the currency is quoted with the dollar second (EUR/USD).
  virtual bool IsKnownFxPair(const std::string &text) const = 0;
  // The live currency quotes; null until the quote layer provides them.
  virtual CurrencyQuotes *GetCurrencyQuotes() = 0;
};

// The ping routes, their order ids and the crosses in progress.
class PingRouteHost {
public:
  virtual ~PingRouteHost() = default;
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
};

// The dialogs the foundation shows.
class DialogHost {
public:
  virtual ~DialogHost() = default;
  // Null until the window layer provides them (every dialog then counts as
  // cancelled).
  virtual DialogServices *GetDialogs() = 0;
};

// Every role: what the document is to the foundation.
// The roles are virtual bases, so one object can implement them alone or
// together.
class FoundationHost : public virtual LogonIdentity,
                       public virtual RouterClockSkew,
                       public virtual CurrencyHost,
                       public virtual PingRouteHost,
                       public virtual DialogHost {};

} // namespace qel
