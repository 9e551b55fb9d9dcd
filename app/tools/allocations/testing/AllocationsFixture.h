#pragma once
// Tests: the allocation store over a real order collection and real customer
// positions, with the station faked. Orders go in through Order(); records
// and elements are built as the senders write them.
#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/tools/allocations/Allocations.h"
#include "app/tools/allocations/testing/FakeAllocationHost.h"
#include "libdov/session/RouterClient.h"

namespace qel {

class AllocationsFixture {
public:
  AllocationsFixture() {
    host.orders = &orders;
    host.positions = &positions.positions;
    positions.host.allocationsShown = true;
  }
  AllocationsFixture(const AllocationsFixture &) = delete;
  AllocationsFixture &operator=(const AllocationsFixture &) = delete;

  // The store as the document makes it at start-up, over the settings set
  // so far.
  CAllocations &Store() {
    if (!m_store) {
      m_store = std::make_unique<CAllocations>(AllocationHostRoles::Of(host));
      m_store->SetPLRefresh(&host);
    }
    return *m_store;
  }

  DotOrder &Order(const std::string &branch, int32_t sequence, const std::string &symbol, int32_t executed,
                  const std::string &account = "HOUSE", const std::string &side = "BUY", int32_t yymmdd = 261216) {
    auto d = std::make_unique<OrderData>();
    d->branch = branch;
    d->sequence = sequence;
    d->orderYear = static_cast<int16_t>(yymmdd / 10000);
    d->orderMonth = static_cast<int16_t>(yymmdd / 100 % 100);
    d->orderDay = static_cast<int16_t>(yymmdd % 100);
    d->sideWord = side;
    d->quantity = executed > 0 ? executed : 100;
    d->executed = executed;
    d->averagePrice = 10;
    d->symbol = symbol;
    d->priceText = "10";
    d->timeInForce = "DAY";
    d->account = account;
    return *orders.AddOrder(std::move(d));
  }

  // A text record: ticket stamp, record line, id, the sender's line, then
  // the lines.
  static std::string Record(const std::string &name, const std::string &id, const std::string &head,
                            const std::vector<std::string> &lines) {
    std::string text = "DOV BR1 xxxx R 121626 1015\n" + name + " 20261216\n" + id + "\n" + head + "\n";
    for (const std::string &line : lines)
      text += line + "\n";
    return text;
  }

  void Deliver(const std::string &text) { Store().AllocationMessage(text, header); }

  FakeOrderDocument document;
  DotOrderCollectionImpl orders{document};
  PositionsFixture positions;
  FakeAllocationHost host;
  dov::RouterMessageHeader header;

private:
  std::unique_ptr<CAllocations> m_store;
};

} // namespace qel
