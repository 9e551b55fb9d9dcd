/*
 * Checks how the document link behaves before, during and after a main window's life, and that the
 * station reads follow the identity's current values. The link is process-wide, so the fixture
 * clears it after each test.
 */
#include "app/foundation/DocAccess.h"

#include <gtest/gtest.h>

#include "app/foundation/testing/FakeFoundationHost.h"

namespace qel {

namespace {

class DocAccessTest : public ::testing::Test {
protected:
  // The source captured a local of the test and the cache points at m_doc; neither may stay behind
  // for a later test.
  void TearDown() override { SetActiveDocumentSource(nullptr); }
  FakeFoundationHost m_doc;
};

TEST_F(DocAccessTest, NoDocumentBeforeTheMainWindowThenCachedOnceItExists) {
  EXPECT_EQ(GetDocHost(), nullptr); // no application object yet
  FoundationHost *active = nullptr; // main window without a handle
  SetActiveDocumentSource([&] { return active; });
  EXPECT_EQ(GetDocHost(), nullptr);

  active = &m_doc;
  m_doc.stationId = "ST42";
  EXPECT_EQ(GetDocHost(), &m_doc);
  EXPECT_EQ(GetDocHost()->GetStationId(), "ST42");

  // The cache keeps the document even when the main window is gone.
  active = nullptr;
  EXPECT_EQ(GetDocHost(), &m_doc);
  EXPECT_EQ(GetActiveDocHost(), nullptr);
}

// Needs no fixture, since these reads take the station as an argument and leave the document link
// alone.
TEST(StationReadsTest, StateReadsAskTheStationEachTime) {
  FakeLogonIdentity m_doc;
  EXPECT_FALSE(IsHouseDeskBranch(m_doc));
  EXPECT_FALSE(IsViewingAllQueues(m_doc));

  struct Case {
    const char *branch;
    bool house;
  } cases[] = {{"BQZ", true}, {"QWD", true}, {"bqz", false}, {"BQZ ", false}, {"", false}};
  // Lower case and a trailing space must both fail, as the match is exact.
  for (const auto &c : cases) {
    m_doc.branch = c.branch;
    EXPECT_EQ(IsHouseDeskBranch(m_doc), c.house) << c.branch;
  }
  m_doc.queToView = "ALL";
  EXPECT_TRUE(IsViewingAllQueues(m_doc));
  m_doc.queToView = "all";
  EXPECT_FALSE(IsViewingAllQueues(m_doc));
}

} // namespace

} // namespace qel
