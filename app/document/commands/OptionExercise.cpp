/*
 * Sends an option exercise to the frame's dialog and tracks which exercise ids are taken. A
 * request first passes the credit-server gate, then needs a dialog, and returns false if either
 * stops it. Orders arrive by a separate path, through the slot that Connect() fills, and add their
 * ids to the set that the id lookups read. The module owns the exercise object and shares its
 * address, so Connect() must build it before handing it out.
 */
#include "app/document/commands/OptionExercise.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

OptionExerciseWindow *OptionExercises::Window() const {
  return FindWindowView<OptionExerciseWindow>(m_reads.windows ? m_reads.windows() : nullptr);
}

bool OptionExercises::CanExerciseOptions() const { return Window() != nullptr; }

bool OptionExercises::ExerciseOptions(const std::string &account, const std::string &optionSymbol, int32_t quantity) {
  // A reader that is not set counts as "no", so with neither houseDesk nor creditServerUp set the
  // request is refused.
  const bool houseDesk = m_reads.houseDesk && m_reads.houseDesk();
  if (!houseDesk && !(m_reads.creditServerUp && m_reads.creditServerUp())) {
    if (m_reads.reportTarv6Down)
      m_reads.reportTarv6Down(kRefusedText);
    return false;
  }
  OptionExerciseWindow *window = Window();
  if (!window) {
    BugOutLog(2, "BarDoc.cpp", __LINE__, "CBarDoc::ExerciseOptions() no exercise dialog in this station: %s %s",
              account.c_str(), optionSymbol.c_str());
    return false;
  }
  window->RunOptionExercise(account, optionSymbol, quantity);
  return true;
}

void OptionExercises::RecordOptionExerciseOrder(DotOrder &order) {
  const std::string &id = order.GetExtraItemG();
  if (id.empty())
    return;
  // With no stationId reader nothing is recorded, since ownership of the order can't be
  // established.
  if (m_reads.stationId && order.GetStationID() == m_reads.stationId())
    m_usedIds.insert(id);
}

ModuleDeclaration OptionExercisesModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditServerState, OrderUpdateSlots>(),
          .optional = {},
          .offers = Interfaces<OptionExercisesModule, OptionExercises, OptionExerciseRequests, OptionExerciseIds>()};
}

void OptionExercisesModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  CreditServerState *credit = context.Find<CreditServerState>();
  m_slots = context.Find<OrderUpdateSlots>();
  if (!station || !credit || !m_slots) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "OptionExercisesModule::Connect() a module it needs is missing");
    // The slots may have been found while another module was not; clearing the pointer keeps
    // TearDown() from resetting a slot this module never took.
    m_slots = nullptr;
    return;
  }
  // The readers capture pointers, not values, so a later change of branch or station id shows at
  // the next call.
  m_exercises.emplace(
      OptionExercisesReads{.houseDesk = [station] { return IsHouseDeskBranch(station->Branch()); },
                           .creditServerUp = [credit] { return credit->IsTarv6Available(); },
                           .reportTarv6Down = [credit](const std::string &text) { credit->ReportTarv6Down(text); },
                           .windows = [station] { return station->Ports().windows; },
                           .stationId = [station] { return station->Identity().stationId; }});
  m_slots->SetExerciseIds(&*m_exercises);
  context.Provide<OptionExercisesModule>(*this);
  context.Provide<OptionExercises>(*m_exercises);
  context.Provide<OptionExerciseRequests>(*m_exercises);
  context.Provide<OptionExerciseIds>(*m_exercises);
}

void OptionExercisesModule::TearDown() {
  // The slot holds a raw pointer into m_exercises, so it is emptied here while m_slots is still
  // known.
  if (m_slots)
    m_slots->SetExerciseIds(nullptr);
  m_slots = nullptr;
}

} // namespace qel
