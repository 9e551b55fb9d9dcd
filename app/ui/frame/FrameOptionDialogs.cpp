/*
 * Puts new stock rates into the document's live settings before writing the stored setting, so a
 * failed write is logged while the new rates stay in use.
 */
#include "app/ui/frame/FrameOptionDialogs.h"

#include "app/document/DocumentSettings.h"
#include "libdov/log/BugOut.h"

namespace qel {

FrameOptionDialogs::FrameOptionDialogs(const FrameDocumentRoles &roles, COptionPositions *store)
    : m_settings(roles.settings), m_store(store) {}

void FrameOptionDialogs::SaveStockRates(const std::string &value) {
  m_settings.stockRates = value;
  if (!WriteDocumentSetting(&DocumentSettings::stockRates, value))
    BugOutLog(1, "QEL", __LINE__, "CShortSaleStockRateDlg::OnApply() the stock rates could not be written");
}

} // namespace qel
