/*
 * Runs the request list against a real book model, with fakes for the station and the street. A
 * message given to the model reaches the display, which turns the book's records into views
 * through the desk and adds a row to the list. The tests then accept or answer the row and read
 * what was sent, stored and cancelled. Handing the desk's own acknowledgement back to the model
 * closes the circle and takes the row away.
 */
#include "app/tools/deskbook/BookNotifyDesk.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/tools/deskbook/testing/BookModelFakes.h"
#include "app/tools/testing/FakeBookNotifyDesk.h"

namespace qel {
namespace {

using testing_deskbook::BookNotifyFakeDesk;
using testing_deskbook::BookNotifyField;

// The station side the list reaches through the desk: what it was asked.
struct BookNotifyRecordingStreet : BookNotifyStreet {
  // Keeps the key and not the order, so a test can compare which street orders were cancelled and
  // in what order.
  void CancelOrder(DotOrder &order) override { cancelled.push_back(order.GetOrderKey()); }
  bool AutoCancelRelatedOnCancel() override { return true; }
  bool AutoCancelRelatedOnChange() override { return true; }
  void StorePutOut(const std::string &name, const std::string &element) override { putOuts[name] = element; }
  int RejectRequest(BookOrderView &, const std::string &, const std::string &, const std::string &,
                    const std::string &) override {
    // Differs from 2, the value that makes the list's Reject stop.
    return 1;
  }
  std::vector<std::string> cancelled;
  std::map<std::string, std::string> putOuts;
};

// The book window's request list part, as the window fills it.
struct BookNotifyForwardingDisplay : BookOrdersDisplay {
  BookNotifyForwardingDisplay(BookNotifyList &l, BookNotifyDesk &d) : list(l), desk(d) {}
  int UpdateOrderRow(BookOrder &) override { return 0; }
  bool HasOrderRow(const BookOrder &) override { return false; }
  void RedrawOrders() override {}
  void ShowNormally() override {}
  void RefreshLadder(const std::string &) override {}
  void LadderAdded(BookSymbolLadder &) override {}
  void AddRequestItem(BookOrder &order, const BookRequest &request, BookOrder *original,
                      const BookRequest *originalRequest, const std::string &timeText) override {
    // Without an original request the replaced text goes in empty, and AddItem then does not treat
    // a change message as a pending change.
    list.AddItem(&desk.ViewOf(order), &request, original ? &desk.ViewOf(*original) : nullptr,
                 originalRequest ? originalRequest->text : std::string(), timeText);
  }
  void RemoveRequestItem(const std::string &name) override { list.RemoveItem(name); }
  bool HasRequests() override { return !list.Rows().empty(); }
  BookNotifyList &list;
  BookNotifyDesk &desk;
};

// The members are built in the order they are declared: the desk takes the street, the list takes
// the desk and the station, and the display takes the list and the desk. Moving one above what it
// refers to would hand out a reference to an object not yet built.
class BookNotifyDeskTest : public ::testing::Test, public BookModelHarness {
protected:
  // Adding 20000000 puts the century before a six-digit date, so 240102 would become 20240102. The
  // display is set in the body, when the members it leads to exist.
  BookNotifyDeskTest() : m_today(EncodeDateCode(20000000 + orders.GetTradeDate()) + "-") {
    model.SetDisplay(&m_display);
  }
  std::string Key(int seq) const { return m_today + "ABC-" + std::to_string(seq); }
  static std::string Fix(const std::string &key, const std::string &fields) {
    return "<DOVFIX 11=\"" + key + "\" " + fields + " />";
  }
  const BookNotifyRow *RowNamed(const std::string &name) const {
    for (const BookNotifyRow &row : m_list.Rows())
      if (row.cells[kBookNotifyRequestName] == name)
        return &row;
    return nullptr;
  }

  std::string m_today;
  BookNotifyRecordingStreet m_street;
  // The fixture passes itself as the source of views and orders, which it is through its harness
  // base.
  BookNotifyDesk m_desk{*this, model, m_street};
  BookNotifyFakeDesk m_station;
  BookNotifyList m_list{controller, m_desk, m_station};
  BookNotifyForwardingDisplay m_display{m_list, m_desk};
};

TEST_F(BookNotifyDeskTest, ARequestFromTheBookIsListedClaimedAndGoesWithTheEcho) {
  model.ParseDovFix(Fix(Key(1), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"10\" 115=\"ACC1\""), &header);
  const BookNotifyRow *row = RowNamed(Key(1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->cells[kBookNotifyStatus], "Pending New");
  EXPECT_EQ(row->cells[kBookNotifyInstr], "BUY");
  EXPECT_EQ(row->cells[kBookNotifyQuantity], "500");
  EXPECT_EQ(row->cells[kBookNotifySymbol], "IBM");
  EXPECT_EQ(row->cells[kBookNotifyAccount], "ACC1");
  EXPECT_EQ(row->cells[kBookNotifyRoute], "BRANCHQ");
  EXPECT_EQ(row->cells[kBookNotifyOrderName], Key(1));

  // Capacity 2 is kept because the order is a stock; the mark-up of -1 is never set, since that
  // takes capacity 3 and realtime.
  const BookNotifyAcceptance accepted = m_list.AcceptSelected({row->id}, 2, false, -1);
  EXPECT_EQ(accepted.accepted, 1);
  EXPECT_EQ(accepted.step, BookNotifyStreetStep::kLoadStock);
  BookOrder *book = model.FindOrder(Key(1));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Order().GetCapacity(), 2);
  // One acceptance sends three messages: the claim line to the request's sender, the answer to the
  // customer's branch, and the same answer to the book.
  ASSERT_EQ(m_station.sent.size(), 3u);
  EXPECT_EQ(m_station.sent[0].destination, "BRANCHQ;HOME");
  EXPECT_EQ(m_station.sent[0].type, 'L');
  EXPECT_EQ(m_station.sent[1].destination, "ABC;HOME");
  const std::string ack = m_station.sent[1].text;
  EXPECT_EQ(BookNotifyField(ack, 528), "P");
  EXPECT_EQ(BookNotifyField(ack, 39), "0");
  // The put-out is stored because the order was accepted with capacity 2.
  EXPECT_EQ(m_street.putOuts.count(Key(1)), 1u);

  // The book router hands the desk's ack back: the request is answered.
  model.OnBookData(WrapBookUpdate(ack), &header);
  EXPECT_EQ(RowNamed(Key(1)), nullptr);
  EXPECT_TRUE(book->accepted);
}

TEST_F(BookNotifyDeskTest, ACancelRequestIsAnsweredYouAreOutAndItsStreetOrdersGo) {
  model.ParseDovFix(Fix(Key(1), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"10\""), &header);
  m_list.AcceptSelected({m_list.Rows().front().id}, 1, false, -1);
  // The echo of the acknowledgement must empty the list first, so that the cancel below is the one
  // row left.
  model.OnBookData(WrapBookUpdate(m_station.sent[1].text), &header);
  ASSERT_TRUE(m_list.Rows().empty());

  model.ParseDovFix(Fix(Key(2), "35=\"F\" 41=\"" + Key(1) + "\" 54=\"1\" 55=\"IBM\" 38=\"500\""), &header);
  const BookNotifyRow *row = RowNamed(Key(2));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->cells[kBookNotifyStatus], "Pending Cancel");
  // The row is named after the cancel request but points at the order to be cancelled, taken from
  // field 41.
  EXPECT_EQ(row->cells[kBookNotifyOrderName], Key(1));

  // Accepting the cancel takes the street order forwarded from the book
  // order along.
  OrderData streetRecord;
  DotOrderImpl street(&streetRecord);
  street.SetBranch("DSK");
  street.SetSequence(9);
  street.SetQuantity(500);
  // This link is what OrderGroup walks; without it the acceptance would find no street order to
  // cancel.
  model.FindOrder(Key(1))->Order().AddReferringOrder(&street);
  m_station.sent.clear();
  // The capacity of 0 has no effect, because an acceptance sets a capacity for new orders alone.
  m_list.AcceptSelected({row->id}, 0, false, -1);
  ASSERT_EQ(m_station.sent.size(), 3u);
  EXPECT_EQ(BookNotifyField(m_station.sent[1].text, 58), "Cancel Pending");
  EXPECT_EQ(m_street.cancelled, (std::vector<std::string>{street.GetOrderKey()}));

  m_station.sent.clear();
  EXPECT_TRUE(m_list.YouAreOut({row->id}));
  // No claim line goes out here: the pending answer goes to the branch and the book, then the
  // final one to both, so index 2 is the first "Canceled".
  ASSERT_EQ(m_station.sent.size(), 4u);
  EXPECT_EQ(BookNotifyField(m_station.sent[2].text, 58), "Canceled");
  EXPECT_EQ(m_station.sent[3].destination, "BRANCHQ;HOME");
}

} // namespace
} // namespace qel
