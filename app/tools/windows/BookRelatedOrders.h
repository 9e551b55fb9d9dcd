#pragma once
// "Book Related Orders" (439): a read-only list of the street orders the
// order collection records under a book order's name, filled once when it
// opens.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/deskbook/BookDialogRules.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

// One street order as the list shows it.
struct BookRelatedOrder {
  std::string name{};
  std::string timeText{};
  // The side as the blotter shows it.
  std::string sideText{};
  int32_t quantity = 0;
  std::string symbol{};
  std::string account{};
  std::string route{};
  std::string trader{};
  double averagePrice = 0;
  // Status, executed, open, cancelled and pending-cancel figures and prices.
  RelatedOrderFacts facts{};
};

// The group of orders under one name.
struct BookRelatedGroup {
  std::string name{};
  std::vector<BookRelatedOrder> orders{};
};

class CBookRelatedOrders : public CSizingDialog {
public:
  enum : int { kIdd = 439, kList = 3752 };
  // Settings section, placement and column layout key.
  static constexpr const char *kWindowName = "BookRelatedOrder";

  // Without a group the list stays empty.
  CBookRelatedOrders(plat::WindowServices &services, std::optional<BookRelatedGroup> group);
  static const plat::DialogTemplate &Template();
  // The cells of one row, column by column.
  static std::vector<std::string> RowTexts(const BookRelatedOrder &order);

  CListCtrlEx &List() { return m_list; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;

private:
  // The list's light yellow ground.
  class Rows : public CListCtrlEx {
  public:
    using CListCtrlEx::CListCtrlEx;
    plat::CellLook CellLookOf(int row, int column) const override;
  };

  Rows m_list;
  std::optional<BookRelatedGroup> m_group;
};

} // namespace qel
