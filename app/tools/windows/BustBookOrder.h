#pragma once
// "Bust Book Order" (441): the desk trader picks one live execution of a book
// order by its quantity, price or id; the dialog checks the choice against
// the order's fills and hands back what the trade break is sent for.
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/deskbook/BookActions.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the dialog shows of the order.
struct BookBustFacts {
  std::string name{};
  // The side in execution form ("BOT", "SLD").
  std::string sideWord{};
  std::string symbol{};
  int32_t executedTotal = 0;
  std::vector<BookActionExecution> executions{};
};

class CBustBookOrder : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 441,
    kOrderName = 3711,
    kInstruction = 1842,
    kSymbol = 1905,
    kQuantity = 3762,
    kPrice = 1323,
    kExecution = 3768,
    kSend = 1259,
  };

  CBustBookOrder(plat::WindowServices &services, BookBustFacts facts);
  static const plat::DialogTemplate &Template();

  // After OK: the price text and quantity chosen and the execution found.
  std::string m_strPrice;
  std::string m_strExecutionId;
  int32_t m_nQuantity = 0;

protected:
  bool OnInitDialog() override;

private:
  void OnSend();
  // A line picked in one combo picks the same line in the other two.
  void SelectLine(int from);

  BookBustFacts m_facts;
};

} // namespace qel
