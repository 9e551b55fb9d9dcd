#pragma once
// Small router elements that change the station's own state: the trader's
// rights ("<TRPW"), the credit-limit session's switches
// ("<CreditLimitControlOverride"), the listing exchanges of stocks
// ("<StockExchs") and the station-identity message ("<Debug").
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "app/foundation/StationIdentity.h"
#include "app/foundation/TraderRights.h"

namespace qel {

class CreditLimitSession;
class Securities;

// A "<TRPW" element: its trader is enciphered with the trader-change key.
// decipher: false when the text cannot be deciphered. True when the rights
// changed hands (the message named this trader and branch).
bool ApplyTraderChange(std::string_view text, const StationIdentity &station,
                       const std::function<bool(const std::string &cipher, std::string &plain)> &decipher,
                       TraderRights &rights);

// A "<CreditLimitControlOverride" element on the session (null: nothing but
// the parse). False when it is not such an element.
bool ApplyCreditLimitControlOverride(std::string_view text, CreditLimitSession *session);

// A "<StockExchs" element: each listed stock is made, subscribed and given
// its listing exchange letter. The number of stocks set.
int ApplyStockExchanges(std::string_view text, Securities *securities);

// A "<Debug" element: true when it names this station (each of "StationID",
// "Br" and "Tr" that is present must match); upload: the trace-log upload
// switch, changed by "SendBugFileHome".
bool ApplyStationIdMessage(std::string_view text, const StationIdentity &station, bool &upload);

} // namespace qel
