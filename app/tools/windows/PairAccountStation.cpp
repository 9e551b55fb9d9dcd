/*
 * Lets the trader pick one of the day's pairs and a new account, then moves the pair's orders to
 * that account. The two public methods are separate steps: the first runs the chooser and returns
 * plain ids, the second looks the pair up again from those ids and sends the changes. Both ask the
 * engine source afresh, so no pair pointer is held between them. Once the orders have moved, the
 * trader may also make the account the default for the pair and its template.
 */
#include "app/tools/windows/PairAccountStation.h"

#include <fmt/printf.h>

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/BlotterOperations.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/CurrentPairChoice.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/windows/ArbChangeCust.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The log lines carry this source name, while the line numbers logged with it are those of this
// file.
constexpr const char *kPairAccountStationSource = "BarDoc.cpp";

// The day's pairs in key order, listed as the chooser shows groups.
class PairAccountStationChoices final : public CrossChooserView {
public:
  PairAccountStationChoices(const PairAccountStation::Roles &roles, ArbCollection &pairs)
      : m_roles(roles), m_pairs(pairs) {}
  std::vector<CrossListing> ListCrosses() override {
    std::vector<CrossListing> listed;
    for (const Arb *pair : m_pairs.GetAllPairs())
      listed.push_back(
          {.key = pair->m_key, .branch = pair->m_branch, .station = pair->m_stationID, .group = pair->m_arbID});
    return listed;
  }
  // The pair the blotter's selection made the document's current one.
  std::string SelectedCrossKey() override {
    // Without a current-pair role, without a selection, or when the selected pair is no longer in
    // the collection, the key is empty and nothing is preselected.
    const std::optional<PairIds> current = m_roles.current ? m_roles.current->CurrentPair() : std::nullopt;
    if (!current)
      return {};
    const Arb *pair = m_pairs.Find(current->branch, current->station, current->pairId);
    return pair ? pair->m_key : std::string();
  }
  bool IsMyBranch(const std::string &branch) override { return m_roles.branches.IsMyBranch(branch); }
  bool CanTradeAccount(const std::string &account) override { return m_roles.rights.CanTradeAccount(account); }

private:
  const PairAccountStation::Roles &m_roles;
  ArbCollection &m_pairs;
};

} // namespace

PairCustomerChoice PairAccountStation::RunArbChangeCust() {
  DocumentPairs *engine = m_roles.pairs.Engine();
  ArbCollection *pairs = engine ? engine->Collection() : nullptr;
  if (!pairs || !m_customers)
    return {};
  // The dialog works on a reference to these choices, so they are declared first and outlive it.
  PairAccountStationChoices choices(m_roles, *pairs);
  CArbChangeCust dialog(m_services, choices, *m_customers);
  // OK with no pair selected counts as a cancel: the caller gets a default choice.
  if (dialog.DoModal(m_owner) != plat::kIdOk || !dialog.m_pCross)
    return {};
  return PairCustomerChoice{.ok = true,
                            .branch = dialog.m_pCross->branch,
                            .station = dialog.m_pCross->station,
                            .pairId = dialog.m_pCross->group,
                            .customer = dialog.GetCustomer()};
}

void PairAccountStation::ChangePairAccount(const PairCustomerChoice &choice) {
  DocumentPairs *engine = m_roles.pairs.Engine();
  ArbCollection *pairs = engine ? engine->Collection() : nullptr;
  Arb *pair = pairs ? pairs->Find(choice.branch, choice.station, choice.pairId) : nullptr;
  BlotterOperations *sender = m_roles.blotter;
  // Without a sender nothing changes at all, not even the pair's default account.
  if (!pair || !sender)
    return;
  // Every order of the pair moves: the router was told the whole pair moved,
  // and an order left behind (one that went out as an element, say) would
  // keep the pair split over two accounts. A change that could not go out
  // ends the walk: the trader has its box, and the orders after it stay.
  for (PairOrderView *view : PairOrdersToMove(*pair)) {
    DotOrder *order = engine->OrderOf(view);
    if (order &&
        !sender->SendCustomerChange(*order, choice.customer, "TABLE", "NOREP", "NOCOMMISSION", "NOEXCUST", "")) {
      BugOutLog(1, kPairAccountStationSource, __LINE__,
                "CBarDoc::OnChangePairAccount() %s: the change of %s did not go out; the orders after it keep their "
                "account",
                pair->m_description.c_str(), order->GetOrderKey().c_str());
      // Leaving here also skips the question below, so the pair and its template keep their
      // account. Orders already sent are not moved back.
      return;
    }
  }
  const std::string question =
      fmt::sprintf("Use account %s for the next orders of the pair %s?", choice.customer, pair->m_description);
  // Any answer but Yes keeps the old default for later orders; the existing orders have moved by
  // now either way.
  if (m_services.prompt().MessageBox(m_owner, question, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
    return;
  pair->m_customer1 = pair->m_customer2 = choice.customer;
  ArbTemplateCollection *templates = engine->Templates();
  // A null template collection gives an empty map here, so the loop simply does not run.
  for (const auto &[key, arbTemplate] : templates ? templates->Templates() : decltype(templates->Templates()){}) {
    if (arbTemplate.get() != pair->m_template)
      continue;
    arbTemplate->m_customer1 = arbTemplate->m_customer2 = choice.customer;
    // A failed save is only logged: the template in memory keeps the new account, and the pair is
    // still notified below.
    if (!arbTemplate->Save(templates->GetHost()))
      BugOutLog(1, kPairAccountStationSource, __LINE__, "CBarDoc::OnChangePairAccount() %s: template not saved",
                arbTemplate->m_description.c_str());
  }
  pair->OnChange();
}

} // namespace qel
