#include "app/foundation/DocAccess.h"

#include <gtest/gtest.h>

#include "app/document/BarDoc.h"

namespace {

class DocAccessTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetActiveDocumentSource(nullptr);
    ResetBarDocCache();
  }
  CBarDoc doc_;
};

TEST_F(DocAccessTest, NoDocumentBeforeTheMainWindowThenCachedOnceItExists) {
  EXPECT_EQ(GetBarDoc(), nullptr);  // no application object yet
  CBarDoc* active = nullptr;        // main window without a handle
  SetActiveDocumentSource([&] { return active; });
  EXPECT_EQ(GetBarDoc(), nullptr);
  EXPECT_EQ(GetDocStationId(), "");

  active = &doc_;
  doc_.m_stationId = "ST42";
  EXPECT_EQ(GetBarDoc(), &doc_);
  EXPECT_EQ(GetDocStationId(), "ST42");

  // The cache keeps the document even when the main window is gone.
  active = nullptr;
  EXPECT_EQ(GetBarDoc(), &doc_);
  EXPECT_EQ(GetActiveBarDoc(), nullptr);
}

TEST_F(DocAccessTest, StateReadsAskTheActiveDocumentEachTime) {
  EXPECT_EQ(GetDocSharedText(), "");
  EXPECT_FALSE(IsHouseDeskBranch());
  EXPECT_FALSE(IsViewingAllQueues());

  SetActiveDocumentSource([&] { return &doc_; });
  struct Case {
    const char* branch;
    bool house;
  } cases[] = {{"BQZ", true}, {"QWD", true}, {"bqz", false}, {"BQZ ", false}, {"", false}};
  for (const auto& c : cases) {
    doc_.m_branch = c.branch;
    EXPECT_EQ(IsHouseDeskBranch(), c.house) << c.branch;
  }
  doc_.m_queToView = "ALL";
  EXPECT_TRUE(IsViewingAllQueues());
  doc_.m_queToView = "all";
  EXPECT_FALSE(IsViewingAllQueues());
  doc_.m_sharedText = "EUR";
  EXPECT_EQ(GetDocSharedText(), "EUR");
}

}  // namespace
