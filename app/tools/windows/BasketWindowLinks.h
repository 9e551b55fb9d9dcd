#pragma once
// What the basket money windows' station keeps for the basket windows the
// frame still answers: the template and account the analysis window's
// buttons left for the basket manager and the index position window, the
// P&L modifiers dialog a template's editor runs, and the basket order
// ticket the analysis window's Send reloads. Offered by the baskets'
// window area.
#include <functional>
#include <string>
#include <vector>

namespace qel {

class Basket;
struct FillAdjustment;

class BasketWindowLinks {
public:
  virtual ~BasketWindowLinks() = default;
  // What the analysis window left for the basket manager; empty when
  // nothing.
  virtual const std::string &TemplateToModify() const = 0;
  // The basket manager opened the marked template's editor.
  virtual void ClearTemplateToModify() = 0;
  // The index position command takes the account once.
  virtual std::string TakeIndexPositionAccount() = 0;
  // Reloads and raises a visible basket order ticket: false when none is
  // open to take the current basket. Null takes it back.
  virtual void SetTicketReload(std::function<bool()> reload) = 0;
  // Runs "Basket P&L Modifiers" over the list (a basket's, which gives the
  // fill cost, or a template's: no basket); true when the user saved it.
  virtual bool RunPLModifiers(std::vector<FillAdjustment> &modifiers, const Basket *basket) = 0;
};

} // namespace qel
