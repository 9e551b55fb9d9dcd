#pragma once
// The pair windows' station, answered from the pairs module's engine: the
// pair detail windows (their pair, securities, base currency and rates, the
// "PLWindow" settings they draw with) and the template import and export of
// the pairs manager. It keeps the open detail windows and closes them before
// the pairs go.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/ArbImportExport.h"
#include "app/tools/windows/ArbitrageDetail.h"
#include "app/tools/windows/PairsManagerPorts.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class PairEngineSource;
struct PairRoles;

class PairDetailStation final : public PairDetailView,
                                public PairImportExportView,
                                public PairDetailWindows,
                                public PairImportExport {
public:
  // pairs may be null (a document without them): nothing opens.
  PairDetailStation(plat::WindowServices &services, PairEngineSource *pairs);
  // Closes the detail windows still open.
  ~PairDetailStation() override;
  PairDetailStation(const PairDetailStation &) = delete;
  PairDetailStation &operator=(const PairDetailStation &) = delete;

  const std::vector<CArbitrageDetail *> &OpenDetails() const { return m_open; }
  // Closes the open detail windows.
  void CloseAll();

  // ---- PairDetailView
  Arb *FindPair(const std::string &key) override;
  Security *FindOrAddSecurity(const std::string &symbol) override;
  std::string BaseCurrency() const override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  bool IsStartupMode() const override;
  PairDetailLook ReadLook() override;
  void DetailOpened(CArbitrageDetail &window) override;
  void DetailClosed(CArbitrageDetail &window) override;

  // ---- PairImportExportView
  ArbTemplateCollection *Templates() override;
  ArbCollection *Pairs() override;
  std::optional<std::string> AskOpenFile(const std::string &filter) override;
  bool AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) override;
  std::string ReadExportPattern() override;
  void WriteExportPattern(const std::string &pattern) override;

  // ---- the pairs manager's ports
  bool OpenPairDetail(const std::string &pairKey) override;
  void ImportPairs(plat::WindowId owner) override;
  void ExportPairs(plat::WindowId owner, const std::vector<const ArbTemplate *> &selected) override;

private:
  const PairRoles *Host() const;

  plat::WindowServices &m_services;
  PairEngineSource *m_pairs;
  std::vector<CArbitrageDetail *> m_open;
};

} // namespace qel
