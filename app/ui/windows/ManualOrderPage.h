#pragma once
// The "Manual Order" settings page: the floor-booth switches (routing
// through a booth, the optional message to it, the booth as the default
// destination), the station's booths (name, id, exchange) and the contra and
// clearing brokers the order-on-the-street tickets offer.
//
// The booths come from the station, the switches and broker lists from the
// settings; apply writes them all and hands the station its new booths and
// switches at once. ManualOrderPageModel is the page without its window;
// CPageManualOrder is its window.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

struct ManualOrderBooth {
  std::string name;     // at most 12 characters
  std::string id;       // at most 3 characters
  std::string exchange; // "A" AMEX, "N" NYSE
  bool operator==(const ManualOrderBooth &) const = default;
};
inline void PrintTo(const ManualOrderBooth &booth, std::ostream *os) {
  *os << "{" << booth.name << ", " << booth.id << ", " << booth.exchange << "}";
}

struct ManualOrderSwitches {
  bool boothRouting = false;
  bool messageToBooth = true;
  bool defaultToBooth = false;
  bool operator==(const ManualOrderSwitches &) const = default;
};

// What the page reads of the station and hands it on apply.
class ManualOrderPageView {
public:
  virtual ~ManualOrderPageView() = default;
  // The booths by name, in name order.
  virtual std::vector<ManualOrderBooth> Booths() = 0;
  // The booth tables and the send path's booths replaced by these, in this
  // order (an id already filed keeps its first name).
  virtual void ReplaceBooths(const std::vector<ManualOrderBooth> &booths) = 0;
  // The switches as the order windows use them; the order bar shows or
  // hides its booth fields.
  virtual void SetSwitches(const ManualOrderSwitches &switches) = 0;
};

class ManualOrderPageModel {
public:
  static constexpr size_t kMaxClearingBrokers = 5;

  void Load(ManualOrderPageView &station);
  // The stored broker list's lines: each piece followed by "|", cut to 31
  // characters; a last piece without "|" is dropped.
  static std::vector<std::string> ParseBrokerList(const std::string &text);
  // The booth text as stored: name, ",", id, ",", exchange and "|" per booth.
  static std::string BoothText(const std::vector<ManualOrderBooth> &booths);

  // Adds or updates the booth of that name (any case); the refusal text
  // when a field is empty or holds "," or "|".
  std::optional<std::string> AddBooth(const std::string &name, const std::string &id, const std::string &exchange);
  // Adds a broker (trimmed; a text already listed, any case, adds
  // nothing); the refusal text when one is due. `changed`: the page is
  // modified.
  std::optional<std::string> AddBroker(bool clearing, const std::string &text, bool &changed);

  // Writes every key and hands the station its booths and switches; the
  // keys written as "Section/Key", in order.
  std::vector<std::string> Apply(ManualOrderPageView &station);

  ManualOrderSwitches switches;
  std::vector<ManualOrderBooth> booths;
  std::vector<std::string> contraBrokers;   // sorted
  std::vector<std::string> clearingBrokers; // sorted
};

class CPageManualOrder : public plat::CDialogModel, private plat::ListSource {
public:
  enum : int {
    kIdd = 263,
    kBoothRouting = 1673,
    kMessageToBooth = 1123,
    kDefaultToBooth = 3721,
    kBoothList = 1781,
    kBoothName = 1782,
    kBoothId = 1340,
    kExchange = 2343,
    kAddBooth = 1695,
    kDeleteBooth = 1343,
    kDeleteAllBooths = 1658,
    kContraList = 1870,
    kContraEdit = 1788,
    kAddContra = 1544,
    kDeleteContra = 1347,
    kClearingList = 1866,
    kClearingEdit = 1779,
    kAddClearing = 1666,
    kDeleteClearing = 1345,
    kApply = 12321,
  };

  explicit CPageManualOrder(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageManualOrder"; }

  ManualOrderPageModel &model() { return m_model; }
  plat::ListSource &booths() { return *this; }
  bool IsModified() const { return m_modified; }
  const std::vector<std::string> &KeysWritten() const { return m_keysWritten; }
  void Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  // plat::ListSource
  int RowCount() const override { return static_cast<int>(m_model.booths.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowDoubleClick(int row, int column, bool on_expander) override;

  void OnAddBooth();
  void OnDeleteBooth();
  void OnDeleteAllBooths();
  void OnAddBroker(bool clearing);
  void OnDeleteBroker(bool clearing);
  void ShowBrokers(bool clearing);
  void Modified();

  ManualOrderPageView &m_station;
  ManualOrderPageModel m_model;
  int m_selected = -1;
  bool m_modified = false;
  std::vector<std::string> m_keysWritten;
};

bool OpenManualOrderPage(const WindowContext &context);

} // namespace qel
