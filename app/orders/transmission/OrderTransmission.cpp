/*
 * Carries one order request from a caller to the router link by running a fixed table of steps
 * over a shared SendContext. The context holds the moved-in request, a snapshot of the security,
 * the customer record and the credit flags, and the steps read it one after another until one
 * answers kStop. The steps owned here live as long as the OrderTransmission, so what the send step
 * remembers about earlier sends carries over, while the check steps are looked up again for each
 * send. A refusal, a missing required step and an exception all come back to the caller as 0.
 */
#include "app/orders/transmission/OrderTransmission.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <fmt/printf.h>

#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/OrderCapacity.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderNumberCheck.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/loop/HandlerRuns.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Log lines written here carry this name beside a __LINE__ taken from the code below, so a line
// number in the log has to be looked up here.
constexpr const char *kOrderTransmissionSource = "doc2.cpp";
} // namespace

// The leading decimal number of a price text; 0 when it does not begin with
// one ("MKT").
double LeadingPriceNumber(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  double value = 0;
  bool digits = false;
  // The cast matters because isdigit is undefined for a negative char. Reading stops at the first
  // other character, so "10 STP 9.95" gives 10 and "-5" gives 0.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    // Each further digit weighs a tenth of the one before: "10.45" is 10, then 4 x 0.1, then 5 x
    // 0.01. ".5" is accepted as 0.5.
    double scale = 0.1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value += (text[i++] - '0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  return digits ? value : 0;
}

// "SL" and "SSHRT" both give 'S'; an empty side gives 0, which matches no letter.
char SideLetter(const std::string &side) { return side.empty() ? 0 : side[0]; }

// The steps in the order they run; the ones the check code provides are
// found at each send, since the checks may come after the send path.
struct OrderTransmission::OwnSteps {
  // m_steps is still null while these constructors run, so a step handed t may keep the reference
  // but must not call back into a method that uses m_steps, such as GetLastSendTime.
  OwnSteps(OrderTransmission &t, const SendPathRoles &r)
      : orderNumbers(r.notices), restrictedSymbol(t.m_settings, r.permissions, r.notices, r.links, r.identity),
        optionRules(r.permissions, r.notices), otcRestriction(r.links, r.notices, r.identity), gtcAfterClose(r.notices),
        gtcMaster(r.notices), restrictionRules(r.permissions, r.notices, r.links, r.identity),
        executionOnly(r.permissions, r.notices, r.identity),
        priceFilter(t.m_settings, r.money, r.links, r.notices, r.identity), destination(t),
        foreignSuffix(t.m_settings, r.routes, r.notices), foreignOrdinary(t.m_settings, r.links),
        creditServer(r.creditServer), averageDailyVolume(r.notices), send(t, r.links, r.notices) {}

  // The table in SendMessageToRouter decides the run order and slots the check steps in between; a
  // step added here runs only once it has a row there.
  OrderNumbersStep orderNumbers;
  RestrictedSymbolStep restrictedSymbol;
  OptionRulesStep optionRules;
  OtcRestrictionStep otcRestriction;
  GtcAfterCloseStep gtcAfterClose;
  GtcMasterStep gtcMaster;
  RestrictionRulesStep restrictionRules;
  ExecutionOnlyStep executionOnly;
  PriceFilterStep priceFilter;
  DestinationStep destination;
  ForeignSuffixStep foreignSuffix;
  ForeignOrdinaryStep foreignOrdinary;
  CreditServerStep creditServer;
  AverageDailyVolumeStep averageDailyVolume;
  RouterSendStep send;
};

namespace {

// One row of the send path. A check step the check code has not provided
// refuses the order, except the registration, which is then skipped.
struct SendStepRow {
  const char *name;
  SendStep *step;
  bool required = true;
};

} // namespace

// m_steps is built last, when m_settings is already filled, because several steps are constructed
// from it. Configure assigns into the same object, so their references stay valid.
OrderTransmission::OrderTransmission(const SendPathRoles &roles, TransmissionSettings settings)
    : m_roles(roles), m_settings(std::move(settings)), m_steps(std::make_unique<OwnSteps>(*this, roles)) {}

// Defined here because the unique_ptr needs the complete OwnSteps to delete it.
OrderTransmission::~OrderTransmission() = default;

int64_t OrderTransmission::GetLastSendTime() const { return m_steps->send.LastSendTime(); }
size_t OrderTransmission::GetSendTimeCount() const { return m_steps->send.SendTimeCount(); }

void OrderTransmission::ErrBox(const std::string &text) { sendpath::ErrBox(m_roles.notices, text); }

std::optional<SecurityFacts> OrderTransmission::LookupSecurity(const std::string &symbol) {
  SecurityFactsSource *source = m_roles.links.GetSecurityFacts();
  if (symbol.empty() || !source)
    return std::nullopt;
  return source->FindOrAdd(symbol, "QEL", 0);
}

// Turns an exception into a refusal, so a check that could not finish does not let the order
// through.
SendVerdict OrderTransmission::RunStep(SendStep &step, SendContext &context) {
  try {
    return step.Run(context);
  } catch (const std::exception &e) {
    BugOutLog(1, kOrderTransmissionSource, __LINE__, "CBarDoc::SendMessageToRouter() %s failed: %s; order refused",
              step.Name(), e.what());
  } catch (...) {
    BugOutLog(1, kOrderTransmissionSource, __LINE__, "CBarDoc::SendMessageToRouter() %s failed; order refused",
              step.Name());
  }
  return SendVerdict::kStop;
}

int OrderTransmission::SendMessageToRouter(SendRequest request) {
  return SendMessageToRouter(std::move(request), nullptr);
}

int OrderTransmission::SendMessageToRouter(SendRequest request, TakenSecurity *taken) {
  SendContext context;
  context.request = std::move(request);
  context.links = &m_roles.links;
  // Refers to the request inside the context, since the parameter has been moved from by now.
  const SendRequest &r = context.request;
  context.isMaster = r.route.size() >= 6 && sendpath::IEndsWith(r.route, "MASTER");
  context.userBranch = m_roles.identity.GetUserBranch();
  context.desk = m_roles.identity.IsHouseDeskBranch();
  context.originalKey = r.original ? r.original->GetOrderKey() : std::string();
  // An equal handler count means no handler has run since the sender took its snapshot. The facts
  // are moved out, so the caller's copy is spent afterwards.
  if (taken && taken->takenAt == plat::HandlerRunCount()) {
    context.security = std::move(taken->facts);
    context.securityTakenAt = taken->takenAt;
  } else {
    context.TakeSecurity();
  }
  context.customer = m_roles.permissions.FindOrAddKtwCustomer(r.customer);
  // openClose is set only for an option whose text parses; if both flags are present, open wins.
  if (context.security && context.security->IsOption()) {
    dov::ZovevOrder record;
    if (dov::ParseZovevOrder(r.orderText, record) == 0)
      context.openClose = (record.flags & dov::kOrdOpen) ? 'O' : (record.flags & dov::kOrdClose) ? 'C' : 0;
  }
  // A change to an order skips side resolution but keeps its credit checks. A request with
  // sideCheck alone gets side resolution without credit checks.
  context.credit = {.side = r.side,
                    .runSideResolution = !r.modification && (r.creditCheck || r.sideCheck),
                    .runCreditChecks = r.creditCheck,
                    .isSpread = sendpath::IEquals(r.priceText, "SPREAD")};

  const CheckSteps *provided = m_checkSteps ? &*m_checkSteps : m_roles.checkSteps.GetCheckSteps();
  // Copied, so the set of steps stays the same for the whole send. With no provider all pointers
  // are null and the first required check refuses the order.
  const CheckSteps checks = provided ? *provided : CheckSteps{};
  OwnSteps &own = *m_steps;
  // Permission comes before registration, so a refused customer is not added to the lists, and the
  // send stands last, so a stop in an earlier row keeps the order from reaching it.
  const SendStepRow table[] = {
      {"order numbers", &own.orderNumbers},
      {"restricted symbol", &own.restrictedSymbol},
      {"option rules", &own.optionRules},
      {"OTC restriction", &own.otcRestriction},
      {"GTC after the close", &own.gtcAfterClose},
      {"GTC master", &own.gtcMaster},
      {"CheckPermissionToTrade", checks.permission},
      {"AddCustomerToLists", checks.registration, false},
      {"CanTradeBranch", checks.branchAuthority},
      {"restriction rules", &own.restrictionRules},
      {"execution-only branch", &own.executionOnly},
      {"CheckShareLimit", checks.limits},
      {"price filter", &own.priceFilter},
      {"destination", &own.destination},
      {"foreign suffix", &own.foreignSuffix},
      {"foreign ordinary", &own.foreignOrdinary},
      {"CheckAccountStopped", checks.stoppedAccount},
      {"credit-limit server", &own.creditServer},
      {"average daily volume", &own.averageDailyVolume},
      {"the credit step", checks.credit},
      {"send", &own.send},
  };
  for (const SendStepRow &row : table) {
    if (!row.step) {
      if (!row.required)
        continue;
      BugOutLog(1, kOrderTransmissionSource, __LINE__,
                "CBarDoc::SendMessageToRouter() %s is not installed; order refused", row.name);
      return 0;
    }
    if (RunStep(*row.step, context) == SendVerdict::kStop)
      return 0;
  }
  return context.result;
}

} // namespace qel
