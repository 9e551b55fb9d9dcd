#include "app/document/commands/RejectPopups.h"

#include <utility>

#include "app/document/AppliersModule.h"
#include "app/document/CommandsModule.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentRoles.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kRejectSource = "BarDoc.cpp";

} // namespace

RejectPopups::Shown RejectPopups::ShowRejectPopup(const RejectPopupArgs &reject) {
  // The router's text is shown and logged as it came, never as a format.
  BugOutLog(3, kRejectSource, __LINE__, "CBarDoc::ShowRejectPopup() %s", reject.text.c_str());
  const bool warning = reject.text.find("REJ-WARNING") != std::string::npos;
  if (!warning && !(m_reads.showRejPopUp && m_reads.showRejPopUp()))
    return Shown::kNothing;
  // Old rejects replayed at start-up never pop up.
  const int64_t skew = m_reads.clockSkew ? m_reads.clockSkew() : 0;
  const plat::FileTime latest = m_reads.latestRouterMessageTime ? m_reads.latestRouterMessageTime() : 0;
  // The stamp is the router's: one so far off that the age cannot be told
  // is as old as can be.
  int64_t age = 0;
  if (__builtin_sub_overflow(latest, skew, &age) || __builtin_sub_overflow(age, reject.time, &age) ||
      !(age < kFreshFor))
    return Shown::kNothing;
  const bool mine = (m_reads.isMyCustomer && m_reads.isMyCustomer(reject.account)) ||
                    (m_reads.isMyAllocationAccount && m_reads.isMyAllocationAccount(reject.account));
  if (!mine)
    return Shown::kNothing;

  UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr;
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  const bool *inHouse = m_reads.inHouse ? m_reads.inHouse(reject.account) : nullptr;
  const bool offerLocate = reject.allowLocate && m_reads.showLocateOnReject && m_reads.showLocateOnReject() &&
                           inHouse != nullptr && *inHouse;
  if (offerLocate) {
    if (auto *locate = dynamic_cast<RejectWindows *>(windows)) {
      locate->DestroyRejectWithLocate();
      const RejectWindowResult result = locate->ShowRejectWithLocate({.text = reject.text,
                                                                      .title = kTitle,
                                                                      .button = kButton,
                                                                      .account = reject.account,
                                                                      .symbol = reject.symbol,
                                                                      .quantity = reject.quantity});
      if (result.shown) {
        if (notifier)
          notifier->PlaySound("");
        return Shown::kLocateWindow;
      }
    }
    // No locate window in this program: the plain box tells the trader.
  }
  if (windows)
    windows->DestroyByTitle(kTitle);
  if (notifier) {
    notifier->PlaySound("");
    BugOutLog(1, kRejectSource, __LINE__, "ErrBox Title[%s]message:%s", kTitle, reject.text.c_str());
    notifier->ShowModelessBox(reject.text, kTitle, plat::kMbOk | plat::kMbIconError);
  }
  return Shown::kBox;
}

// Everything the appliers ask goes on to the hooks in place when the module
// connected; only the reject pop-up is answered here.
class RejectPopupsModule::HookRelay final : public ApplierHooks {
public:
  HookRelay(ApplierHooks &inner, RejectPopupsModule &module) : m_inner(inner), m_module(module) {}
  ApplierHooks &Inner() { return m_inner; }

  void NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override {
    m_inner.NotifyOrderUpdate(order, admin, report);
  }
  void AddOrderToBlotter(DotOrder &order) override { m_inner.AddOrderToBlotter(order); }
  void ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) override {
    m_inner.ApplyExecutionToPositions(order, quantity, price);
  }
  void UpdatePositionWindows(DotOrder &order) override { m_inner.UpdatePositionWindows(order); }
  void RefreshCustomerPL(const std::string &account) override { m_inner.RefreshCustomerPL(account); }
  void AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time, std::string_view text) override {
    m_inner.AddReport(report, order, time, text);
  }
  bool IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                      bool asReport) override {
    return m_inner.IsIgnoredOrder(branch, account, symbol, asReport);
  }
  bool IsKnownAccount(const std::string &account) override { return m_inner.IsKnownAccount(account); }
  bool IsMyBranch(const std::string &branch) override { return m_inner.IsMyBranch(branch); }
  void ShowRejectPopup(const std::string &text, const std::string &account, plat::FileTime time,
                       const std::string &symbol, int32_t quantity, bool allowLocate) override {
    m_module.ShowRejectPopup({.text = text,
                              .account = account,
                              .time = time,
                              .symbol = symbol,
                              .quantity = quantity,
                              .allowLocate = allowLocate});
  }
  void OnConditionalOrderUpdate(DotOrder &order) override { m_inner.OnConditionalOrderUpdate(order); }
  void OnConditionalAdmin(DotOrder &order, double price) override { m_inner.OnConditionalAdmin(order, price); }
  void OnConditionalReject(DotOrder *order) override { m_inner.OnConditionalReject(order); }
  bool SendCustomChange(const CustomChangeRecord &change, int32_t quantity) override {
    return m_inner.SendCustomChange(change, quantity);
  }
  bool SendToRouter(const std::string &destination, char type, const std::string &text) override {
    return m_inner.SendToRouter(destination, type, text);
  }
  void OnOrderListMessage(std::string_view text) override { m_inner.OnOrderListMessage(text); }
  void OnQuoteMessage(std::string_view text) override { m_inner.OnQuoteMessage(text); }
  void WriteSetting(const std::string &section, const std::string &key, const std::string &value) override {
    m_inner.WriteSetting(section, key, value);
  }

private:
  ApplierHooks &m_inner;
  RejectPopupsModule &m_module;
};

RejectPopupsModule::RejectPopupsModule() = default;
RejectPopupsModule::~RejectPopupsModule() = default;

void RejectPopupsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  DocumentRouter *router = context.Find<DocumentRouter>();
  OrderAppliers *appliers = context.Find<OrderAppliers>();
  CommandsModule *commands = context.Find<CommandsModule>();
  m_appliersModule = context.Find<AppliersModule>();
  if (!station || !router || !appliers || !commands || !m_appliersModule) {
    BugOutLog(1, kRejectSource, __LINE__, "RejectPopupsModule::Connect() a module it needs is missing");
    return;
  }
  m_popups = std::make_unique<RejectPopups>(RejectPopupReads{
      .showRejPopUp = [station] { return station->Settings().showRejPopUp != 0; },
      .showLocateOnReject = [station] { return station->Settings().showLocateOnReject != 0; },
      .latestRouterMessageTime = [router] { return router->Intake().GetLastMessageTime(); },
      .clockSkew = [appliers] { return appliers->GetCurrentTimeSkew(); },
      .isMyCustomer = [commands](const std::string &account) { return commands->Checks().IsMyCustomer(account); },
      .isMyAllocationAccount =
          [commands](const std::string &account) { return commands->Checks().IsMyAllocationAccount(account); },
      .inHouse = [appliers](const std::string &account) -> const bool * {
        const CustomerRecord *record = appliers->FindKtwCustomer(account);
        return record ? &record->inHouse : nullptr;
      },
      .notifier = [station] { return station->Ports().notifier; },
      .windows = [station] { return station->Ports().windows; }});
  m_relay = std::make_unique<HookRelay>(appliers->Hooks(), *this);
  m_appliersModule->SetHooks(m_relay.get());
  context.Provide<RejectPopupsModule>(*this);
}

void RejectPopupsModule::TearDown() {
  // The appliers go back to the hooks they had before.
  if (m_appliersModule && m_relay)
    m_appliersModule->SetHooks(&m_relay->Inner());
}

RejectPopups::Shown RejectPopupsModule::ShowRejectPopup(const RejectPopupArgs &reject) {
  return m_popups ? m_popups->ShowRejectPopup(reject) : RejectPopups::Shown::kNothing;
}

} // namespace qel
