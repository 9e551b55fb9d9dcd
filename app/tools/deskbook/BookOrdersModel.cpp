#include "app/tools/deskbook/BookOrdersModel.h"

#include <fmt/format.h>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/tools/deskbook/BookOrdersDisplay.h"
#include "app/tools/deskbook/QelBookController.h"
#include "libdov/session/RouterClient.h"

namespace qel {

struct BookOrdersModel::Message {};

BookOrdersModel::BookOrdersModel(DotOrderCollection &bookOrders, QelBookController &controller, BookModelHost &host)
    : m_bookOrders(bookOrders), m_controller(controller), m_host(host) {}

BookOrdersModel::~BookOrdersModel() = default;

bool BookOrdersModel::OnBookData(std::string_view text, const dov::RouterMessageHeader *header) {
  (void)text;
  (void)header;
  return false;
}

bool BookOrdersModel::ParseDovFix(std::string_view text, const dov::RouterMessageHeader *header) {
  (void)text;
  (void)header;
  return false;
}

bool BookOrdersModel::Apply(Message &message) {
  (void)message;
  return false;
}

void BookOrdersModel::AddRequestToNotify(BookOrder &order, const BookRequest &request,
                                         const dov::RouterMessageHeader *header, char msgType) {
  if (!m_display)
    return;
  const std::string timeText =
      header ? fmt::format("{:02}:{:02}:{:02}", header->hour, header->minute, header->second) : "0:0:0";
  const BookRequest *originalRequest = nullptr;
  if (msgType == 'G' && order.originalOfChange)
    originalRequest = m_controller.FindRequest(&m_host.ViewOf(order.originalOfChange->Order()));
  m_display->AddRequestItem(order, request, order.originalOfChange, originalRequest, timeText);
}

void BookOrdersModel::RemoveRequestFromNotify(const std::string &orderKey) {
  if (m_display)
    m_display->RemoveRequestItem(orderKey);
}

BookOrder *BookOrdersModel::FindOrder(const std::string &name) {
  DotOrder *order = m_bookOrders.FindOrder(name.c_str());
  return order ? &RecordOf(*order) : nullptr;
}

BookOrder &BookOrdersModel::RecordOf(DotOrder &order) {
  std::unique_ptr<BookOrder> &record = m_records[&order];
  if (!record)
    record = std::make_unique<BookOrder>(order);
  return *record;
}

BookOrder *BookOrdersModel::FindRecord(const DotOrder &order) const {
  auto it = m_records.find(&order);
  return it == m_records.end() ? nullptr : it->second.get();
}

int BookOrdersModel::UpdateOrderRow(BookOrder &order) { return m_display ? m_display->UpdateOrderRow(order) : -1; }

BookSymbolLadder *BookOrdersModel::FindLadder(const std::string &symbol) {
  auto it = m_ladders.find(symbol);
  return it == m_ladders.end() ? nullptr : it->second.get();
}

BookSymbolLadder &BookOrdersModel::LadderOf(BookOrder &order) {
  const std::string symbol = order.Order().GetSymbol();
  std::unique_ptr<BookSymbolLadder> &ladder = m_ladders[symbol];
  if (!ladder) {
    ladder = std::make_unique<BookSymbolLadder>(symbol, order.Order().GetSecurity());
    if (m_display)
      m_display->LadderAdded(*ladder);
  }
  return *ladder;
}

} // namespace qel
