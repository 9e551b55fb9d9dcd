/*
 * Turns the state of the document's router, quote and credit links into plain flags, strings and
 * link records, and carries a few reconnect and switch commands back to them. The links are read
 * at the moment of the call, so two successive answers can differ when a session comes or goes.
 * Router clients, the option and time-and-sales processors and the credit session may be absent
 * and are tested first. The stock processor is used directly and has to exist before its methods
 * are called.
 */
#include <optional>
#include <string>
#include <vector>

#include "app/document/DocumentSettings.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditSessionLink.h"
#include "app/ui/frame/BarDocFrame.h"

namespace qel {

DocLinkViews::DocLinkViews(const FrameDocumentRoles &roles)
    : m_router(roles.router), m_quotes(roles.quotes), m_credit(roles.credit), m_connection(roles.connection),
      m_quoteDisplay(roles.quoteDisplay) {}

bool DocLinkViews::InStartupMode() const { return m_router.IsStartupMode(); }
// The current header's time counts as a replayed time during startup mode alone. A header of 9,
// 30, 15 is returned as those three fields while startup lasts, and as no value afterwards.
std::optional<dov::RouterMessageTime> DocLinkViews::ReplayedMessageTime() const {
  if (!m_router.IsStartupMode())
    return std::nullopt;
  const dov::RouterMessageHeader &header = m_router.CurrentHeader();
  return dov::RouterMessageTime{.hour = header.hour, .minute = header.minute, .second = header.second};
}
bool DocLinkViews::FirstMessageArrived() const { return m_router.HasSeenFirstMessage(); }

dov::RouterLinkState DocLinkViews::OrderRouter() const {
  dov::RouterLinkState link;
  CFromServer *client = m_router.FromServer();
  // With no client the default record goes back with exists not set, so callers should test that
  // field before reading the rest.
  if (!client)
    return link;
  link.exists = true;
  link.current_host = client->GetHost();
  link.queue = client->GetQueueName();
  link.logged_elsewhere = client->IsMultipleLogon();
  link.min_version = client->IsMinimumVersion();
  // Two separate logon refusals, an unknown user id and a wrong password, are folded into one
  // flag; the caller cannot tell which it was.
  link.auth_failed = client->IsUserIdNotFound() || client->IsInvalidPassword();
  link.has_socket = client->GetSocket() != plat::kInvalidSocket;
  // An open link needs both a socket and a connected session. A client that has its socket but no
  // session yet reports has_socket true and open false.
  link.open = link.has_socket && client->IsSessionConnected();
  return link;
}

// Fills the same record as OrderRouter, but logged_elsewhere, min_version and auth_failed keep
// their defaults because they are not read from the book client.
dov::RouterLinkState DocLinkViews::BookRouter() const {
  dov::RouterLinkState link;
  CBookServer *client = m_router.BookServer();
  if (!client)
    return link;
  link.exists = true;
  link.current_host = client->GetHost();
  link.queue = client->GetQueueName();
  link.has_socket = client->GetSocket() != plat::kInvalidSocket;
  link.open = link.has_socket && client->IsSessionConnected();
  return link;
}

std::vector<std::string> DocLinkViews::RouterHosts() const { return m_connection.routerMachines; }
std::vector<std::string> DocLinkViews::QuoteMachines() const { return m_connection.quoteMachines; }
std::vector<std::string> DocLinkViews::CreditLimitMachines() const { return m_connection.creditLimitMachines; }
// Unlike the three lists above, this one comes from the stock processor and not from the
// connection settings.
std::vector<std::string> DocLinkViews::GatewayMachines() const { return m_quotes.Stock()->GetActivLocations(); }

// Acts on exactly one of the two clients. If the chosen one is missing, nothing happens; the call
// does not fall through to the other.
void DocLinkViews::ChangeServers(bool book) {
  if (book) {
    if (CBookServer *client = m_router.BookServer())
      client->ChangeServers();
  } else if (CFromServer *client = m_router.FromServer()) {
    client->ChangeServers();
  }
}

bool DocLinkViews::AnyStockFeedShown() const { return m_quoteDisplay.AnyStockFeedShown(); }
bool DocLinkViews::HasEnabledStockFeed() const { return m_quoteDisplay.HasEnabledStockFeed(); }
bool DocLinkViews::HasEnabledOptionFxIndexFeed() const { return m_quoteDisplay.HasEnabledOptionFxIndexFeed(); }
// One shown group out of the four is enough. This reads the display switches, while
// HasEnabledOptionFxIndexFeed asks about enabled feeds, so the two answers can differ.
bool DocLinkViews::AnyOptionFxIndexShown() const {
  const QuoteDisplaySettings &q = m_quoteDisplay;
  using Q = QuoteDisplaySettings;
  return q.IsShown(Q::kShowOptionQuotes) || q.IsShown(Q::kShowFXQuotes) || q.IsShown(Q::kShowSpxIndexQuotes) ||
         q.IsShown(Q::kShowNasdaqIndexQuotes);
}

std::string DocLinkViews::StockQuoteMachine() const { return m_quotes.Stock()->GetQuoteMachine(); }
bool DocLinkViews::StockQuoteConnected() const { return m_quotes.Stock()->IsConnected(); }
void DocLinkViews::SwitchQuoteMachine(const std::string &machine) { m_quotes.Stock()->SwitchQuoteMachine(machine); }
bool DocLinkViews::HasActivGateway() const { return m_quotes.Stock()->GetActivGateway() != nullptr; }
std::string DocLinkViews::ActivServer() const { return m_quotes.Stock()->GetActivLocation(); }
bool DocLinkViews::IsActivConnected() const { return m_quotes.Stock()->IsActivConnected(); }
int DocLinkViews::ActivStatus() const { return m_quotes.Stock()->GetActivState(); }
void DocLinkViews::SwitchActivServer(const std::string &machine) { m_quotes.Stock()->SwitchActivLocation(machine); }

bool DocLinkViews::HasOptionProcessor() const { return m_quotes.Option() != nullptr; }
// Empty when there is no processor, which looks the same as a processor with no machine name;
// HasOptionProcessor tells the two apart.
std::string DocLinkViews::OptionQuoteMachine() const {
  COptionFutureQuoteProcessor *options = m_quotes.Option();
  return options ? options->GetQuoteMachine() : std::string();
}
bool DocLinkViews::OptionConnected() const {
  COptionFutureQuoteProcessor *options = m_quotes.Option();
  return options && options->IsConnected();
}
bool DocLinkViews::HasTimeAndSales() const { return m_quotes.TimeAndSales() != nullptr; }
std::string DocLinkViews::TimeAndSalesMachine() const {
  CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
  return processor ? processor->GetQuoteMachine() : std::string();
}
bool DocLinkViews::TimeAndSalesConnected() const {
  CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
  return processor && processor->IsConnected();
}
void DocLinkViews::RestartTimeAndSales() {
  if (CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales()) {
    // The order matters: the old sessions are closed before the processor is armed and connects,
    // since closing last would take down the new session as well.
    processor->CloseSessions();
    processor->Arm();
    processor->ConnectToQuoteServer();
  }
}

bool DocLinkViews::HasCreditLimitProcessor() const { return m_credit.Session() != nullptr; }
// Credit state has three levels: a processor exists, it has a server session, and that session is
// connected. Each level is asked for separately, and CreditConnected needs all three.
bool DocLinkViews::HasCreditSession() const {
  const CreditLimitSession *session = m_credit.Session();
  return session && session->HasServerSession();
}
std::string DocLinkViews::CreditServerName() const {
  const CreditLimitSession *session = m_credit.Session();
  return session ? session->GetServerName() : std::string();
}
bool DocLinkViews::CreditConnected() const {
  const CreditLimitSession *session = m_credit.Session();
  return session && session->HasServerSession() && session->IsServerConnected();
}

void DocLinkViews::ReconnectOption() {
  if (COptionFutureQuoteProcessor *options = m_quotes.Option()) {
    // Follows the same close, arm, connect order as RestartTimeAndSales, but ends with the price
    // server call.
    options->CloseSessions();
    options->Arm();
    options->ConnectToPriceServer();
  }
}

std::optional<std::string> DocLinkViews::ReadRouterMessage(int32_t number) {
  std::string text = m_router.ReadStoredMessage(number);
  // Empty text stands for no such message, so a message stored with empty text is also reported as
  // absent.
  if (text.empty())
    return std::nullopt;
  return text;
}

} // namespace qel
