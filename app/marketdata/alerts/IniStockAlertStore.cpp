#include "app/marketdata/alerts/IniStockAlertStore.h"

#include <cstdint>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Profile.h"

namespace qel {

namespace {

constexpr const char *kIniStockAlertStoreSource = "StockAlertManager";
// The first read takes what the section always held; a fuller section is
// read again with more room until it fits.
constexpr uint32_t kFirstSectionRoom = 32'767;
constexpr uint32_t kMostSectionRoom = 64u * 1024 * 1024;

} // namespace

std::string IniStockAlertStore::ReadSection() {
  const std::string path = dov::GetIniPath();
  std::string lines;
  for (uint32_t room = kFirstSectionRoom;; room *= 2) {
    const uint32_t placed = plat::GetPrivateProfileSection(kSection, lines, room, path);
    if (placed < room - 2)
      break;
    if (room >= kMostSectionRoom) {
      BugOutLog(1, kIniStockAlertStoreSource, __LINE__,
                "StockAlertManager::StockAlertManager() section %s is larger than %u bytes; the entries past it "
                "are not read",
                kSection, kMostSectionRoom);
      // The entry the cut went through is not read either.
      const size_t lastWhole = lines.rfind('\0', lines.empty() ? 0 : lines.size() - 1);
      lines.resize(lastWhole == std::string::npos ? 0 : lastWhole + 1);
      break;
    }
  }
  return lines;
}

bool IniStockAlertStore::WriteLine(const std::string &symbol, const std::string &line) {
  return dov::WriteIniString(kSection, symbol, line);
}

bool IniStockAlertStore::ClearSection() {
  return plat::WritePrivateProfileSection(kSection, std::string(), dov::GetIniPath());
}

} // namespace qel
