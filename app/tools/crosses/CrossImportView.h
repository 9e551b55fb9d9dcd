#pragma once
// The station as the cross import window reads it: the row checks' facts,
// the credit check and the sends of the rows, and the desk's own questions
// and tables. The frame answers it from the document; the window draws its
// cross ids and sends its whole crosses through the crosses' CrossView.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/crosses/CrossImportRows.h"
#include "app/tools/crosses/CrossImportSend.h"

namespace qel {

class CrossImportDesk {
public:
  virtual ~CrossImportDesk() = default;
  // The open-file dialog ("Excel Files (*.xls*)|*.xls*|..."); nothing when
  // the user cancels.
  virtual std::optional<std::string> AskOpenFile(const std::string &filter) = 0;
  // Where the new workbook goes; nothing when the user cancels.
  virtual std::optional<std::string> AskSaveFile(const std::string &filter, const std::string &fileName) = 0;
  // The setting "ConfirmOrderTransmit" of section "Rir".
  virtual bool ConfirmOrderTransmit() = 0;
  // The document's routes as (name, destination).
  virtual std::vector<std::pair<std::string, std::string>> RouteTable() = 0;
};

class CrossImportStation : public virtual CrossImportFacts,
                           public virtual CrossImportSendPorts,
                           public virtual CrossImportDesk {};

// The three roles as the import window keeps them, each asked apart.
struct CrossImportRoles {
  CrossImportFacts &facts;
  CrossImportSendPorts &sends;
  CrossImportDesk &desk;
  static CrossImportRoles Of(CrossImportStation &station) { return {station, station, station}; }
};

} // namespace qel
