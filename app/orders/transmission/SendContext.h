#pragma once
// What one order carries through the send path: the request as the caller
// gave it, the facts found once before the first step, what the steps learn
// on the way (the destination, the credit form) and the rule that finds the
// order and its security again after a box. Each step is a named unit that
// reads and writes the context and says whether the order goes on.
#include <cstdint>
#include <optional>
#include <string>

#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityFacts.h"

namespace qel {

class DotOrder;

// The order as its sender asks for it.
struct SendRequest {
  std::string orderText;
  std::string side;
  int32_t quantity = 0;
  std::string symbol;
  std::string priceText;
  std::string customer;
  std::string route;
  std::string timeInForce;
  std::string branch;
  int32_t rateLimitFlag = 0;
  double priceNumber = 0;
  bool creditCheck = false;
  bool limitCheck = false;
  bool sideCheck = false;
  bool modification = false;
  // The order a change replaces; found again by key after every box.
  DotOrder *original = nullptr;
};

// How the credit step weighs the order, decided before it runs.
struct CreditForm {
  // The side the credit step works with; side resolution may turn a sale
  // into a short sale here (and in the order text) without changing the
  // request's own side.
  std::string side;
  bool runSideResolution = false;
  bool runCreditChecks = false;
  bool isSpread = false;
  // The server form is chosen once, when the session's server is live: a
  // server that cannot answer then refuses the order.
  enum class Check { kNone, kServer, kLocal };
  Check check = Check::kNone;
};

struct SendContext {
  SendRequest request;
  // Found once before the first step.
  std::string userBranch;
  bool desk = false;
  bool isMaster = false;
  std::optional<SecurityFacts> security;
  std::optional<CustomerFacts> customer;
  char openClose = 0; // 'O', 'C' or 0 for options
  // The router's queue for the route (the destination step sets it).
  std::string destination;
  CreditForm credit;
  // 1 when the router session took the message (the last step sets it).
  int result = 0;

  // Boxes and dialogs run the loop: router messages may change or replace
  // what we hold, so a step that showed one calls this before the next step
  // reads the security or the original order. The security is looked up
  // again only when a loop ran a handler since the snapshot was taken (a
  // snapshot of unknown age is always taken again).
  void RefreshAfterBox();
  // The security's snapshot as it is now (null without a symbol or source).
  std::optional<SecurityFacts> LookupSecurity() const;
  // Takes the security's snapshot now and notes when.
  void TakeSecurity();
  // The loops' handler runs (plat::HandlerRunCount) when the snapshot was
  // taken; none when it was set from outside.
  std::optional<uint64_t> securityTakenAt;

  // Where RefreshAfterBox looks (null: nothing is looked up again).
  SendPathLinks *links = nullptr;
  std::string originalKey;
};

enum class SendVerdict { kGo, kStop };

class SendStep {
public:
  virtual ~SendStep() = default;
  // For the trace of a step that failed.
  virtual const char *Name() const = 0;
  // kStop refuses the order; the step has told the user why.
  virtual SendVerdict Run(SendContext &context) = 0;
};

// The steps the limit, permission and credit code provides, in the places
// the send path runs them.
struct CheckSteps {
  SendStep *permission = nullptr;
  SendStep *registration = nullptr;
  SendStep *branchAuthority = nullptr;
  SendStep *limits = nullptr;
  SendStep *stoppedAccount = nullptr;
  SendStep *credit = nullptr;
};

} // namespace qel
