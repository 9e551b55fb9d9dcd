#include "app/foundation/DocAccess.h"

#include <gtest/gtest.h>

#include "app/foundation/testing/FakeFoundationHost.h"

namespace qel {

namespace {

class DocAccessTest : public ::testing::Test {
protected:
  void TearDown() override { SetActiveDocumentSource(nullptr); }
  FakeFoundationHost doc_;
};

TEST_F(DocAccessTest, NoDocumentBeforeTheMainWindowThenCachedOnceItExists) {
  EXPECT_EQ(GetDocHost(), nullptr); // no application object yet
  FoundationHost *active = nullptr; // main window without a handle
  SetActiveDocumentSource([&] { return active; });
  EXPECT_EQ(GetDocHost(), nullptr);
  EXPECT_EQ(GetDocStationId(), "");

  active = &doc_;
  doc_.stationId = "ST42";
  EXPECT_EQ(GetDocHost(), &doc_);
  EXPECT_EQ(GetDocStationId(), "ST42");

  // The cache keeps the document even when the main window is gone.
  active = nullptr;
  EXPECT_EQ(GetDocHost(), &doc_);
  EXPECT_EQ(GetActiveDocHost(), nullptr);
}

TEST_F(DocAccessTest, StateReadsAskTheActiveDocumentEachTime) {
  EXPECT_EQ(GetDocSharedText(), "");
  EXPECT_FALSE(IsHouseDeskBranch());
  EXPECT_FALSE(IsViewingAllQueues());

  SetActiveDocumentSource([&] { return &doc_; });
  struct Case {
    const char *branch;
    bool house;
  } cases[] = {{"BQZ", true}, {"QWD", true}, {"bqz", false}, {"BQZ ", false}, {"", false}};
  for (const auto &c : cases) {
    doc_.branch = c.branch;
    EXPECT_EQ(IsHouseDeskBranch(), c.house) << c.branch;
  }
  doc_.queToView = "ALL";
  EXPECT_TRUE(IsViewingAllQueues());
  doc_.queToView = "all";
  EXPECT_FALSE(IsViewingAllQueues());
  doc_.sharedText = "EUR";
  EXPECT_EQ(GetDocSharedText(), "EUR");
}

} // namespace

} // namespace qel
