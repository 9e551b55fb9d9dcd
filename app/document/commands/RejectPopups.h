#pragma once
// The pop-up of an order reject. Rejects replayed at start-up, and rejects of
// accounts that are not the trader's, never pop up; a fresh reject of an
// in-house account offers the locate window, any other shows the plain
// reject box. The module answers the appliers' reject hook.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "platform/core/Clock.h"

namespace qel {

class ApplierSlots;
class DocumentWindows;
class UserNotifier;

// One reject as the appliers hand it over.
struct RejectPopupArgs {
  std::string text; // may be empty
  std::string account;
  plat::FileTime time = 0; // when the router stamped it, 100-ns units
  std::string symbol;
  int32_t quantity = 0;
  bool allowLocate = false;
};

// What the rules read, each asked afresh.
struct RejectPopupReads {
  std::function<bool()> showRejPopUp;       // "Input" "ShowRejPopUp"
  std::function<bool()> showLocateOnReject; // "Input" "ShowLocateOnReject"
  std::function<plat::FileTime()> latestRouterMessageTime;
  std::function<int64_t()> clockSkew; // the router's, 100-ns units
  std::function<bool(const std::string &account)> isMyCustomer;
  std::function<bool(const std::string &account)> isMyAllocationAccount;
  // Null: the account has no record; else whether it is in-house.
  std::function<const bool *(const std::string &account)> inHouse;
  std::function<UserNotifier *()> notifier;
  std::function<DocumentWindows *()> windows;
};

class RejectPopups {
public:
  static constexpr const char *kTitle = "Reject";
  static constexpr const char *kButton = "See Msgs tab for Details";
  static constexpr int64_t kFreshFor = 300LL * 10'000'000; // 300 s in 100-ns units

  explicit RejectPopups(RejectPopupReads reads) : m_reads(std::move(reads)) {}
  // What was shown: nothing, the locate window or the plain box.
  enum class Shown { kNothing, kLocateWindow, kBox };
  Shown ShowRejectPopup(const RejectPopupArgs &reject);

private:
  RejectPopupReads m_reads;
};

// The reject pop-up as the document's operation shows it (the appliers'
// rejects reach it through their hooks).
class RejectPopupShow {
public:
  virtual ~RejectPopupShow() = default;
  virtual RejectPopups::Shown ShowRejectPopup(const RejectPopupArgs &reject) = 0;
};

class RejectPopupsModule final : public DocumentModule, public RejectPopupShow {
public:
  RejectPopupsModule();
  ~RejectPopupsModule() override;
  const char *Name() const override { return "Reject pop-ups"; }
  ModuleDeclaration Declare() const override;
  // Joins the appliers' hooks as the receiver of their reject pop-ups.
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  RejectPopups::Shown ShowRejectPopup(const RejectPopupArgs &reject) override;

private:
  class HookRelay;
  std::unique_ptr<RejectPopups> m_popups;
  std::unique_ptr<HookRelay> m_relay;
  ApplierSlots *m_applierSlots = nullptr;
};

} // namespace qel
