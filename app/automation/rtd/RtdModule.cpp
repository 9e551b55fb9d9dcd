/*
 * Makes the manager of the spreadsheet topics at one start-up step, hands a feed to each new
 * connection and takes everything down in a fixed order at close. A later start-up step turns the
 * feeds on; until then a connection gets a feed that refuses its calls. Real feeds share the host
 * with the module, so a feed kept after the close still has a host to work with. What the topics
 * read of the document goes through the module's answers, which rest on the pointers found at
 * Connect.
 */
#include "app/automation/rtd/RtdModule.h"

#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderDesk.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/pairs/ArbCollectionSource.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

namespace {

constexpr const char *kSource = "ExcelRtdManager";

// A connection made before the document is ready: every call is refused.
class RefusedFeed final : public RtdServer {
public:
  // The out value is set even though the call fails, so the caller does not go on with a leftover.
  RtdResult ServerStart(RtdUpdateSink *, int32_t &result) override {
    result = 0;
    return Refused();
  }
  RtdResult ConnectData(int32_t, const std::vector<std::string> &, bool &, RtdValue &value) override {
    value = RtdValue::Empty();
    return Refused();
  }
  RtdResult RefreshData(std::vector<std::pair<int32_t, RtdValue>> &) override { return Refused(); }
  RtdResult DisconnectData(int32_t) override { return Refused(); }
  RtdResult Heartbeat(int32_t &result) override {
    result = 0;
    return Refused();
  }
  RtdResult ServerTerminate() override { return Refused(); }

private:
  static RtdResult Refused() { return {RtdCode::Fail, "The station is not ready."}; }
};

// A feed with its share of the host, which it needs for its whole life.
class HostedFeed final : public RtdServer {
public:
  // The feed is built on the host, so the share must be stored first. Members are built in the
  // order they are declared and destroyed in reverse, which is why m_host stands above m_feed.
  explicit HostedFeed(std::shared_ptr<rtd::ExcelRtdHost> host) : m_host(std::move(host)), m_feed(*m_host) {}
  RtdResult ServerStart(RtdUpdateSink *sink, int32_t &result) override { return m_feed.ServerStart(sink, result); }
  RtdResult ConnectData(int32_t topicId, const std::vector<std::string> &topics, bool &getNewValues,
                        RtdValue &value) override {
    return m_feed.ConnectData(topicId, topics, getNewValues, value);
  }
  RtdResult RefreshData(std::vector<std::pair<int32_t, RtdValue>> &changed) override {
    return m_feed.RefreshData(changed);
  }
  RtdResult DisconnectData(int32_t topicId) override { return m_feed.DisconnectData(topicId); }
  RtdResult Heartbeat(int32_t &result) override { return m_feed.Heartbeat(result); }
  RtdResult ServerTerminate() override { return m_feed.ServerTerminate(); }

private:
  std::shared_ptr<rtd::ExcelRtdHost> m_host; // outlives the feed below
  rtd::CExcelFeed m_feed;
};

} // namespace

RtdModule::RtdModule(rtd::RtdTopicKinds kinds) { m_host->kinds = std::move(kinds); }

RtdModule::~RtdModule() { Close(); }

ModuleDeclaration RtdModule::Declare() const {
  return {.needs = Interfaces<CustomerPositionCollection, QuoteSources, MainOrderBook, ArbCollectionSource>(),
          .optional = {},
          .offers = Interfaces<RtdModule, RtdFeeds, RtdConnections>()};
}

void RtdModule::Connect(ModuleContext &context) {
  m_quotes = context.Find<QuoteSources>();
  m_desk = context.Find<MainOrderBook>();
  m_positions = context.Find<CustomerPositionCollection>();
  m_pairs = context.Find<ArbCollectionSource>();
  context.Provide<RtdFeeds>(*this);
  context.Provide<RtdConnections>(*this);
  context.Provide<RtdModule>(*this);
}

void RtdModule::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kRtdManager) {
    if (m_manager)
      return;
    bool returnZeros = dov::GetIniInt("RTD", "ReturnZeros", 0) != 0;
    // The setting is written back as 0 or 1: a missing entry becomes 0 and a 5 becomes 1.
    dov::WriteIniInt("RTD", "ReturnZeros", returnZeros ? 1 : 0);
    m_host->returnZeros = returnZeros;
    m_manager =
        std::make_unique<rtd::ExcelRtdManager>(*m_host, static_cast<rtd::RtdDocument &>(*this), plat::GetLoop());
  } else if (step == StartupStep::kRtdManagerInit) {
    // If the step that makes the manager has not run, this leaves the module not ready and new
    // feeds stay refused.
    m_ready = m_manager != nullptr;
  }
}

void RtdModule::OnClose(ClosingPart part) {
  if (part == ClosingPart::kRtdManager)
    Close();
}

void RtdModule::TearDown() { Close(); }

// Reached from the close step, from TearDown and from the destructor; once the manager is gone a
// later call returns early. Readiness is dropped first, so a connection that arrives while clients
// are being sent away gets a refusing feed.
void RtdModule::Close() {
  m_ready = false;
  if (!m_manager)
    return;
  m_manager->Disconnect();
  if (m_onClosing)
    m_onClosing();
  m_manager.reset();
}

std::unique_ptr<RtdServer> RtdModule::NewFeed() {
  if (!m_ready || !m_manager) {
    BugOutLog(2, kSource, __LINE__, "ExcelRtdManager::NewFeed() refused: the document is not ready");
    // The refusing feed does not turn into a real one later: a client that came too early has to
    // connect again.
    return std::make_unique<RefusedFeed>();
  }
  return std::make_unique<HostedFeed>(m_host);
}

int RtdModule::ConnectionCount() const { return m_manager ? m_manager->GetFeedCount() : 0; }

bool RtdModule::IsSymbolWatched(const std::string &symbol) const {
  return m_manager && m_manager->IsSymbolWatched(symbol);
}

void RtdModule::Disconnect() {
  if (m_manager)
    m_manager->Disconnect();
}

Securities *RtdModule::GetSecurities() { return m_quotes ? m_quotes->GetSecurities() : nullptr; }
DotOrderCollection *RtdModule::GetOrders() { return m_desk ? &m_desk->MainOrders() : nullptr; }
CustomerPositionCollection *RtdModule::GetPositions() { return m_positions; }
ArbCollection *RtdModule::GetArbs() { return m_pairs ? m_pairs->Arbs() : nullptr; }

} // namespace qel
