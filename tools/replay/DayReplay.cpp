/*
 * Turns a recorded day into message strings, pushes them one by one through a document's data
 * intake and prints the orders that come out. Both readers append to the caller's vector in one
 * common form, header line, line feed, body, which the feeding step splits again. The document
 * must be prepared before the first message goes in, since that step sets its identity, router
 * settings and appliers. Nothing is kept here between calls.
 */
#include "tools/replay/DayReplay.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "libdov/session/RouterClient.h"

namespace qel {
namespace {

std::string Unescape(const std::string &line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      // Stepping over the escaped character keeps the second backslash of a pair from starting a
      // new escape: \\n gives a backslash and the letter n, while \n gives a line feed.
      const char next = line[++i];
      out += next == 'n' ? '\n' : next;
      continue;
    }
    out += line[i];
  }
  return out;
}

} // namespace

bool ReadDayFile(const std::string &path, std::vector<std::string> &messages) {
  std::ifstream in(path);
  if (!in)
    return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // Tested before unescaping, so a message that really starts with # can be written as \#.
    if (line.empty() || line[0] == '#')
      continue;
    messages.push_back(Unescape(line));
  }
  return true;
}

bool ReadMessageStoreFile(const std::string &path, std::vector<std::string> &messages) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  while (at + 4 <= data.size()) {
    uint32_t length = 0;
    std::memcpy(&length, data.data() + at, 4);
    at += 4;
    // Compares with the bytes left instead of adding to the offset, so a huge length cannot wrap.
    // Records read before a failure stay in the vector.
    if (length > data.size() - at)
      return false;
    if (length > 0)
      messages.emplace_back(data.substr(at, length));
    at += length;
  }
  // One to three stray bytes at the end also count as failure.
  return at == data.size();
}

void PrepareReplayDocument(CBarDoc &doc, const DayReplayIdentity &identity) {
  doc.Session().SetBranch(identity.branch);
  doc.Session().SetTraderName(identity.trader);
  doc.Session().SetStationId(identity.station);
  doc.Router().ApplySettings(doc.Side().MakeRouterSettings());
  doc.Side().InstallAppliers();
}

void FeedRouterMessage(CBarDoc &doc, const std::string &message) {
  const size_t end = message.find('\n');
  // Without a line feed the body is empty; otherwise it is a view into the message, valid only as
  // long as that string.
  const std::string_view body =
      end == std::string::npos ? std::string_view() : std::string_view(message).substr(end + 1);
  const dov::RouterMessageHeader header =
      dov::ParseRouterMessageHeader(message.c_str(), static_cast<int>(std::min<size_t>(message.size(), 319)));
  doc.OnData(body, header, header.queue_name + "-" + std::to_string(header.number));
}

std::string DescribeOrders(DotOrderCollection &orders) {
  std::string out;
  for (int32_t i = 0; i < orders.GetOrderCount(); ++i) {
    DotOrder *order = orders.GetOrderAt(i);
    char line[512];
    std::snprintf(line, sizeof line, "%s %s %d %s %s exec=%d avg=%.6f cxl=%d lvs=%ld%s%s\n",
                  order->GetOrderKey().c_str(), order->GetSide().c_str(), order->GetQuantity(),
                  order->GetSymbol().c_str(), order->GetPriceText().c_str(), order->GetExecutedQuantity(),
                  order->GetAveragePrice(), order->GetCancelledQuantity(), order->GetLeavesQuantity(),
                  order->IsFromReport() ? " acked" : "", order->GetFlagC() ? " rejected" : "");
    out += line;
  }
  return out;
}

} // namespace qel
