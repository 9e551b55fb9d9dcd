/*
 * Decides whether an order reject is shown to the trader, and in which form. The setting, the age
 * and the account are checked in that order, and the first one that fails ends with nothing shown;
 * after them the locate window is tried before the plain box. RejectPopups gets its facts through
 * the functions in its reads, which the module fills in Connect from the station, the router, the
 * appliers and the account checks. Rejects arrive through the hook relay or by a direct call on
 * the module, and both take the same path.
 */
#include "app/document/commands/RejectPopups.h"

#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/ApplierSlots.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kRejectSource = "BarDoc.cpp";

} // namespace

// A read that is not set counts as no, zero or null, so with neither account read set nothing pops
// up.
RejectPopups::Shown RejectPopups::ShowRejectPopup(const RejectPopupArgs &reject) {
  // The router's text is shown and logged as it came, never as a format.
  BugOutLog(3, kRejectSource, __LINE__, "CBarDoc::ShowRejectPopup() %s", reject.text.c_str());
  // The marker may stand anywhere in the text. It overrides the setting alone; the age and account
  // checks still apply.
  const bool warning = reject.text.find("REJ-WARNING") != std::string::npos;
  if (!warning && !(m_reads.showRejPopUp && m_reads.showRejPopUp()))
    return Shown::kNothing;
  // Old rejects replayed at start-up never pop up.
  const int64_t skew = m_reads.clockSkew ? m_reads.clockSkew() : 0;
  const plat::FileTime latest = m_reads.latestRouterMessageTime ? m_reads.latestRouterMessageTime() : 0;
  // The stamp is the router's: one so far off that the age cannot be told
  // is as old as can be.
  int64_t age = 0;
  // The age is the latest router time less the skew less the stamp. With the latest at 1,000,000 s
  // and a skew of 7 s, a stamp of 999,694 s is 299 s old and passes, while 999,692 s is 301 s old
  // and does not. Exactly 300 s is refused too. The second subtraction works on the result of the
  // first, so their order matters. A stamp ahead of the router's time gives a negative age, which
  // counts as fresh.
  if (__builtin_sub_overflow(latest, skew, &age) || __builtin_sub_overflow(age, reject.time, &age) ||
      !(age < kFreshFor))
    return Shown::kNothing;
  const bool mine = (m_reads.isMyCustomer && m_reads.isMyCustomer(reject.account)) ||
                    (m_reads.isMyAllocationAccount && m_reads.isMyAllocationAccount(reject.account));
  if (!mine)
    return Shown::kNothing;

  UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr;
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  // Three answers in one pointer: null for no record, else whether the account is in-house. An
  // account without a record gets the plain box.
  const bool *inHouse = m_reads.inHouse ? m_reads.inHouse(reject.account) : nullptr;
  const bool offerLocate = reject.allowLocate && m_reads.showLocateOnReject && m_reads.showLocateOnReject() &&
                           inHouse != nullptr && *inHouse;
  if (offerLocate) {
    // The kind's row replaces the window still open: at most one is kept.
    const RejectWithLocateArgs args{.text = reject.text,
                                    .title = kTitle,
                                    .button = kButton,
                                    .account = reject.account,
                                    .symbol = reject.symbol,
                                    .quantity = reject.quantity};
    // A window that does not open falls through to the plain box, so the reject is not lost.
    if (windows != nullptr && windows->Open(kRejectWithLocateKind, args).opened) {
      if (notifier)
        notifier->PlaySound("");
      return Shown::kLocateWindow;
    }
    // No locate window in this program: the plain box tells the trader.
  }
  // The earlier window with this title is closed first, so repeated rejects do not pile up.
  if (windows)
    windows->DestroyByTitle(kTitle);
  if (notifier) {
    notifier->PlaySound("");
    BugOutLog(1, kRejectSource, __LINE__, "ErrBox Title[%s]message:%s", kTitle, reject.text.c_str());
    notifier->ShowModelessBox(reject.text, kTitle, plat::kMbOk | plat::kMbIconError);
  }
  return Shown::kBox;
}

// The module's place among the appliers' hooks: it answers the reject
// pop-up and nothing else.
class RejectPopupsModule::HookRelay final : public NullApplierHooks {
public:
  explicit HookRelay(RejectPopupsModule &module) : m_module(module) {}
  void ShowRejectPopup(const std::string &text, const std::string &account, plat::FileTime time,
                       const std::string &symbol, int32_t quantity, bool allowLocate) override {
    // The hook returns nothing, so what was shown is dropped here.
    m_module.ShowRejectPopup({.text = text,
                              .account = account,
                              .time = time,
                              .symbol = symbol,
                              .quantity = quantity,
                              .allowLocate = allowLocate});
  }

private:
  RejectPopupsModule &m_module;
};

// Constructor and destructor are defined here because the unique_ptr to HookRelay needs the
// complete class, which the header only declares.
RejectPopupsModule::RejectPopupsModule() = default;
RejectPopupsModule::~RejectPopupsModule() = default;

ModuleDeclaration RejectPopupsModule::Declare() const {
  return {.needs = Interfaces<StationRole, DocumentRouter, OrderAppliers, AccountChecks, ApplierSlots>(),
          .optional = {},
          .offers = Interfaces<RejectPopupsModule, RejectPopupShow>()};
}

void RejectPopupsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  DocumentRouter *router = context.Find<DocumentRouter>();
  OrderAppliers *appliers = context.Find<OrderAppliers>();
  AccountChecks *checks = context.Find<AccountChecks>();
  m_applierSlots = context.Find<ApplierSlots>();
  // Leaving early keeps m_popups empty, and ShowRejectPopup then answers kNothing.
  if (!station || !router || !appliers || !checks || !m_applierSlots) {
    BugOutLog(1, kRejectSource, __LINE__, "RejectPopupsModule::Connect() a module it needs is missing");
    return;
  }
  // The functions capture plain pointers to the other modules, so those must outlive m_popups.
  m_popups = std::make_unique<RejectPopups>(RejectPopupReads{
      .showRejPopUp = [station] { return station->Settings().showRejPopUp != 0; },
      .showLocateOnReject = [station] { return station->Settings().showLocateOnReject != 0; },
      .latestRouterMessageTime = [router] { return router->Intake().GetLastMessageTime(); },
      .clockSkew = [appliers] { return appliers->GetCurrentTimeSkew(); },
      .isMyCustomer = [checks](const std::string &account) { return checks->IsMyCustomer(account); },
      .isMyAllocationAccount = [checks](const std::string &account) { return checks->IsMyAllocationAccount(account); },
      .inHouse = [appliers](const std::string &account) -> const bool * {
        // The pointer leads into the customer record itself, so it is good only while that record
        // stays in place.
        const CustomerRecord *record = appliers->FindKtwCustomer(account);
        return record ? &record->inHouse : nullptr;
      },
      .notifier = [station] { return station->Ports().notifier; },
      .windows = [station] { return station->Ports().windows; }});
  m_relay = std::make_unique<HookRelay>(*this);
  // The slots are given the relay by reference; it has to stay alive until TearDown takes it out
  // again.
  m_applierSlots->AddHooks(*m_relay);
  context.Provide<RejectPopupsModule>(*this);
  context.Provide<RejectPopupShow>(*this);
}

void RejectPopupsModule::TearDown() {
  // Both are tested because a Connect that stopped early may have found the slots without making a
  // relay.
  if (m_applierSlots && m_relay)
    m_applierSlots->RemoveHooks(*m_relay);
}

RejectPopups::Shown RejectPopupsModule::ShowRejectPopup(const RejectPopupArgs &reject) {
  return m_popups ? m_popups->ShowRejectPopup(reject) : RejectPopups::Shown::kNothing;
}

} // namespace qel
