#pragma once
// The texts of the router records, written for the outbox alone (a sender
// hands the outbox the record, never its text).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterRecords.h"

namespace qel {

// The "<StockLocate ... />" text; none when a value holds a character that
// would break the element ('"', '<', '>', '&' or a control character) or is
// longer than the desk reads.
std::optional<std::string> FormatStockLocateMessage(const RouterLocate &fields);
// The customer change's element or record text.
std::string FormatCustomerChange(const RouterCustomerChange &change);
// The "<QelNotice ... />" element of a station notice.
std::string FormatStationNotice(const RouterStationNotice &notice);
// False for an echo value holding '"', '<', '>', '&' or a byte outside
// 1..126: written unescaped it would change the element, and the reader
// takes nothing else.
bool IsEchoTextWritable(std::string_view text);
// "<Conditional" and ' name="value"' per attribute, then " />". None when a
// name or value is not writable or a name is empty.
std::optional<std::string> FormatConditionalEcho(const RouterConditionalEcho &echo);
// The server change report's text.
std::string FormatServerChange(const RouterServerChange &change);
// The allocation delete's record or element text.
std::string FormatAllocationDelete(const RouterAllocationDelete &remove);
inline constexpr const char *kSecurityInfoDestination = "FIX-ME";
// The request for a CUSIP/ISIN as it leaves. The empty text is asked for as
// it stands; a text with anything but letters, digits, '*', '@' and '#' is
// not asked for at all.
std::optional<RouterWireMessage> SecurityInfoRequest(std::string_view cusip);
// The identity text; empty when the writer could not make one.
std::string FormatIdentity(const RouterIdentity &identity);

// ---- The blotter's, the document's and the tools' own sends.

// The spread's and the cross's cancel elements; none when a field is not
// router-safe.
std::optional<std::string> FormatSpreadCancel(const RouterSpreadCancel &cancel);
std::optional<std::string> FormatCrossCancel(const RouterCrossCancel &cancel);
// A value a point-and-click cross carries as it is: no '"', '<', '>' or '&'
// and every byte in 1..126.
bool IsStockCrossValue(std::string_view value);
// The cross's element; none when a value is refused.
std::optional<std::string> FormatStockCross(const RouterStockCross &cross);
// The first field of a new cross (named as its element names it, "Prc",
// "BrnBuy"...) that is not router-safe; empty when every field is.
std::string RefusedNewCrossField(const NewCrossFields &fields);
std::optional<std::string> FormatNewCross(const NewCrossFields &fields);
// The list request's dialect element; none when it cannot be written.
std::optional<std::string> FormatListRequest(const RouterListRequest &request);
// The name of the first field of a customer share that is not router-safe
// without blanks ("account", "quantity", "commission", "rep", "basis",
// "extra"); empty when all are.
std::string RefusedAllocationShareField(const RouterAllocationShareLine &share);
// The allocation's text messages in sending order: the order records, then
// the share records. None when a share has a refused field.
std::optional<std::vector<std::string>> FormatAllocationRecords(const RouterAllocationRecords &records);

} // namespace qel
