#pragma once
// Orders and admin events as short multi-line texts in the floor's idiom
// ("BUY", "SSHRT EXEMPT", "CXL", "UR OUT", "CORRECTED PRICE"), for send
// confirmations, logs and printouts.
#include <cstddef>
#include <string>
#include <string_view>

#include "libdov/dialect/ZovevOrder.h"

namespace dov {

// Where the words of an order text go besides the text itself.
class OrderTextStream {
public:
  virtual ~OrderTextStream() = default;
  virtual void Write(const char *text, size_t length) = 0;
};

// How order texts are written beyond the record itself. The document fills it
// at logon from the settings ("OSI" / "UseNewFormatTemp" equal to 1 turns
// option_month_with_day on) and hands it to whatever writes order texts.
struct OrderTextOptions {
  // Option months with their day ("15MAR19") for records whose own
  // symbology mark is 0.
  bool option_month_with_day = false;
};

class OrderTextBuffer {
public:
  // The text of one order holds at most this many characters; more is cut.
  static constexpr size_t kTextLimit = 511;

  explicit OrderTextBuffer(unsigned price_flags = 65, OrderTextStream *stream = nullptr, bool keep_text = true)
      : m_stream(stream), m_keepText(keep_text), m_priceFlags(price_flags) {}
  OrderTextBuffer(unsigned price_flags, const OrderTextOptions &options)
      : m_options(options), m_priceFlags(price_flags) {}

  void AppendWord(const char *text, size_t length);
  void EndLine(bool force = false);
  void AppendText(std::string_view text);
  void AppendLong(long n);
  void AppendInt(int n);
  void AppendChar(char c);
  void AppendPrice(double x, unsigned flags);
  void AppendPriceType(const OrderPriceType &price_type);

  // The text so far; Text() copies it into a string it keeps until asked
  // again.
  std::string_view View() const { return {m_buffer, m_size}; }
  const std::string &Text() const;
  unsigned PriceFlags() const { return m_priceFlags; }
  const OrderTextOptions &Options() const { return m_options; }

private:
  OrderTextStream *m_stream = nullptr;
  bool m_keepText = true;
  OrderTextOptions m_options;
  // An order's text is written by the word: into a buffer of the text's
  // limit, not a string grown word by word.
  char m_buffer[kTextLimit + 1];
  size_t m_size = 0;
  mutable std::string m_text;
  size_t m_lineLength = 0;
  unsigned m_priceFlags;
};

// The option month of a record: "15MAR19" (with the day: symbology mark 2,
// or 0 with the option on), "MAR19" or "MAR"; empty unless the month is 1 to 12.
std::string FormatOptionMonth(int day, int month, int year, uint8_t symbology, const OrderTextOptions &options = {});

std::string FormatZovevOrderText(const ZovevOrder &record, const OrderTextOptions &options = {});
std::string FormatZovevAdminText(const ZovevAdmin &record, const OrderTextOptions &options = {});

} // namespace dov
