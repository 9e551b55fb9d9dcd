#pragma once
// The option exercise of the profit-and-loss windows (their command 20412):
// the credit-server gate, then the exercise dialog, a slot of the frame's
// window port; and the exercise ids this station's own orders carry, so that
// a new exercise never hands out one the router has already seen today.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/positions/OptionExerciseRequests.h"

namespace qel {

class DocumentWindows;
class DotOrder;

enum : int { kCmdExerciseOption = 20412 };

// What the command reads and calls, each asked afresh.
struct OptionExercisesReads {
  std::function<bool()> houseDesk; // the user's branch is an in-house desk branch
  std::function<bool()> creditServerUp;
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<DocumentWindows *()> windows;
  std::function<std::string()> stationId;
};

// The exercise dialog (OptionExerciseWindow) is found through the window
// port, where the positions' area offers it.
class OptionExercises final : public ExerciseIdRecord, public OptionExerciseRequests, public OptionExerciseIds {
public:
  static constexpr const char *kRefusedText = "Tarv6 connection is down.  Exercise NOT SENT.";

  explicit OptionExercises(OptionExercisesReads reads) : m_reads(std::move(reads)) {}

  // CBarDoc::ExerciseOptions: true when the dialog ran.
  bool ExerciseOptions(const std::string &account, const std::string &optionSymbol, int32_t quantity) override;
  // Greyed while the frame has no exercise dialog.
  bool CanExerciseOptions() const;

  // An order of this station whose group id is an exercise id marks that id
  // used (the fan-out hands over every order whose group letter is 'E').
  void RecordOptionExerciseOrder(DotOrder &order) override;
  bool IsExerciseIdUsed(const std::string &id) const override { return m_usedIds.contains(id); }
  void AddExerciseId(const std::string &id) override { m_usedIds.insert(id); }

private:
  OptionExerciseWindow *Window() const;

  OptionExercisesReads m_reads;
  std::set<std::string> m_usedIds;
};

class OptionExercisesModule final : public DocumentModule {
public:
  const char *Name() const override { return "Option exercise"; }
  ModuleDeclaration Declare() const override;
  // Takes the fan-out's exercise-id slot.
  void Connect(ModuleContext &context) override;
  void TearDown() override;
  OptionExercises *Exercises() { return m_exercises ? &*m_exercises : nullptr; }

private:
  std::optional<OptionExercises> m_exercises;
  OrderUpdateSlots *m_slots = nullptr;
};

} // namespace qel
