#pragma once
// The spreadsheet server's side of the document: the one RTD manager, made
// at the construction step "RtdManager" (with the setting "RTD" /
// "ReturnZeros", written back) and let go at "RtdManager.Close"; the feeds
// of the local connections, refused until the document's Init has run
// ("RtdManager.Init"); and the answers the main frame asks for (whether the
// manager exists, how many feeds it has, and the disconnect at close).
// What the server reads of the document it reads through rtd::RtdDocument: the
// securities, the main orders, the customer positions and the pairs.
#include <functional>
#include <memory>
#include <string_view>

#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/RtdConnections.h"
#include "app/automation/rtd/RtdDocument.h"
#include "app/automation/rtd/RtdFeeds.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

namespace rtd {
class ExcelRtdManager;
} // namespace rtd

class ArbCollectionSource;
class MainOrderBook;
class QuoteSources;
class RtdServer;

// Others reach it through the roles it offers (RtdFeeds, RtdConnections).
class RtdModule final : public DocumentModule, public RtdFeeds, public RtdConnections, private rtd::RtdDocument {
public:
  // The kinds the feeds' trees are made of; the station's by default.
  explicit RtdModule(rtd::RtdTopicKinds kinds = rtd::StationTopicKinds());
  ~RtdModule() override;
  RtdModule(const RtdModule &) = delete;
  RtdModule &operator=(const RtdModule &) = delete;

  const char *Name() const override { return "RtdManager"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // The feed of one new connection. Before the document's Init every call
  // of it is refused with E_FAIL. It may outlive the module: it then serves
  // without a manager.
  std::unique_ptr<RtdServer> NewFeed() override;

  // The main frame's questions.
  bool Exists() const override { return m_manager != nullptr; }
  int ConnectionCount() const override;
  void Disconnect() override;
  bool IsSymbolWatched(const std::string &symbol) const override;
  // Runs at the close after every client was told to go and before the
  // manager is freed: what serves the feeds (the local socket) goes first.
  void SetOnClosing(std::function<void()> closing) override { m_onClosing = std::move(closing); }

  rtd::ExcelRtdManager *Manager() { return m_manager.get(); }
  rtd::ExcelRtdHost &Host() { return *m_host; }
  bool IsReady() const override { return m_ready; }

private:
  Securities *GetSecurities() override;
  DotOrderCollection *GetOrders() override;
  CustomerPositionCollection *GetPositions() override;
  ArbCollection *GetArbs() override;

  void Close();

  // Shared with every feed handed out, so that a feed its connection still
  // holds after the document is gone finds no manager instead of a freed
  // host.
  std::shared_ptr<rtd::ExcelRtdHost> m_host = std::make_shared<rtd::ExcelRtdHost>();
  std::unique_ptr<rtd::ExcelRtdManager> m_manager;
  bool m_ready = false;
  std::function<void()> m_onClosing;
  // The modules connected before this one; they outlive it.
  QuoteSources *m_quotes = nullptr;
  MainOrderBook *m_desk = nullptr;
  CustomerPositionCollection *m_positions = nullptr;
  ArbCollectionSource *m_pairs = nullptr;
};

} // namespace qel
