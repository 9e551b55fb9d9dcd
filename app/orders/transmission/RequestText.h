#pragma once
// Conversions of a new-order request that the senders need: the request as
// a text ORDER, the request filled from a parsed text ORDER, and the
// request's security key.
#include <cstdint>
#include <string>

namespace dov {
struct ZovevOrder;
}

namespace qel {

class FoundationHost;
class NewOrderRequest;

// The request's branch, deliver-to code and sequence number, which the
// request record keeps without setters of its own.
void SetRequestBranch(NewOrderRequest &request, const std::string &branch);
// The order a request replaces: its branch, sequence number and date
// (yymmdd), the key the order collection files it under.
void SetRequestOriginal(NewOrderRequest &request, const std::string &branch, int32_t sequence, int32_t date);
void SetRequestChildOrderName(NewOrderRequest &request, const std::string &name);
void SetRequestListId(NewOrderRequest &request, const std::string &listId);
std::string GetRequestBranch(const NewOrderRequest &request);
std::string GetRequestListId(const NewOrderRequest &request);

// The request as a text order record. A request without a station is
// written with the sender's, stationIfNone (NewOrderRequest::FormatCustomerExtra).
void RequestToZovevOrder(NewOrderRequest &request, dov::ZovevOrder &record, const std::string &stationIfNone);
// The request's order text (at most 511 characters).
std::string RequestToText(NewOrderRequest &request, const std::string &stationIfNone);
// Overwrites the whole request from a text order record. Customer-extra
// items the request has no field for are kept, verbatim, in its other
// items; a record without a station takes stationIfNone.
void RequestFromZovevOrder(NewOrderRequest &request, const dov::ZovevOrder &record, const std::string &traderId,
                           const std::string &stationIfNone);
// The stock symbol, the currency pair's key or the option key
// ("IBM_CALL_19JAN18_150"). The host answers which currencies are quoted
// with the dollar second; without one, "USD/" goes first.
std::string RequestSecurityKey(const NewOrderRequest &request, const FoundationHost *host);

} // namespace qel
