// The document's side of the stock quote feed: what the processor reads of
// it, the user's quote entitlements over the quote display record, and the
// connect, disconnect and tick steps the router timers drive.
#include <array>
#include <exception>
#include <utility>

#include "app/document/BarDocState.h"
#include "app/document/DocumentRouter.h"
#include "app/document/FromServer.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/QuoteProcessorsModule.h"
#include "app/document/UserSession.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\BarDocQuotes";

using Show = QuoteDisplaySettings::Show;
using Entitlement = QuoteDisplaySettings::Entitlement;

// Each quote service's display switch and router grant, in QuoteService
// order.
constexpr std::array<std::pair<Show, Entitlement>, 15> kServiceFlags{{
    {QuoteDisplaySettings::kShowQuotes, QuoteDisplaySettings::kEntStockQuotes},
    {QuoteDisplaySettings::kShowCanadaLevel1, QuoteDisplaySettings::kEntCanadaLevel1},
    {QuoteDisplaySettings::kShowForeignLevel1, QuoteDisplaySettings::kEntForeignLevel1},
    {QuoteDisplaySettings::kShowOTCMarketsL1, QuoteDisplaySettings::kEntOTCMarketsL1},
    {QuoteDisplaySettings::kShowPointNClick, QuoteDisplaySettings::kEntPointNClick},
    {QuoteDisplaySettings::kPinkBook, QuoteDisplaySettings::kEntPinkBook},
    {QuoteDisplaySettings::kArcaBook, QuoteDisplaySettings::kEntArcaBook},
    {QuoteDisplaySettings::kNsdqBook, QuoteDisplaySettings::kEntNsdqBook},
    {QuoteDisplaySettings::kTorontoBook, QuoteDisplaySettings::kEntTorontoBook},
    {QuoteDisplaySettings::kMexicanBook, QuoteDisplaySettings::kEntMexicanBook},
    {QuoteDisplaySettings::kShowOptionQuotes, QuoteDisplaySettings::kEntOptionQuotes},
    {QuoteDisplaySettings::kShowFXQuotes, QuoteDisplaySettings::kEntFXQuotes},
    {QuoteDisplaySettings::kShowSpxIndexQuotes, QuoteDisplaySettings::kEntSpxIndexQuotes},
    {QuoteDisplaySettings::kShowNasdaqIndexQuotes, QuoteDisplaySettings::kEntNasdaqIndexQuotes},
    {QuoteDisplaySettings::kIEXTops, QuoteDisplaySettings::kEntIEXTops},
}};
static_assert(kServiceFlags.size() == static_cast<size_t>(QuoteService::Iex) + 1);

const std::pair<Show, Entitlement> *FlagsOf(QuoteService service) {
  const auto index = static_cast<size_t>(service);
  return index < kServiceFlags.size() ? &kServiceFlags[index] : nullptr;
}

} // namespace

// --- the quote entitlements

bool CBarDoc::State::IsOn(QuoteService service) const {
  const auto *flags = FlagsOf(service);
  return flags && m_quoteDisplay->IsShown(flags->first) && m_quoteDisplay->IsEntitled(flags->second);
}

bool CBarDoc::State::IsShown(QuoteService service) const {
  const auto *flags = FlagsOf(service);
  return flags && m_quoteDisplay->IsShown(flags->first);
}

// --- what the stock processor reads

std::vector<std::string> CBarDoc::State::GetQuoteMachines() const { return m_connection.quoteMachines; }
int CBarDoc::State::GetStockQuotePort() const { return m_settings.stockQuotePortNumber; }
std::string CBarDoc::State::GetTraderId() const { return m_session->GetTraderName(); }

int CBarDoc::State::CountActivePairs() const { return m_quoteFeedClients ? m_quoteFeedClients->CountActivePairs() : 0; }

void CBarDoc::State::PauseAllPairs() {
  if (m_quoteFeedClients)
    m_quoteFeedClients->PauseAllPairs();
}

void CBarDoc::State::ResubscribePointAndClickWindows() {
  if (m_quoteFeedClients)
    m_quoteFeedClients->ResubscribePointAndClickWindows();
}

// --- what the option processor reads

int CBarDoc::State::GetOptionQuotePort() const { return m_settings.optionQuotePortNumber; }

void CBarDoc::State::RefreshOptionWindows() {
  // The option point-and-click, currency trade and index watch windows come
  // with their own areas; until then there is nothing to refresh.
  BugOutLog(4, kSource, __LINE__, "CBarDoc::RefreshOptionWindows() no option windows in this build");
}

// --- the quote processors module

CStockQuoteProcessor &CBarDoc::State::StockQuoteProcessor() { return *m_quotes->Stock(); }
COptionFutureQuoteProcessor *CBarDoc::State::OptionQuoteProcessor() { return m_quotes->Option(); }
void CBarDoc::State::DropOptionQuoteProcessor() { m_quotes->DropOptionProcessor(); }
CTimeAndSalesProcessor *CBarDoc::State::TimeAndSalesProcessor() { return m_quotes->TimeAndSales(); }
TimeAndSalesConnectState &CBarDoc::State::GetTimeAndSalesConnectState() { return m_quotes->TimeAndSalesConnect(); }
Securities *CBarDoc::State::GetSecurities() { return m_quotes->GetSecurities(); }

// --- connecting and ticking

void CBarDoc::State::ConnectQuoteServers() {
  m_quotes->ConnectServers(m_quoteDisplay->AnyStockFeedShown());
  ConnectCreditLimitServer();
}

void CBarDoc::State::DisconnectQuotes() {
  m_quotes->CloseSessions();
  DropCreditLimitServer();
  if (CStockQuoteProcessor *stock = m_quotes->Stock())
    stock->StopActivSession();
}

void CBarDoc::State::OnQuoteAuthMessage(std::string_view text) {
  BugOutLog(4, kSource, __LINE__, "CBarDoc::On_QuoteAuth_Msg(%.*s)", static_cast<int>(text.size()), text.data());
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "QuoteAuth")
    return;
  // The first "User" child that names this branch and trader (or neither)
  // and carries the letters.
  for (const auto &child : element->GetChildren()) {
    if (child->GetName() != "User")
      continue;
    const std::string *branch = child->GetAttribute("Br");
    const std::string *trader = child->GetAttribute("Tr");
    const std::string *letters = child->GetAttribute("QF");
    if ((branch && *branch != GetBranch()) || (trader && *trader != GetTraderName()) || !letters)
      continue;
    // New entitlements go to the router with the next identity text.
    if (ApplyQuoteAuthorization(*letters)) {
      if (CFromServer *client = Router().FromServer())
        client->ClearIdentitySent();
    }
    return;
  }
}

bool CBarDoc::State::ApplyQuoteAuthorization(const std::string &letters) {
  if (!m_quoteDisplay->ApplyQuoteAuthorization(letters))
    return false;
  m_quotes->ResubscribeEntitled();
  return true;
}

void CBarDoc::State::TickSecurities() { m_quotes->Tick(); }

// --- what the time-and-sales service reads

int CBarDoc::State::GetTimeAndSalesPort() const { return m_settings.timeAndSalesPortNumber; }

void CBarDoc::State::RequeryTimeAndSalesWindows() {
  // The time-and-sales windows come with the quote windows' area; until
  // then there is nothing to query again.
  BugOutLog(4, kSource, __LINE__, "CBarDoc::RequeryTimeAndSalesWindows() no time-and-sales windows in this build");
}

// --- the facade's operations

void CBarDoc::ConnectQuoteServers() { m_state->ConnectQuoteServers(); }

} // namespace qel
