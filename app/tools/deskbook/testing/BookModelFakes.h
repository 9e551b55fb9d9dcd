#pragma once
// Tests, benchmarks and fuzzing: the desk book's model over a desk-book
// collection of its own, with a station that sends nothing and a display
// that records what the book window would be told.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/tools/deskbook/BookOrdersDisplay.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/deskbook/QelBookController.h"
#include "libdov/session/RouterClient.h"

namespace qel {

// The station's own orders are those of the book here, so the principal
// order's link to the book order it names can be followed.
class FakeBookStation final : public BookStation {
public:
  explicit FakeBookStation(BookOrderViews &views) : m_views(views) {}
  std::string ClaimerKey() override { return "JOE_DSK"; }
  std::string NowText() override { return "20261217-09:30:00"; }
  BookOrderView *FindOrder(const std::string &name) override {
    DotOrder *order = m_views.FindBookOrder(name);
    return order ? &m_views.ViewOf(*order) : nullptr;
  }
  std::string StationBranch() override { return "DSK"; }
  std::string StationId() override { return "7"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  std::optional<long long> PositionQuantity(const std::string &, BookOrderView &) override { return std::nullopt; }
  int SendDeskCrossOrder(const RouterBookAnswer &) override { return 1; }
  int SendBookAnswer(const RouterBookAnswer &) override { return 1; }
  int SendBookConfirmation(const RouterBookAnswer &) override { return 1; }
  int SendBookClaim(const RouterBookClaim &) override { return 1; }
  void ShowBookMessage(const std::string &) override {}
  void LoadStreetOrder(BookOrderView &) override {}

private:
  BookOrderViews &m_views;
};

// The book window as the model sees it: a row for every order it was asked
// to show, the request list by request name.
class RecordingBookDisplay final : public BookOrdersDisplay {
public:
  int UpdateOrderRow(BookOrder &order) override {
    ++rowUpdates;
    rows.insert(&order);
    return 0;
  }
  bool HasOrderRow(const BookOrder &order) override { return rows.count(&order) != 0; }
  void RedrawOrders() override { ++redraws; }
  void ShowNormally() override { ++shown; }
  void RefreshLadder(const std::string &symbol) override { lastLadder = symbol; }
  void LadderAdded(BookSymbolLadder &) override { ++laddersAdded; }
  void AddRequestItem(BookOrder &order, const BookRequest &, BookOrder *, const BookRequest *,
                      const std::string &) override {
    requests[order.Name()] = &order;
  }
  void RemoveRequestItem(const std::string &name) override { requests.erase(name); }
  bool HasRequests() override { return !requests.empty(); }

  std::set<const BookOrder *> rows;
  std::map<std::string, const BookOrder *> requests;
  std::string lastLadder;
  long rowUpdates = 0, redraws = 0, shown = 0, laddersAdded = 0;
};

// The model with everything it needs; messages dated today (the
// collection's trade date), at 09:31:05, from queue "BRANCHQ".
class BookModelHarness : public BookOrderViews, public BookModelHost {
public:
  BookModelHarness() {
    const int32_t date = orders.GetTradeDate();
    header.type = 'X';
    header.queue_name = "BRANCHQ";
    header.year = date / 10000;
    header.month = date / 100 % 100;
    header.day = date % 100;
    header.hour = 9;
    header.minute = 31;
    header.second = 5;
    model.SetDisplay(&display);
  }

  BookOrderView &ViewOf(DotOrder &order) override {
    std::unique_ptr<DeskBookOrderView> &view = m_views[&order];
    if (!view)
      view = std::make_unique<DeskBookOrderView>(*this, order);
    return *view;
  }
  DotOrder *FindBookOrder(const std::string &name) override { return orders.FindOrder(name.c_str()); }
  BookOrder *FindBookRecord(DotOrder &order) override { return model.FindRecord(order); }
  int32_t StationDate() override { return orders.GetTradeDate(); }
  std::string StationBranch() override { return "DSK"; }
  std::optional<RouterMessageRef> TraceBookMessage(std::string_view text, const dov::RouterMessageHeader &) override {
    ++traced;
    return MakeRouterMessageRef(static_cast<int32_t>(traced), 'X', text);
  }

  NullOrderHost host;
  DotOrderCollectionImpl orders{host};
  FakeBookStation station{*this};
  QelBookController controller{station};
  RecordingBookDisplay display;
  BookOrdersModel model{orders, controller, *this};
  dov::RouterMessageHeader header;
  long traced = 0;

private:
  std::map<DotOrder *, std::unique_ptr<DeskBookOrderView>> m_views;
};

} // namespace qel
