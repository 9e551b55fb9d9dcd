#pragma once
// Orders and admin events as short multi-line texts in the floor's idiom
// ("BUY", "SSHRT EXEMPT", "CXL", "UR OUT", "CORRECTED PRICE"), for send
// confirmations, logs and printouts.
#include <cstddef>
#include <string>

#include "libdov/dialect/ZovevOrder.h"

namespace dov {

// Where the words of an order text go besides the text itself.
class OrderTextStream {
 public:
  virtual ~OrderTextStream() = default;
  virtual void Write(const char* text, size_t length) = 0;
};

class OrderTextBuffer {
 public:
  // The text of one order holds at most this many characters; more is cut.
  static constexpr size_t kTextLimit = 511;

  explicit OrderTextBuffer(unsigned price_flags = 65, OrderTextStream* stream = nullptr, bool keep_text = true)
      : stream_(stream), keep_text_(keep_text), price_flags_(price_flags) {}

  void AppendWord(const char* text, size_t length);
  void EndLine(bool force = false);
  void AppendText(const std::string& text);
  void AppendLong(long n);
  void AppendInt(int n);
  void AppendChar(char c);
  void AppendPrice(double x, unsigned flags);
  void AppendPriceType(const OrderPriceType& price_type);

  const std::string& Text() const { return text_; }
  unsigned PriceFlags() const { return price_flags_; }

 private:
  void Put(const char* text, size_t length);

  OrderTextStream* stream_;
  bool keep_text_;
  std::string text_;
  size_t line_length_ = 0;
  unsigned price_flags_;
};

// The program-wide option-symbology switch ("OSI" / "UseNewFormatTemp" equal
// to 1, read by the document at logon): option months with their day.
void SetOptionSymbologyNewFormat(bool on);
bool IsOptionSymbologyNewFormat();

// The option month of a record: "15MAR19" (with the day), "MAR19" or "MAR";
// empty unless the month is 1 to 12.
std::string FormatOptionMonth(int day, int month, int year, uint8_t symbology);

std::string FormatZovevOrderText(const ZovevOrder& record);
std::string FormatZovevAdminText(const ZovevAdmin& record);

}  // namespace dov
