#pragma once
// What the document answers its modules itself, in roles: the router's
// timers and state, the send path, the appliers' customer records and
// watches, and the station's own facts (identity, ports, settings, start-up
// tables, lists). The document offers each role through the module context
// before any module of its areas connects; a module finds the role it needs
// there and never holds the document. As the router, the appliers and the
// send path become modules, they offer these roles in its place.
#include <cstdint>
#include <string>

namespace qel {

class CurrencyRatios;
class CustomerPositionCollection;
class MainFramePost;
class NewOrderRequest;
class OrderAppliers;
class OrderTransmission;
class PingRouteBook;
class QuoteEntitlements;
class Securities;
class TransmissionHost;
class UserNotifier;
class WindowOpener;
struct CustomerRecord;
struct DocumentPorts;
struct DocumentSettings;
struct StartupTables;
struct StationIdentity;

// The order router session as the modules use it.
class RouterRole {
public:
  virtual ~RouterRole() = default;
  // A timer of the document's timer window (DocumentTimers ids).
  virtual void ArmTimer(uintptr_t id, uint32_t period) = 0;
  virtual void StopTimer(uintptr_t id) = 0;
  virtual bool IsStartupMode() = 0;
  // Whether the order router session is up.
  virtual bool IsOrderRouterConnected() = 0;
  // The password of the current logon (memory only).
  virtual std::string LogonPassword() = 0;
  // Whether the first order router message of the session arrived.
  virtual bool HasFirstRouterMessage() = 0;
  // The identity text goes to the router again with the next logon step
  // (new quote entitlements ride on it).
  virtual void ClearIdentitySent() = 0;
};

// The send path as the modules use it.
class SendRole {
public:
  virtual ~SendRole() = default;
  virtual OrderTransmission &Transmission() = 0;
  virtual TransmissionHost &Host() = 0;
  virtual CustomerPositionCollection &Positions() = 0;
  virtual bool SendNewOrder(NewOrderRequest &request, const std::string &route, bool creditCheck) = 0;
  // The station's notice of one text.
  virtual void SendNotice(const std::string &text, int errorLevel) = 0;
};

// The appliers' state the modules read and the customer records they keep.
class ApplierRole {
public:
  virtual ~ApplierRole() = default;
  virtual OrderAppliers &Appliers() = 0;
  virtual CustomerRecord *FindKtwCustomer(const std::string &account) = 0;
  virtual CustomerRecord *FindOrAddKtwCustomer(const std::string &account) = 0;
};

// The station's own facts: who it is, what it was handed and what it knows.
class StationFactsRole {
public:
  virtual ~StationFactsRole() = default;
  virtual StationIdentity Identity() const = 0;
  virtual std::string Branch() const = 0;
  // The firm's three-letter code ("Rir" "Firm"), settled at initialisation.
  virtual std::string Firm() const = 0;
  virtual const DocumentPorts &Ports() const = 0;
  // The frame's boxes and questions, the window port (windows opened by
  // kind) and the main frame's posts; each null until the program hands its
  // ports.
  virtual UserNotifier *Notifier() const = 0;
  virtual WindowOpener *Windows() const = 0;
  virtual MainFramePost *Frame() const = 0;
  // Written back where the customer lists name a default account.
  virtual DocumentSettings &Settings() = 0;
  virtual const StartupTables &Tables() const = 0;
  // Null while the document has no collection.
  virtual Securities *GetSecurities() = 0;
  virtual const QuoteEntitlements &Entitlements() const = 0;
  virtual bool IsKnownFxPair(const std::string &currency) const = 0;
  // False when the text cannot be deciphered with the trader-change key.
  virtual bool Decrypt(const std::string &cipher, std::string &plain) = 0;
};

// The station's lists that modules add to and the books they share.
class StationListsRole {
public:
  virtual ~StationListsRole() = default;
  virtual void AddCustomerChoice(const std::string &account, bool remove) = 0;
  virtual void AddCustomerToLists(const std::string &account, bool forced) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  virtual CurrencyRatios &Ratios() = 0;
  virtual PingRouteBook &PingRoutes() = 0;
};

// Both, as the document answers them; a module finds this one.
class StationRole : public StationFactsRole, public StationListsRole {};

} // namespace qel
