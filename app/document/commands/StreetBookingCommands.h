#pragma once
// The Booking menu's tickets for trades done on the street: stock (command
// 20051), option (20122) and bond (20515). Each passes the credit-server gate
// and then opens a new ticket of its kind through the frame's window port; a
// frame without the kind leaves the command greyed, as does an options-only
// station for the stock and bond tickets and a trader without options for
// the option ticket.
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class DocumentWindows;

enum : int {
  kCmdStockOrderOnTheStreet = 20051,
  kCmdOptionOrderOnTheStreet = 20122,
  kCmdBondOrderOnTheStreet = 20515,
};

// What the commands read and call, each asked afresh.
struct StreetBookingReads {
  std::function<bool()> optionsOnly;     // started with "-optionsonly"
  std::function<bool()> noOptionsTrader; // the trader change said "NoOpt" Y
  std::function<bool()> tarv6Available;  // the credit-server gate (a house desk always passes)
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<DocumentWindows *()> windows;
};

class StreetBookingCommands {
public:
  static constexpr const char *kRefusedText = "Tarv6 connection is down.  Order not allowed.";
  static constexpr const char *kStockKind = kStockOrderOnTheStreetKind.text;
  static constexpr const char *kOptionKind = kOptionOrderOnTheStreetKind.text;
  static constexpr const char *kBondKind = kBondOrderOnTheStreetKind.text;

  explicit StreetBookingCommands(StreetBookingReads reads) : m_reads(std::move(reads)) {}

  // True when a ticket opened.
  bool OnStockOrderOnTheStreet();
  bool OnOptionOrderOnTheStreet();
  bool OnBondOrderOnTheStreet();
  bool OnUpdateStockOrderOnTheStreet() const;
  bool OnUpdateOptionOrderOnTheStreet() const;
  bool OnUpdateBondOrderOnTheStreet() const;

private:
  // The window port when a ticket may open: refused (and said) while the
  // credit server is down; null without a port.
  DocumentWindows *OpenGate();
  bool HasKind(const char *kind) const;
  bool Is(const std::function<bool()> &read) const { return read && read(); }

  StreetBookingReads m_reads;
};

class StreetBookingModule final : public DocumentModule {
public:
  const char *Name() const override { return "Street booking commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  StreetBookingCommands *Commands() { return m_commands ? &*m_commands : nullptr; }

private:
  std::optional<StreetBookingCommands> m_commands;
};

} // namespace qel
