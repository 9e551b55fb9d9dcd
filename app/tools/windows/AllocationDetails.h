#pragma once
// "Allocation Details": one allocation of the store in full, text form or
// dialect form: its orders, its accounts, its method and the side, executed
// quantity, symbol and average price of its orders. It changes nothing;
// besides viewing it prints the allocation and copies it as tab-separated
// text.
#include <string>

#include "app/tools/windows/AllocationWindowViews.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CAllocation;
class TypeXAllocation;

class CAllocationDetails : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 155,
    kCustomers = 1719,
    kOrders = 1256,
    kSummary = 2542,
    kId = 1755,
    kMethod = 1746,
    kOrdersGroup = 1757,
    kCustomersGroup = 1758,
    // The menu's "&File" > "&Print" and "&Edit" > "&Copy"; Ctrl+C copies.
    kFilePrint = 57607,
    kEditCopy = 57634,
  };
  static constexpr const char *kFooterNote =
      "This report is not to be relied upon as an official confirmation of any trade.";

  CAllocationDetails(plat::WindowServices &services, const CAllocation *allocation, AllocationDetailsSettings settings);
  CAllocationDetails(plat::WindowServices &services, const TypeXAllocation *allocation,
                     AllocationDetailsSettings settings);
  static const plat::DialogTemplate &Template();

  void OnFilePrint();
  void OnEditCopy();
  // The texts print and copy give.
  std::string PrintHeader() const;
  std::string CopyText() const;

  CListCtrlEx &Orders() { return m_ordersList; }
  CListCtrlEx &Customers() { return m_customersList; }
  bool HasExtraColumn() const { return m_settings.showExtraCustomerField; }

protected:
  bool OnInitDialog() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  CAllocationDetails(plat::WindowServices &services, AllocationDetailsSettings settings);
  void FillOrders();
  void FillCustomers();

  CListCtrlEx m_customersList;
  CListCtrlEx m_ordersList;
  const CAllocation *m_pAllocation = nullptr;
  const TypeXAllocation *m_pTypeXAllocation = nullptr;
  std::string m_strId;
  bool m_bPercent = false;
  AllocationDetailsSettings m_settings;
  std::string m_summary;
};

} // namespace qel
