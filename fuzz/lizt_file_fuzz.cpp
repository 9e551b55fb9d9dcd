// A list file of any bytes reads without harm: every item it keeps has a
// symbol of at most 63 characters, a side, a target above 0 and finite
// numbers; what it writes back reads again to no more items than it had.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/tools/lists/ListServices.h"
#include "app/tools/lists/Lizt.h"
#include "fuzz/QuietTrace.h"
#include "fuzz/ScratchFolder.h"

#include "fuzz/FuzzTarget.h"

namespace lizt_file_fuzz {
namespace {

// Each input goes to disk as a list file, is loaded and checked, then saved under a second name
// and loaded into a fresh list that must pass the same checks. Both lists share this station,
// whose answers are fixed: a rate of 1, the caller's own default for a setting, no securities.
class QuietListStation : public qel::ListStation {
public:
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return true; }
  std::string ReadSetting(const std::string &, const std::string &, const std::string &defaultValue) override {
    return defaultValue;
  }
  void WriteSetting(const std::string &, const std::string &, const std::string &) override {}
  qel::Securities *GetSecurities() override { return nullptr; }
};

void CheckItems(const qel::Lizt &list) {
  for (const auto &[key, item] : list.Items()) {
    // The negated comparison also traps a NaN target, since NaN > 0 is false; infinity passes it
    // and is caught by isfinite.
    if (key.empty() || item->GetSymbol().empty() || item->GetSymbol().size() > 63 || item->m_side == 0 ||
        !(item->m_targetQuantity > 0) || !std::isfinite(item->m_targetQuantity) ||
        !std::isfinite(item->m_targetPrice) || !std::isfinite(item->m_benchPrice) ||
        !std::isfinite(item->m_todayValueExec) || !std::isfinite(item->m_priorValExec) || item->m_ClOrdId.size() > 15 ||
        item->m_RelatedOrder.size() > 15 || item->m_Strategy.size() > 63 || item->m_todayQuanSent < 0 ||
        item->m_QuanCan < 0 || item->m_todayQuanExec < 0 || item->m_priorQuanExec < 0)
      __builtin_trap();
  }
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string folder = fuzz::ScratchFolder() + "/";
  const std::string path = folder + "INPUT.LST";
  {
    // The inner block closes the stream, so the bytes are flushed before Load opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  // Declared before both lists, which take its address, so it is destroyed after them.
  QuietListStation station;
  qel::Lizt read(nullptr, &station);
  (void)read.Load(path);
  CheckItems(read);

  read.m_ListName = "OUTPUT.LST";
  if (read.m_ListID.empty())
    read.m_ListID = "NA";
  // A refused save ends the run without a trap.
  if (read.Save(folder) != 0)
    return 0;
  qel::Lizt again(nullptr, &station);
  (void)again.Load(folder + "OUTPUT.LST");
  CheckItems(again);
  // Items may drop out on the way: 3 may come back as 2, but 4 traps.
  if (again.Items().size() > read.Items().size())
    __builtin_trap();
  return 0;
}

} // namespace lizt_file_fuzz

QEL_FUZZ_ENTRY(lizt_file_fuzz)
