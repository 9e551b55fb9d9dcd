// The stock quote processor's side of the outside quote gateway: it starts
// the gateway thread, hands it the location and the logon, opens the second
// quote session to the gateway's relay, and restarts or relocates the
// gateway when it fails. User-interface thread only.
#include <algorithm>
#include <exception>
#include <strings.h>

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/feeds/QuoteGateway.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

constexpr const char *kQuoteGatewayControlSource = "QuoteProcessor";
constexpr const char *kRouterSection = "Router";
constexpr const char *kDefaultActivHost = "Localhost";
// Costs the relay announces rank behind the broker's own machines.
constexpr int kActivCostOffset = 100;

// The outside gateway's switch, relay port and host, read when the gateway
// starts or its relay is ready; a port outside 1..65535 is refused.
constexpr NumberSettingRow kUseActivRow = FlagRow(kRouterSection, "UseActiv", "0");
constexpr NumberSettingRow kActivPortRow = NumberRow(kRouterSection, "ActivQuotePortNumber", "2457", 1, 65535);
constexpr TextSettingRow kActivHostRow = TextRow(kRouterSection, "ActivHost", kDefaultActivHost);

bool UseActiv() { return ReadSetting(kUseActivRow) != 0; }

std::vector<std::string> SplitLocations(const std::string &text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos)
      return pieces;
    start = comma + 1;
  }
}

} // namespace

plat::LResult OnQuoteProcessorMessage(CStockQuoteProcessor *processor, plat::WParam code, plat::LParam value) {
  if (!processor)
    return 0;
  try {
    processor->OnGatewayMessage(static_cast<int>(code), static_cast<int64_t>(value));
  } catch (const std::exception &e) {
    BugOutLog(1, kQuoteGatewayControlSource, __LINE__, "!!!Catch In OnQuoteProcessorMessage(%d)!!! %s",
              static_cast<int>(code), e.what());
  } catch (...) {
    BugOutLog(1, kQuoteGatewayControlSource, __LINE__, "!!!Catch In OnQuoteProcessorMessage(%d)!!!",
              static_cast<int>(code));
  }
  return 0;
}

void CStockQuoteProcessor::SetGatewayReplyTarget(GatewayReplyTarget target) { m_activ->reply = target; }

void CStockQuoteProcessor::SetGatewayFactory(ActivGatewayFactory factory) { m_activ->factory = std::move(factory); }

void CStockQuoteProcessor::SetActivCredentials(const std::string &userName, const std::string &password) {
  m_activ->userName = userName;
  // Overwrite, so the old secret does not linger in a freed buffer.
  std::fill(m_activ->password.begin(), m_activ->password.end(), '\0');
  m_activ->password = password;
}

const std::string &CStockQuoteProcessor::GetActivUserName() const { return m_activ->userName; }
const std::vector<std::string> &CStockQuoteProcessor::GetActivLocations() const { return m_activ->locations; }
const std::string &CStockQuoteProcessor::GetActivLocation() const { return m_activ->location; }
int32_t CStockQuoteProcessor::GetActivState() const { return m_activ->state; }
CActivQuoteGwyObj *CStockQuoteProcessor::GetActivGateway() const { return m_activ->gateway.get(); }

void CStockQuoteProcessor::ApplyActivSelection() {
  if (!UseActiv())
    return;
  m_manager.SetSelectPublisherStrategy(&m_activStrategy);
  m_activ->strategyApplied = true;
}

bool CStockQuoteProcessor::IsActivConnected() {
  if (!m_activ->gateway || m_activ->gateway->GetStatus() != kGatewayStatusLoggedIn || m_activSession.empty())
    return false;
  dov::ps3Session *session = m_manager.FindSession(m_activSession);
  return session && session->GetStateText().rfind("Connected", 0) == 0;
}

void CStockQuoteProcessor::StartActivGateway(const std::string &location) {
  if (!UseActiv())
    return;
  ActivGatewayState &a = *m_activ;
  // Threads that ended are reaped here, on the thread that made them.
  std::erase_if(a.ending, [](const std::unique_ptr<CActivQuoteGwyObj> &g) {
    if (!g->HasEnded())
      return false;
    g->Join();
    return true;
  });
  if (!a.gateway) {
    GatewayReplyTarget reply = a.reply;
    if (!reply.loop) {
      reply.loop = plat::GetLoop();
      if (reply.loop && !a.ownWindow)
        a.ownWindow = reply.loop->CreateWindow(
            [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
              return message == kMsgQuoteGateway ? OnQuoteProcessorMessage(this, wparam, lparam) : plat::LResult{0};
            },
            "QuoteGatewayReply");
      reply.window = a.ownWindow;
      a.reply.loop = reply.loop;
      a.reply.window = a.ownWindow;
    }
    auto gateway = std::make_unique<CActivQuoteGwyObj>(a.factory, reply);
    if (gateway->Start())
      a.gateway = std::move(gateway);
    else
      BugOutLog(1, kQuoteGatewayControlSource, __LINE__,
                "CStockQuoteProcessor::StartActivGateway() cannot start the gateway thread");
  }
  const int port = ReadSetting(kActivPortRow);
  if (!a.gateway)
    return;
  if (!location.empty())
    a.location = location;
  a.gateway->SetLocation(a.location);
  a.gateway->SetUserName(a.userName);
  a.gateway->SetPassword(a.password);
  a.gateway->PostThreadMessage(kMsgQuoteGateway, kGatewayLogin, 0);
  a.gateway->PostThreadMessage(kMsgQuoteGateway, kGatewaySetPort, port);
}

void CStockQuoteProcessor::StopActivSession() {
  if (!m_activ->gateway)
    return;
  if (!m_activSession.empty()) {
    m_manager.CloseSession(m_activSession);
    m_activSession.clear();
  }
  m_activ->gateway->PostThreadMessage(kMsgQuoteGateway, kGatewayLogout, 0);
}

void CStockQuoteProcessor::SwitchActivLocation(const std::string &location) {
  StopActivSession();
  m_activ->location = location;
}

// The relay stayed away too long: the thread ends and, once it has said
// so, is started again.
void CStockQuoteProcessor::OnActivRelayLost() {
  StopActivSession();
  m_activ->restart = true;
  if (m_activ->gateway) {
    m_activ->gateway->PostQuit();
    m_activ->ending.push_back(std::move(m_activ->gateway));
  }
}

void CStockQuoteProcessor::OnGatewayMessage(int code, int64_t value) {
  ActivGatewayState &a = *m_activ;
  switch (code) {
  case kGatewayLoginDone:
    if (a.gateway)
      a.locations = SplitLocations(a.gateway->GetLocationList());
    break;
  case kGatewayPortReady: {
    if (!a.gateway || !m_activSession.empty())
      break;
    const std::string host = ReadSetting(kActivHostRow);
    const int port = a.gateway->GetLocalPort();
    if (port < 0 || port > 65535) {
      BugOutLog(2, kQuoteGatewayControlSource, __LINE__, "CStockQuoteProcessor::OnGatewayMessage() no relay port (%d)",
                port);
      break;
    }
    const FeedLogon logon = FeedProcessor::ApplicationLogon();
    m_manager.OpenPublisher(host, static_cast<uint16_t>(port), logon.user, logon.password, m_host.GetBranch(),
                            m_host.GetTraderId(), kActivCostOffset);
    const std::string name = host + ":" + std::to_string(port);
    m_activSession = m_manager.FindSession(name) ? name : std::string();
    break;
  }
  case kGatewayStatus: {
    a.state = static_cast<int32_t>(value);
    if (value == kGatewayStatusLoggedIn) {
      if (a.gateway)
        a.location = a.gateway->GetLocation();
    } else if (value == kGatewayStatusLoginAgain) {
      StartActivGateway({});
    } else if (value == kGatewayStatusFailed) {
      std::string next;
      if (!a.locations.empty() && !a.location.empty()) {
        auto it = std::find(a.locations.begin(), a.locations.end(), a.location);
        next = (it == a.locations.end() || it + 1 == a.locations.end()) ? a.locations.front() : *(it + 1);
      }
      StopActivSession();
      a.location = next;
    }
    break;
  }
  case kGatewayThreadEnded:
    // The thread that ended may be one told to end before; the current one
    // (if any) is forgotten only when it is the one that ended.
    if (a.gateway && a.gateway->HasEnded())
      a.ending.push_back(std::move(a.gateway));
    if (!a.gateway && a.restart) {
      a.restart = false;
      StartActivGateway({});
    }
    break;
  default:
    break;
  }
}

} // namespace qel
