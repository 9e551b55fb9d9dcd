#include "app/automation/bridge/RtdSocketModule.h"

#include "app/automation/bridge/RtdSocketServer.h"
#include "app/automation/bridge/ScriptApi.h"
#include "app/automation/rtd/RtdFeeds.h"
#include "app/automation/rtd/RtdServer.h"
#include "app/automation/script/ScriptAPI.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"

namespace qel {
namespace {

constexpr const char *kRtdSocketModuleSource = "RtdSocketModule";

// The socket's script calls on the document's script object. Until the
// document's Init has run (and again once the close has begun) they are
// refused as the feeds are: an order queued before the logon would go out
// with no trader, branch or route behind it.
class DocumentScriptApi final : public ScriptApi {
public:
  DocumentScriptApi(CScriptAPI &script, const RtdFeeds *rtd) : m_script(script), m_rtd(rtd) {}

  RtdResult SendNewOrder(const std::string &side, int32_t quantity, const std::string &symbol,
                         const std::string &priceText, const std::string &account, const std::string &route,
                         const std::string &special) override {
    if (!Ready("SendNewOrder"))
      return NotReady();
    return m_script.SendNewOrder(side, quantity, symbol, priceText, account, route, special);
  }
  RtdResult SavePositionsToFile(const std::string &file) override {
    if (!Ready("SavePositionsToFile"))
      return NotReady();
    return m_script.SavePositionsToFile(file);
  }

private:
  bool Ready(const char *call) const {
    if (m_rtd && m_rtd->IsReady())
      return true;
    BugOutLog(2, kRtdSocketModuleSource, __LINE__, "RtdSocketModule::%s() refused: the document is not ready", call);
    return false;
  }
  static RtdResult NotReady() { return {RtdCode::Fail, "The station is not ready."}; }

  CScriptAPI &m_script;
  const RtdFeeds *m_rtd;
};

} // namespace

RtdSocketModule::RtdSocketModule() = default;

RtdSocketModule::~RtdSocketModule() {
  if (m_rtd)
    m_rtd->SetOnClosing(nullptr);
  Close();
}

ModuleDeclaration RtdSocketModule::Declare() const {
  return {.needs = Interfaces<CScriptAPI, RtdFeeds>(),
          .optional = {},
          .offers = Interfaces<RtdSocketModule, RtdSocketServe>()};
}

void RtdSocketModule::Connect(ModuleContext &context) {
  m_rtd = context.Find<RtdFeeds>();
  if (m_rtd)
    m_rtd->SetOnClosing([this] { Close(); });
  if (CScriptAPI *script = context.Find<CScriptAPI>())
    m_scriptApi = std::make_unique<DocumentScriptApi>(*script, m_rtd);
  context.Provide<RtdSocketModule>(*this);
  context.Provide<RtdSocketServe>(*this);
}

void RtdSocketModule::OnClose(ClosingPart part) {
  // Normally done already: the RTD module closes the socket between telling
  // the clients to go and freeing its manager.
  if (part == ClosingPart::kRtdManager)
    Close();
}

void RtdSocketModule::TearDown() {
  if (m_rtd)
    m_rtd->Disconnect();
  Close();
}

bool RtdSocketModule::Listen(const std::string &path) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop) {
    BugOutLog(1, kRtdSocketModuleSource, __LINE__,
              "RtdSocketModule::Listen() no message loop: spreadsheets and scripts not served");
    return false;
  }
  if (!m_server) {
    RtdBridgeServices services;
    if (m_rtd) {
      RtdFeeds *rtd = m_rtd;
      services.makeFeed = [rtd] { return rtd->NewFeed(); };
    }
    services.scriptApi = m_scriptApi.get();
    m_server = std::make_unique<RtdSocketServer>(*loop, std::move(services));
  }
  const std::string where = path.empty() ? DefaultRtdSocketPath() : path;
  if (!m_server->Listen(where)) {
    BugOutLog(1, kRtdSocketModuleSource, __LINE__,
              "RtdSocketModule::Listen() spreadsheets and scripts are not served; the station goes on without: %s",
              m_server->LastError().c_str());
    return false;
  }
  return true;
}

void RtdSocketModule::Close() {
  // The connections release their feeds as they go: before the manager.
  m_server.reset();
}

bool RtdSocketModule::IsListening() const { return m_server && m_server->IsListening(); }

std::string RtdSocketModule::Path() const { return IsListening() ? m_server->Path() : std::string(); }

size_t RtdSocketModule::ConnectionCount() const { return m_server ? m_server->ConnectionCount() : 0; }

} // namespace qel
