#pragma once
// The send path's settings: its own rows of a settings table (SettingsTable.h),
// read once into the settings values its modules receive when they are made.
// The keys the document's table already reads (the stock restriction, the
// price filter, the booth message) are not read again: the document hands
// their values in. Nor are the keys initialisation settles (the firm on the
// header, the branch, the default customers): those may be asked of the user
// or written then, so the document hands them on when Init has them.
#include <string>

#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"

namespace qel {

// What the commands, order messages and baskets modules receive; read when
// the document builds them, in this order (the order messages receive their
// defaults: the firm and branch come with Init). "Rir" "ConfirmOrderTransmit" is
// read once for the commands and the baskets.
struct SendPathStartSettings {
  LimitSettings limits;
  OrderCommandSettings commands;
  OrderMessageSettings messages;
  BasketSendSettings baskets;
};
SendPathStartSettings ReadSendPathStartSettings();

// The transmission's settings: the fields the document has read come in
// fromDocument (restrictStockTrading, the price filter's six, messageToBooth)
// and are kept; the rest are read here.
TransmissionSettings ReadTransmissionSettings(TransmissionSettings fromDocument);

// The send path's prohibited symbols of a stored "ProhibitedSymbols" text:
// each "|" piece that passes a typed symbol's test, wild cards allowed.
std::vector<std::string> ProhibitedSymbolList(const std::string &text);

// What initialisation settles that the send path uses. Until Init hands
// them on, the send path has the defaults below (no branch, no default
// customer).
struct SendPathInitValues {
  std::string firmOnHeader = "KTW"; // "Input" "FirmOnHeader"
  std::string branchCode;           // "Rir" "Branch", as Init trimmed or asked it
  std::string defaultCustomer;      // "Input" "DefaultCustomer"
  std::string defaultOptionCustomer;
  std::string defaultFxCustomer;
};
// The transmission's settings with Init's default customers in place of
// what it had; the rest is kept.
TransmissionSettings WithInitValues(TransmissionSettings settings, const SendPathInitValues &init);
OrderMessageSettings MessageSettingsFrom(const SendPathInitValues &init);

// The trader's "do not ask again" on the foreign-stock question, kept for the
// next start.
void SaveForeignStockInUsdQuery(bool ask);

} // namespace qel
