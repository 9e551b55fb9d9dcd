#pragma once
// The station's local socket for spreadsheets and scripts: the socket
// server, its feeds made by the RTD module (refused until the document's
// Init) and the script object behind its script calls. The program asks it
// to serve once the document is up; a socket that cannot be served is
// logged and the station goes on without it.
//
// At the close ("RtdManager.Close") the RTD module tells every client to go,
// then has this module close and free the socket server, then frees its
// manager: the connections and their feeds go before the manager and the
// loop.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "app/automation/bridge/RtdSocketServe.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

class CScriptAPI;
class RtdFeeds;
class RtdSocketServer;
class ScriptApi;

class RtdSocketModule final : public DocumentModule, public RtdSocketServe {
public:
  RtdSocketModule();
  ~RtdSocketModule() override;
  RtdSocketModule(const RtdSocketModule &) = delete;
  RtdSocketModule &operator=(const RtdSocketModule &) = delete;

  const char *Name() const override { return "RtdSocket"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // Serves on path (empty: the user's default, DefaultRtdSocketPath) on the
  // program's loop. False when it cannot; the reason is logged at level 1
  // and the station carries on without the socket.
  bool Listen(const std::string &path = {}) override;
  // Drops every connection (each feed lets its client go) and removes the
  // socket; the server is freed.
  void Close();

  bool IsListening() const;
  // Where it serves; empty while it does not.
  std::string Path() const;
  size_t ConnectionCount() const;

private:
  RtdFeeds *m_rtd = nullptr;
  std::unique_ptr<ScriptApi> m_scriptApi; // over the document's script object
  std::unique_ptr<RtdSocketServer> m_server;
};

} // namespace qel
