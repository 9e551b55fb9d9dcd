#include "app/document/DocumentNetNotices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tests/testkit/Loopback.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// The quote managers' listeners reach the user through the document: a port
// another program holds gives the bind box through the notifier, and nothing
// but the log line when the station runs without one.
class DocumentNetNoticesTest : public ::testing::Test {
protected:
  DocumentNetNoticesTest() { plat::SetLoop(&m_loop); }
  ~DocumentNetNoticesTest() override { plat::ClearLoop(&m_loop); }

  // Each manager the document owns, made to listen on the taken port.
  std::vector<int> ListenOnTakenPort(CBarDoc &doc) {
    std::vector<int> results;
    dov::ps3Manager &stock = doc.Quotes().Stock()->Manager();
    stock.SetListenAddress(plat::kInaddrLoopback);
    results.push_back(stock.Listen(m_taken.port()));
    if (CTimeAndSalesProcessor *timeAndSales = doc.Quotes().TimeAndSales()) {
      dov::ps5Manager &manager = timeAndSales->Manager();
      manager.SetListenAddress(plat::kInaddrLoopback);
      results.push_back(manager.Listen(m_taken.port()));
    }
    return results;
  }

  testkit::TempDir m_dir{true};
  plat::ManualLoop m_loop;
  testkit::RawListener m_taken;
};

TEST_F(DocumentNetNoticesTest, BindFailureShowsTheBoxThroughTheNotifier) {
  FakeUserNotifier notifier;
  CBarDoc doc;
  doc.Side().SetPorts(DocumentPorts{.notifier = &notifier});
  const std::vector<int> results = ListenOnTakenPort(doc);
  ASSERT_EQ(results.size(), 2u);
  for (int rc : results)
    EXPECT_NE(0, rc);
  ASSERT_EQ(notifier.boxes.size(), results.size());
  for (const auto &box : notifier.boxes) {
    EXPECT_EQ(box.caption, "Bind error on listener.");
    EXPECT_EQ(box.text, "Please restart application.");
    EXPECT_EQ(box.kind, plat::kMbOk | plat::kMbIconWarning);
    EXPECT_FALSE(box.modeless);
  }
}

TEST_F(DocumentNetNoticesTest, HeadlessBindFailureIsOnlyLogged) {
  CBarDoc doc; // no ports at all
  for (int rc : ListenOnTakenPort(doc))
    EXPECT_NE(0, rc);
}

TEST(DocumentNetNoticesAlone, FollowsThePortsSetAfterIt) {
  DocumentPorts ports;
  DocumentNetNotices notices(ports);
  notices.ShowWarning("text", "caption"); // nobody to tell: nothing happens
  FakeUserNotifier notifier;
  ports.notifier = &notifier;
  notices.ShowWarning("text", "caption");
  ASSERT_EQ(notifier.boxes.size(), 1u);
  EXPECT_EQ(notifier.boxes[0].caption, "caption");
}

} // namespace
} // namespace qel
