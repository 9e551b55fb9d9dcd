#pragma once
// Fills of orders worked away from the station ("on the street"), booked by
// hand through the fill ticket, and the allocation the profit-and-loss
// windows start. Both need the credit server (or a house desk); both go
// through windows and logic the frame and the blotter provide, and without
// them they do nothing.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/BlotterOperations.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/allocations/WindowAllocation.h"
#include "app/ui/context/CommandWindows.h"

namespace qel {

class DocumentWindows;
class DotOrder;

// What the commands read, each asked afresh.
struct StreetFillReads {
  std::function<bool()> tarv6Available;
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<DocumentWindows *()> windows;
  std::function<BlotterOperations *()> blotter;
};

class StreetFills final : public StreetFillDesk, public WindowAllocation {
public:
  static constexpr const char *kFillRefused = "Tarv6 connection is down.  Fill NOT SENT.";
  static constexpr const char *kAllocationRefused = "Tarv6 connection is down.  Allocation not allowed.";
  static constexpr const char *kMultiple = kStreetFillMultiple;

  explicit StreetFills(StreetFillReads reads) : m_reads(std::move(reads)) {}

  // The ticket's fields for one order.
  static StreetFillTicket Prefill(DotOrder &order);

  int FillOnTheStreet(std::vector<DotOrder *> orders) override;
  int FillOneOnTheStreet(DotOrder *order) override;
  // The three values of a profit-and-loss window's allocation request: the
  // branch (empty: none), the side text and the symbol.
  void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) override;

  // Greyed while the frame has no fill ticket, or no blotter logic to
  // allocate through.
  bool CanFillOnTheStreet() const;
  bool CanAllocateFromWindow() const;

private:
  bool Gate(const char *refusal);
  StreetFillWindow *Window() const;
  int RunTicket(const StreetFillTicket &ticket, const char *caller);

  StreetFillReads m_reads;
};

class StreetFillsModule final : public DocumentModule {
public:
  const char *Name() const override { return "Street fills"; }
  ModuleDeclaration Declare() const override;
  // Offers the fills to the blotter as its StreetFillDesk; the blotter's
  // logic comes at the hand-over, so it may connect after this module.
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void TearDown() override;
  StreetFills *Fills() { return m_fills ? &*m_fills : nullptr; }

private:
  std::optional<StreetFills> m_fills;
  BlotterOperations *m_blotter = nullptr;
};

} // namespace qel
