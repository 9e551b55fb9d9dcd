#pragma once
// The order message: what the order senders, order windows and tools build,
// and what the document parses from router replays.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevOrder.h"

namespace dov {

class CZovevFIX : public CDovFix {
public:
  enum Kind : int32_t { kOrder = 1, kReport = 2 };

  explicit CZovevFIX(int32_t kind = kOrder);

  // Fills a missing MsgType from the message's cancel, replace and admin
  // bits, then writes the message.
  int Format(std::string &out, bool raw) override;
  // Parses; unless keep_as_read, OrdType, Price and StopPx are then taken
  // into the price type and written back ("%.6f", a zero price removed).
  virtual int ParseOrder(std::string_view text, bool raw, bool keep_as_read = false);
  // The same of a message another parse read (see CopyParse).
  int ParseOrderFrom(const CDovFix &parsed, bool keep_as_read = false);
  // ParseOrderFrom for a message whose Price and StopPx only its order record
  // reads (ToZovevOrder, ReadZovevOrder): OrdType, Price and StopPx are taken
  // into the price type as ParseOrderFrom takes them, but the two prices stay
  // the texts that came. The record is the same either way (it takes the
  // price type, and of the two texts only whether they read), and so is
  // every other tag; the texts of those two are not ParseOrderFrom's.
  int ParseOrderForRecord(const CDovFix &parsed);

  // Price 44 / StopPx 99 as "%.6f" (removed for 0); the price type's limit
  // or stop becomes x, and a non-zero price clears MKT.
  void SetPrice(double x);
  void SetStopPrice(double x);

  // Builds the message from a text order record; -1 when the build buffer
  // cannot be had.
  int LoadFromZovevOrder(const ZovevOrder &record);
  // Writes the element form of the message LoadFromZovevOrder would build
  // from the record, with `after` stored and `removed` then removed, as
  // Format would write it, without filling the message
  // (CDovFix::FormatListAsElement); `after` must give the MsgType. The
  // message is spent: it holds no fields after. 0 when the record must be
  // loaded and the message formatted instead; `fields` as
  // FormatListAsElement gives them, valid while this message lives.
  int FormatOrderFromRecord(const ZovevOrder &record, std::span<const FieldValue> after, std::span<const int> removed,
                            std::string &out, std::vector<FieldValue> &fields);

  // The customer-extra text cut at 255 characters.
  std::string GetCustomerExtraCopy() const { return GetCustomerExtraText(); }

  int32_t GetKind() const { return m_kind; }

private:
  void FillMsgType();
  // What ParseOrder does after reading the text; with pricesWrittenBack
  // false, the prices read go into the price type alone.
  void TakeParsedPrices(bool pricesWrittenBack = true);
  // The record's fields through SetField, in raw-buffer mode.
  void WriteRecordFields(const ZovevOrder &record);

  int32_t m_kind;
};

// Reads a typed price: a price or an order-type word ("MKT", "MKT CLO",
// "25.10 STP 25.20", "25 OB"). Only adds to the record. 0 when understood,
// 1 otherwise.
int ParseOrderTypeWords(OrderPriceType &price_type, const char *text);

// The words of a price type ("MKT CLO", "24 STP 25") appended to text, at
// most 126 characters in all.
void FormatPriceTypeText(const OrderPriceType &price_type, std::string &text);

// YYYYMMDD or YYMMDD record date of a text record as the TransactTime date
// part (YYYYMMDD, 0 for none).
unsigned long RecordDateToTransactDate(long date);

} // namespace dov
