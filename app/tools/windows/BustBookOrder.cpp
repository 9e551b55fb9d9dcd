/*
 * Shows the live executions of one order in three parallel drop lists and turns the line picked
 * into the values the caller reads after OK. OnInitDialog fills the lists, SelectLine keeps them
 * on the same line, and OnSend has CheckBookBustChoice judge the chosen texts. No trade break is
 * sent from here: the result members are set just before the dialog ends with kIdOk, so after a
 * cancel they still hold their initial values.
 */
#include "app/tools/windows/BustBookOrder.h"

#include "app/tools/deskbook/BookDialogRules.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CBustBookOrder::Template() {
  // Built on the first call and kept from then on, so the reference handed to the base class stays
  // valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Bust Book Order";
    t.cx = 220;
    t.cy = 112;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Order Name", 8, 8, 50, 8),
        Ctl(kOrderName, ControlKind::kStatic, "", 62, 8, 150, 8),
        Ctl(-1, ControlKind::kStatic, "Instruction", 8, 20, 50, 8),
        Ctl(kInstruction, ControlKind::kStatic, "", 62, 20, 60, 8),
        Ctl(-1, ControlKind::kStatic, "Symbol", 8, 32, 50, 8),
        Ctl(kSymbol, ControlKind::kStatic, "", 62, 32, 100, 8),
        Ctl(-1, ControlKind::kStatic, "Quantity", 8, 48, 60, 8),
        Ctl(-1, ControlKind::kStatic, "Price", 74, 48, 60, 8),
        Ctl(-1, ControlKind::kStatic, "Execution", 140, 48, 72, 8),
        Ctl(kQuantity, ControlKind::kDropList, "", 8, 58, 60, 80, plat::kCsVScroll),
        Ctl(kPrice, ControlKind::kDropList, "", 74, 58, 60, 80, plat::kCsVScroll),
        Ctl(kExecution, ControlKind::kDropList, "", 140, 58, 72, 80, plat::kCsVScroll),
        Ctl(kSend, ControlKind::kButton, "&Send", 52, 90, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 118, 90, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CBustBookOrder::CBustBookOrder(plat::WindowServices &services, BookBustFacts facts)
    : CDialogModel(services, Template()), m_facts(std::move(facts)) {
  OnCommand(kSend, [this] { OnSend(); });
  for (const int id : {kQuantity, kPrice, kExecution})
    OnCommand(
        id, [this, id] { SelectLine(id); }, plat::kCbnSelChange);
}

bool CBustBookOrder::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetText(kOrderName, m_facts.name);
  s.SetText(kInstruction, m_facts.sideWord);
  s.SetText(kSymbol, m_facts.symbol);
  for (const BookActionExecution &execution : m_facts.executions) {
    if (!execution.liveFill)
      continue;
    s.AddString(kQuantity, dov::FormatInteger(execution.quantity, true));
    s.AddString(kPrice, dov::FormatPrice4(execution.price, false));
    s.AddString(kExecution, execution.executionId);
  }
  return true;
}

void CBustBookOrder::SelectLine(int from) {
  plat::ControlSurface &s = Surface();
  const int line = s.GetCurSel(from);
  for (const int id : {kQuantity, kPrice, kExecution})
    if (id != from)
      s.SetCurSel(id, line);
}

void CBustBookOrder::OnSend() {
  plat::ControlSurface &s = Surface();
  // Without a selection the text is empty, and the check is left to refuse it.
  auto chosen = [&s](int id) {
    const int line = s.GetCurSel(id);
    return line < 0 ? std::string() : s.GetItemText(id, line);
  };
  const std::string quantityText = chosen(kQuantity);
  const std::string priceText = chosen(kPrice);
  const BookBustChoice choice = CheckBookBustChoice(m_facts.executions, m_facts.executedTotal, quantityText, priceText);
  if (!choice.refusal.empty()) {
    MessageBox(choice.refusal, "QEL",
               choice.systemModal ? plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal : plat::kMbOk);
    // Focus 0 is the price and 1 the quantity; another value leaves the focus alone. The dialog
    // stays open for a new choice.
    if (choice.focus == 0)
      s.SetFocus(kPrice);
    else if (choice.focus == 1)
      s.SetFocus(kQuantity);
    return;
  }
  m_strPrice = priceText;
  m_strExecutionId = choice.executionId;
  m_nQuantity = choice.quantity;
  EndDialog(plat::kIdOk);
}

} // namespace qel
