#pragma once
// The document's roles the currency windows' stations read (the currency
// order windows' and the foreign-currency stock ticket's), found by the
// currency windows' area at connect, and what both do with the securities.
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

class ApplierRole;
class ConditionalOrderManager;
class CustomerChoices;
class CustomerTradingRights;
class FoundationHost;
class OrderAppliers;
class QuoteSources;
class SendRole;
class StationFactsRole;
class StationListsRole;

struct CurrencyWindowRoles {
  QuoteSources &quotes;
  // The route tables, the destinations and the start-up mode.
  OrderAppliers &appliers;
  // The customer records.
  ApplierRole &customers;
  // The branch, the firm, the settings written back and the known pairs.
  StationFactsRole &station;
  // The symbol history.
  StationListsRole &lists;
  CustomerTradingRights &rights;
  FoundationHost &foundation;
  // The default customers and the router's door.
  SendRole &send;
  // The accounts the boxes offer; null: none.
  CustomerChoices *choices = nullptr;
  // Holds the foreign-currency ticket's floating orders; null: none is held.
  ConditionalOrderManager *conditional = nullptr;
};

// The symbol's security of the kind, found or asked for under the requester,
// tells the window of its quotes (none: only asked for). False when there is
// no such security.
bool ListenToCurrencySecurity(QuoteSources &quotes, const std::string &symbol, const std::string &requester, int kind,
                              plat::WindowId window);

} // namespace qel
