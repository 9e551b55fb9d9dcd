#pragma once
// A trading day replayed into a headless document: the day's router
// messages (a day file, or the records of the session's message store) go
// through the document's intake and appliers as if the router sent them,
// with no session; the orders' states can then be printed or compared.
#include <string>
#include <vector>

namespace qel {

class CBarDoc;
class DotOrderCollection;

struct DayReplayIdentity {
  std::string branch;
  std::string trader;
  std::string station;
};

// One message per line; "\n" and "\\" stand for a line feed and a
// backslash; empty lines and lines starting "#" are skipped. False when the
// file cannot be read.
bool ReadDayFile(const std::string &path, std::vector<std::string> &messages);
// The records of a message store file (a 4-byte length, then the text).
// False when the file cannot be read or a record runs past its end.
bool ReadMessageStoreFile(const std::string &path, std::vector<std::string> &messages);

// Makes the document ready to replay: identity, router settings from the
// working folder's settings file, the appliers as the intake's entry points.
void PrepareReplayDocument(CBarDoc &doc, const DayReplayIdentity &identity);
// One router message: its header line, then the body.
void FeedRouterMessage(CBarDoc &doc, const std::string &message);

// One line per order, in the collection's order: key, side, quantity,
// symbol, price, executed, average price, cancelled, leaves and marks.
std::string DescribeOrders(DotOrderCollection &orders);

} // namespace qel
