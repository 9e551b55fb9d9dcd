#include "app/ui/frame/RtdExit.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/automation/rtd/RtdModule.h"
#include "app/automation/rtd/RtdServer.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

namespace {

class CountingSink final : public RtdUpdateSink {
public:
  RtdCode UpdateNotify() override { return RtdCode::Ok; }
  void Disconnect() override { ++disconnects; }
  int disconnects = 0;
};

// The status bar counts the connected feeds and the close lets them go;
// before the document, and after its manager or the document is gone, the
// frame sees no manager and the close does nothing.
TEST(RtdExitTest, AnswersTheFrameFromTheDocumentsManager) {
  testkit::StationEnv env;
  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scopedPrompts{prompts};
  RtdExit none(nullptr);
  EXPECT_FALSE(none.Exists());
  EXPECT_EQ(none.ConnectionCount(), 0);
  none.Disconnect();

  CBarDoc doc;
  RtdExit exit(doc.Modules().Find<RtdConnections>());
  EXPECT_TRUE(exit.Exists()) << "made at the document's construction";
  EXPECT_EQ(exit.ConnectionCount(), 0);
  RtdModule &rtd = *doc.Modules().Find<RtdModule>();
  doc.Modules().RunStep(StartupStep::kRtdManagerInit);
  CountingSink sink;
  std::unique_ptr<RtdServer> feed = rtd.NewFeed();
  int32_t started = 0;
  ASSERT_TRUE(feed->ServerStart(&sink, started).ok());
  EXPECT_EQ(exit.ConnectionCount(), 1);
  exit.Disconnect();
  EXPECT_EQ(sink.disconnects, 1) << "the close tells the spreadsheet to go";

  doc.Modules().Close(ClosingPart::kRtdManager);
  EXPECT_FALSE(exit.Exists());
  EXPECT_EQ(exit.ConnectionCount(), 0);
  exit.Disconnect();
  feed.reset();
  exit.SetConnections(nullptr);
  EXPECT_FALSE(exit.Exists());
}

} // namespace

} // namespace qel
