// "Change Customer for Pair" over the document's pairs: the chooser lists
// the day's pairs, and after the router heard of the change each of the
// pair's orders moves through the blotter's change of customer.
#include <fmt/printf.h>

#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/document/BarDoc.h"
#include "app/orders/DotOrder.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/windows/ArbChangeCust.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/OrderEntryPorts.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kFramePairAccountSource = "BarDoc.cpp";

// The day's pairs in key order, listed as the chooser shows groups.
class FramePairAccountChoices final : public CrossChooserView {
public:
  FramePairAccountChoices(CBarDoc &doc, ArbCollection &pairs, const BlotterCurrentGroups *groups)
      : m_doc(doc), m_pairs(pairs), m_groups(groups) {}
  std::vector<CrossListing> ListCrosses() override {
    std::vector<CrossListing> listed;
    for (const Arb *pair : m_pairs.GetAllPairs())
      listed.push_back(
          {.key = pair->m_key, .branch = pair->m_branch, .station = pair->m_stationID, .group = pair->m_arbID});
    return listed;
  }
  // The pair the blotter's selection made the document's current one.
  std::string SelectedCrossKey() override {
    const std::optional<GroupKey> *current = m_groups ? &m_groups->CurrentDeskGroup() : nullptr;
    if (!current || !*current || (*current)->kind != kOlvPair)
      return {};
    const Arb *pair = m_pairs.Find((*current)->branch, (*current)->station, (*current)->id);
    return pair ? pair->m_key : std::string();
  }
  bool IsMyBranch(const std::string &branch) override { return m_doc.IsMyBranch(branch); }
  bool CanTradeAccount(const std::string &account) override { return m_doc.CanTradeAccount(account); }

private:
  CBarDoc &m_doc;
  ArbCollection &m_pairs;
  const BlotterCurrentGroups *m_groups;
};

} // namespace

PairCustomerChoice FrameOrderDialogs::RunArbChangeCust() {
  DocumentPairs *engine = m_pairs ? m_pairs->Engine() : nullptr;
  ArbCollection *pairs = engine ? engine->Collection() : nullptr;
  if (!pairs)
    return {};
  FramePairAccountChoices choices(m_doc, *pairs, m_currentGroups);
  CArbChangeCust dialog(m_services, choices, m_actionViews);
  if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk || !dialog.m_pCross)
    return {};
  return PairCustomerChoice{.ok = true,
                            .branch = dialog.m_pCross->branch,
                            .station = dialog.m_pCross->station,
                            .pairId = dialog.m_pCross->group,
                            .customer = dialog.GetCustomer()};
}

void FrameOrderDialogs::ChangePairAccount(const PairCustomerChoice &choice) {
  DocumentPairs *engine = m_pairs ? m_pairs->Engine() : nullptr;
  ArbCollection *pairs = engine ? engine->Collection() : nullptr;
  Arb *pair = pairs ? pairs->Find(choice.branch, choice.station, choice.pairId) : nullptr;
  olvBusinessLogic *sender = m_blotterLogic ? m_blotterLogic->Logic() : nullptr;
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
      BugOutLog(1, kFramePairAccountSource, __LINE__,
                "CBarDoc::OnChangePairAccount() %s: the change of %s did not go out; the orders after it keep their "
                "account",
                pair->m_description.c_str(), order->GetOrderKey().c_str());
      return;
    }
  }
  const std::string question =
      fmt::sprintf("Use account %s for the next orders of the pair %s?", choice.customer, pair->m_description);
  if (m_services.prompt().MessageBox(m_owner.GetSafeHwnd(), question, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) !=
      plat::kIdYes)
    return;
  pair->m_customer1 = pair->m_customer2 = choice.customer;
  ArbTemplateCollection *templates = engine->Templates();
  for (const auto &[key, arbTemplate] : templates ? templates->Templates() : decltype(templates->Templates()){}) {
    if (arbTemplate.get() != pair->m_template)
      continue;
    arbTemplate->m_customer1 = arbTemplate->m_customer2 = choice.customer;
    if (!arbTemplate->Save(templates->GetHost()))
      BugOutLog(1, kFramePairAccountSource, __LINE__, "CBarDoc::OnChangePairAccount() %s: template not saved",
                arbTemplate->m_description.c_str());
  }
  pair->OnChange();
}

PairCustomerChoice FramePorts::RunArbChangeCust() {
  return m_orderDialogs ? m_orderDialogs->RunArbChangeCust() : PairCustomerChoice{};
}

void FramePorts::ChangePairAccount(const PairCustomerChoice &choice) {
  if (m_orderDialogs)
    m_orderDialogs->ChangePairAccount(choice);
}

} // namespace qel
