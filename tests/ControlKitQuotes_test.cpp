// A stock quote panel over the station's stock feed against the local quote
// server on loopback: the panel subscribes through the real securities
// collection, the server's updates reach its fields (colours follow the
// last price against the close, the tick picture follows the tick), and when
// the feed is lost the panel stays up, shows nothing but what the feed gave
// and, for a symbol the lost feed cannot quote, its empty fields.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/ui/controls/ControlKitView.h"
#include "app/ui/controls/QuoteInfo.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/Pictures.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace {

using qel::QuoteService;

constexpr int kPanel = 1826;
constexpr plat::ColorRef kBlue = plat::Rgb(0, 0, 255);
constexpr plat::ColorRef kRed = plat::Rgb(255, 0, 0);
enum { kTick = 0, kLast = 1, kBid = 2, kAsk = 3, kChange = 6, kBidSize = 7, kVolume = 13 };

const plat::DialogTemplate &PanelTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9133;
    t.cx = 400;
    t.cy = 60;
    t.controls = {plat::Ctl(kPanel, plat::ControlKind::kStatic, "", 0, 0, 400, 60)};
    return t;
  }();
  return tmpl;
}

// The document as the panel sees it: its securities collection.
class StationView : public qel::ControlKitView {
public:
  explicit StationView(qel::Securities &securities) : m_securities(securities) {}
  qel::Securities *GetSecurities() override { return &m_securities; }
  std::vector<std::string> SymbolHistory() const override { return {}; }
  std::vector<std::string> CustomerChoices() const override { return {}; }
  std::string GetDocSharedText() const override { return "USD"; }
  bool QuantityCalc() const override { return true; }
  int StockListMax() const override { return 10; }
  std::string EasyToBorrowText(const std::string &) const override { return {}; }

private:
  qel::Securities &m_securities;
};

class ControlKitQuotes : public ::testing::Test {
protected:
  ControlKitQuotes() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_fakes.services.SetLoop(&m_loop);
    m_host.entitlements.Set(QuoteService::StockLevel1);
    m_securities.SetEntitlements(&m_host.entitlements);
  }
  ~ControlKitQuotes() override {
    m_panel.reset();
    m_processor.reset();
    m_server.reset();
    plat::ClearLoop(&m_loop);
  }

  void Connect() {
    m_server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = m_env.File("users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    ASSERT_EQ(1, m_server->LoadUsersFile(users, error)) << error;
    ASSERT_EQ(0, m_server->Start(0));
    m_host.port = m_server->GetPort();
    m_host.machines = {"127.0.0.1"};
    m_processor = std::make_unique<qel::CStockQuoteProcessor>(m_host);
    m_processor->SetSecuritiesSink(&m_securities);
    m_processor->ConnectToPriceServer({});
    ASSERT_TRUE(RunUntil([&] { return m_processor->IsConnected(); }));
    m_panel = std::make_unique<qel::CQuoteInfo>(&m_view);
    m_panel->Attach(m_surface, kPanel, &m_fakes.services);
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 10000) {
    return m_loop.RunUntil(done, virtualMs, 5);
  }
  bool Subscribed(const std::string &entry) {
    for (const std::string &s : m_server->SessionSubscriptions())
      if (s.find(entry) != std::string::npos)
        return true;
    return false;
  }
  const plat::DrawItem &Value(int field) const {
    static const plat::DrawItem none;
    const plat::DrawItem *item = m_surface.control(kPanel).draw_list.Find(2 * field + 1);
    return item ? *item : none;
  }
  // Publishes and waits until the panel shows the text in the field.
  bool PublishUntil(const std::string &update, int field, const std::string &text) {
    return m_server->Publish(update) && RunUntil([&] { return Value(field).text == text; });
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  plat::FakeWindowServices m_fakes;
  qel::FakeStockQuoteHost m_host;
  qel::Securities m_securities;
  StationView m_view{m_securities};
  plat::FakeSurface m_surface{PanelTemplate()};
  std::unique_ptr<qel::tools::QuoteServer> m_server;
  std::unique_ptr<qel::CStockQuoteProcessor> m_processor;
  std::unique_ptr<qel::CQuoteInfo> m_panel;
};

TEST_F(ControlKitQuotes, QuotesArriveWithColoursAndTicksAndAFeedLossLeavesEmptyFields) {
  Connect();
  m_panel->SetSymbol("IBM");
  ASSERT_TRUE(RunUntil([&] { return Subscribed(": IBM,"); }));

  // An up trade above the close.
  ASSERT_TRUE(
      PublishUntil("IBM={vZp=10|vBp=10.2|vAp=10.3|vLp=10.25|vBz=1234567|vAz=4|vTk=0|vCv=5000|}", kLast, "10.25"));
  EXPECT_EQ(Value(kLast).text_color, kBlue);
  EXPECT_EQ(Value(kChange).text, "+0.25");
  EXPECT_EQ(Value(kBid).text, "10.20");
  EXPECT_EQ(Value(kBidSize).text, "1,234,567");
  EXPECT_EQ(Value(kVolume).text, "5,000");
  EXPECT_EQ(Value(kTick).picture, (plat::DrawPicture{plat::kPicTickStrip, 2}));

  // A down trade below the close: only what moved is handed on.
  ASSERT_TRUE(PublishUntil("IBM={vLp=9.95|vTk=1|}", kLast, "9.95"));
  EXPECT_EQ(Value(kLast).text_color, kRed);
  EXPECT_EQ(Value(kChange).text, "-0.05");
  EXPECT_EQ(Value(kChange).text_color, kRed);
  EXPECT_EQ(Value(kTick).picture, (plat::DrawPicture{plat::kPicTickStrip, 1}));
  const std::vector<int> moved = m_surface.control(kPanel).repainted;
  EXPECT_EQ(std::count(moved.begin(), moved.end(), 2 * kBid + 1), 0);

  // The feed is lost: the panel keeps what the feed gave and keeps working.
  m_server->Kill();
  ASSERT_TRUE(RunUntil([&] { return !m_processor->IsConnected(); }));
  m_loop.AdvanceMs(2000);
  EXPECT_EQ(Value(kLast).text, "9.95");
  // A symbol the lost feed cannot quote: a blank tick, zero prices and
  // empty sizes; no symbol at all: the empty fields.
  m_panel->SetSymbol("MSFT");
  m_loop.RunPending();
  EXPECT_EQ(Value(kTick).picture.index, 0);
  EXPECT_EQ(Value(kLast).text, "0");
  EXPECT_EQ(Value(kBidSize).text, "_");
  m_panel->SetSymbol("");
  EXPECT_EQ(Value(kLast).text, "");
  EXPECT_EQ(Value(kBid).text, "");
  EXPECT_EQ(Value(kChange).text, "");
  EXPECT_TRUE(m_fakes.errors.empty());
}

} // namespace
