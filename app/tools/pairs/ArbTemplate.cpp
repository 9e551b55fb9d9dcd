// Pair templates: the stored line, its reader and writer, and the register of
// templates with loading, saving and removal.
#include "app/tools/pairs/ArbTemplate.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/PairServices.h"
#include "app/tools/pairs/PairSymbol.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Turns a pair template into a line of 56 fields and back, and keeps the settings section and the
// in-memory register in step. Saving runs CheckStorable, then Format, then the settings write;
// both build their text with MakeLineFields, so what is measured is what gets written. Loading
// reads the section, orders the lines by key number and passes them to Parse, where LineReader
// splits a line and small helpers fill the members. kFieldNames, MakeLineFields and the field
// numbers in Parse share one order and must change together. ArbTemplateCollection owns the
// templates, filed under their window keys.
constexpr const char *kArbTemplateSource = "ArbTemplate";
constexpr char kWindowKeyPrefix[] = "Window";

// The fields of the line by number (1-based in the messages), named as the
// export names its columns.
constexpr std::array<const char *, kArbTemplateFieldCount> kFieldNames = {
    "Symbol1",
    "Symbol2",
    "Multiplier1",
    "Multiplier2",
    "BidAskLastSymbol1",
    "BidAskLastSymbol2",
    "CashComponentSign1",
    "CashComponentSign2",
    "CashComponentSymbol1",
    "CashComponentSymbol2",
    "MinusDividedBy",
    "Comparison",
    "RequiredSpread",
    "Side1",
    "ToCover1",
    "QuantityType1",
    "QuantityAmount1",
    "Price1",
    "PriceModifierSign1",
    "CentsUpOrDown1",
    "PercentUpOrDown1",
    "Side2",
    "ToCover2",
    "QuantityType2",
    "QuantityAmount2",
    "Price2",
    "PriceModifierSign2",
    "CentsUpOrDown2",
    "PercentUpOrDown2",
    "Customer1",
    "Route1",
    "Route2",
    "SellFirstBuyFirstOrTogether",
    "Description",
    "QuantityMaxForOB/OA1",
    "QuantityMaxForOB/OA2",
    "RoundingForOB/OA1",
    "RoundingForOB/OA2",
    "ImprovePriceIfSpreadPermits",
    "SecondsToWaitToChangePriceIfRequiredSpreadPermits",
    "FXTypeSymbol1",
    "FXRateSymbol1",
    "FXTypeSymbol2",
    "FXRateSymbol2",
    "FXRateModifierSymbol1",
    "FXRateModifierSymbol2",
    "Customer2",
    "AutoFx1",
    "AutoFx2",
    "AlwaysBidOfferMaxPct",
    "ForcedCurrency1",
    "ForcedCurrency2",
    "MaxShow1",
    "MaxShow2",
    "FxSpot1",
    "FxSpot2",
};

// One field of the line as written, and whether the number behind it is
// finite (a non-finite number would be written as text no reader takes).
struct LineField {
  std::string text{};
  bool finite = true;
};
using LineFields = std::array<LineField, kArbTemplateFieldCount>;

// Six decimals are kept, so 0.0000004 is stored as 0.000000. With the point and the decimals
// taking 7 characters, a positive value may have 24 digits before the point until it passes the
// 31-character field limit.
LineField Decimal(double value) { return {fmt::sprintf("%f", value), std::isfinite(value)}; }
LineField Whole(int64_t value) { return {fmt::sprintf("%d", value), true}; }
LineField Text(const std::string &value) { return {value, true}; }

// 1 for zero or more, 2 for a negative amount. The amount is written with its own minus as well,
// so -2.5 gives the sign field 2 and the amount field -2.500000, and Parse takes the amount alone.
int CashSign(double cash) { return cash < 0 ? 2 : 1; }

// 1 for up, 2 for down, 0 for no modifier. Cents take precedence: with cents at -5 and percent at
// 1.5 the answer is 2.
int ModifierSign(const ArbTemplateItem &item) {
  if (item.m_centsUpOrDown != 0)
    return item.m_centsUpOrDown > 0 ? 1 : 2;
  if (item.m_percentUpOrDown != 0)
    return item.m_percentUpOrDown > 0 ? 1 : 2;
  return 0;
}

// The position in this list is the field number that Parse reads, counted from 1. A shorter list
// would still compile and leave blank fields at the end, so a new field needs its entry here, its
// name in kFieldNames, the new count and a read in Parse. Members not listed, such as m_firm1 or
// m_locateCode, are not stored; the option details are not listed either, as SetSymbol derives
// them from the symbol text.
LineFields MakeLineFields(const ArbTemplate &t) {
  const ArbTemplateItem &a = t.m_item1;
  const ArbTemplateItem &b = t.m_item2;
  return {{
      Text(a.m_symbol),
      Text(b.m_symbol),
      Decimal(t.m_multiplier1),
      Decimal(t.m_multiplier2),
      Whole(t.m_bidAskLastSymbol1),
      Whole(t.m_bidAskLastSymbol2),
      Whole(CashSign(t.m_cashComponentSymbol1)),
      Whole(CashSign(t.m_cashComponentSymbol2)),
      Decimal(t.m_cashComponentSymbol1),
      Decimal(t.m_cashComponentSymbol2),
      Whole(t.m_minusDividedBy),
      Whole(t.m_comparison),
      Decimal(t.m_requiredSpread),
      Text(GetSideWord(a.m_side, 1)),
      Whole(a.m_toCover ? 1 : 0),
      Whole(a.m_quantityType),
      Decimal(a.m_quantityAmount),
      Whole(a.m_priceType),
      Whole(ModifierSign(a)),
      Whole(a.m_centsUpOrDown),
      Decimal(a.m_percentUpOrDown),
      Text(GetSideWord(b.m_side, 1)),
      Whole(b.m_toCover ? 1 : 0),
      Whole(b.m_quantityType),
      Decimal(b.m_quantityAmount),
      Whole(b.m_priceType),
      Whole(ModifierSign(b)),
      Whole(b.m_centsUpOrDown),
      Decimal(b.m_percentUpOrDown),
      Text(t.m_customer1),
      Text(t.m_route1),
      Text(t.m_route2),
      Whole(t.m_sellFirstBuyFirstOrTogether),
      Text(t.m_description),
      Whole(a.m_quantityMaxForOBOA),
      Whole(b.m_quantityMaxForOBOA),
      Whole(a.m_roundingForOBOA),
      Whole(b.m_roundingForOBOA),
      Whole(t.m_improvePriceIfSpreadPermits),
      Whole(t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits),
      Text(GetPriceTypeName(t.m_fxTypeSymbol1)),
      Decimal(t.m_fxRateSymbol1),
      Text(GetPriceTypeName(t.m_fxTypeSymbol2)),
      Decimal(t.m_fxRateSymbol2),
      Decimal(t.m_fxRateModifierSymbol1),
      Decimal(t.m_fxRateModifierSymbol2),
      Text(t.m_customer2),
      Whole(a.m_autoFx),
      Whole(b.m_autoFx),
      Decimal(t.m_alwaysBidOfferMaxPct),
      Text(a.m_forcedCurrency),
      Text(b.m_forcedCurrency),
      Text(t.m_maxShow1),
      Text(t.m_maxShow2),
      Whole(a.m_fxSpot),
      Whole(b.m_fxSpot),
  }};
}

// A comma inside a text would shift the fields after it, and a line break would end the entry
// early in a line-based file.
bool HoldsSeparatorOrControl(const std::string &text) {
  // The bytes are taken unsigned: where char is signed, bytes from 0x80 up would be negative and
  // count as control characters.
  for (unsigned char c : text) {
    if (c == ',' || c < 0x20 || c == 0x7F)
      return true;
  }
  return false;
}

// Reads the fields of a stored line. Every number goes through a
// range-checked reader; a refused one is logged and its member keeps the
// default.
class LineReader {
public:
  // Keeps a reference to the key for the log texts, so the string must outlive the reader. Fields
  // past the end of the line stay empty and text after field 56 is ignored: "A,,B" gives A, an
  // empty field, B and 53 more empty ones.
  LineReader(const std::string &windowKey, std::string_view line) : m_windowKey(windowKey) {
    size_t position = 0;
    for (auto &field : m_fields) {
      // A position equal to the size is still a field: the empty one after a closing comma. One
      // past the size means that the last field has been taken.
      if (position > line.size())
        break;
      size_t end = line.find(',', position);
      if (end == std::string_view::npos)
        end = line.size();
      // The cut to 31 characters shortens this field alone; the next one still starts after the
      // comma that was found.
      field = std::string(line.substr(position, std::min(end - position, kArbTemplateFieldMax)));
      position = end + 1;
    }
  }

  // 1-based, as the fields are counted.
  const std::string &Field(int number) const { return m_fields[static_cast<size_t>(number - 1)]; }

  std::optional<int32_t> Int(int number) {
    const std::string &text = Field(number);
    // An empty field counts as absent and is not logged, which lets shorter lines load quietly
    // with defaults.
    if (text.empty())
      return std::nullopt;
    const auto value = dov::ReadInt32(text, kFieldNames[static_cast<size_t>(number - 1)]);
    if (!value) {
      Refused(value.error());
      return std::nullopt;
    }
    return *value;
  }

  // Works as Int does, for numbers with decimals.
  std::optional<double> Decimal(int number) {
    const std::string &text = Field(number);
    if (text.empty())
      return std::nullopt;
    const auto value = dov::ReadPrice(text, kFieldNames[static_cast<size_t>(number - 1)]);
    if (!value) {
      Refused(value.error());
      return std::nullopt;
    }
    return *value;
  }

  // A code of 1..last; a number outside is logged and reads as none.
  int32_t Code(int number, int32_t last) {
    const auto value = Int(number);
    if (!value)
      return 0;
    // With last at 3, a stored 4 is logged and gives 0, the same answer as for an empty or
    // unreadable field. The caller can therefore assign the result without Take.
    if (*value < 1 || *value > last) {
      BugOutLog(2, kArbTemplateSource, __LINE__, "ArbTemplate::Parse(%s) %s %d is no code of 1 to %d",
                m_windowKey.c_str(), kFieldNames[static_cast<size_t>(number - 1)], *value, last);
      return 0;
    }
    return *value;
  }

  void Refused(const dov::NumberError &error) {
    BugOutLog(1, kArbTemplateSource, __LINE__, "ArbTemplate::Parse(%s) %s", m_windowKey.c_str(),
              error.Describe().c_str());
  }

  const std::string &WindowKey() const { return m_windowKey; }

private:
  const std::string &m_windowKey;
  std::array<std::string, kArbTemplateFieldCount> m_fields;
};

// Leaves the member untouched when there is no value. This is how a default survives an absent or
// refused field, so the member must hold its default beforehand.
template <typename T> void Take(std::optional<T> value, T &member) {
  if (value)
    member = *value;
}

// A quantity type with its amount: taken only when both are there and read.
void ReadQuantity(LineReader &reader, int typeField, ArbTemplateItem &item) {
  if (reader.Field(typeField).empty() || reader.Field(typeField + 1).empty())
    return;
  const auto type = reader.Int(typeField);
  if (!type)
    return;
  // Type 4 is the one whose amount keeps its decimals: "4" with "1.5" stays 1.5, while "2" with
  // "150.9" becomes 150.
  if (*type == 4) {
    if (const auto amount = reader.Decimal(typeField + 1)) {
      item.m_quantityType = 4;
      item.m_quantityAmount = *amount;
    }
    return;
  }
  // An unknown type reads as 0 and its amount is not looked at, so the amount stays as it was.
  if (*type != 1 && *type != 2 && *type != 3 && *type != 5 && *type != 6) {
    item.m_quantityType = 0;
    return;
  }
  const auto amount = reader.Decimal(typeField + 1);
  if (!amount)
    return;
  // Shares and sizes are whole: the decimals are dropped, a value past the
  // quantity's range is refused.
  const double whole = std::trunc(*amount);
  // The test is made on the value without its decimals, so 2147483647.9 still passes as
  // 2147483647.
  if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
    // The type's field number, used as a zero-based index, names the field after it, which is the
    // amount: 16 gives QuantityAmount1.
    BugOutLog(1, kArbTemplateSource, __LINE__, "ArbTemplate::Parse(%s) %s \"%s\" refused: out of range",
              reader.WindowKey().c_str(), kFieldNames[static_cast<size_t>(typeField)],
              reader.Field(typeField + 1).c_str());
    return;
  }
  // Type and amount are set together, after both have passed, so a refused amount cannot leave a
  // new type beside an old amount.
  item.m_quantityType = *type;
  item.m_quantityAmount = whole;
}

// A leg takes eight fields in a row from its side word: 14 to 21 for the first, 22 to 29 for the
// second. The sixth, the modifier sign, is skipped because the cents and the percent carry their
// own signs.
void ReadLeg(LineReader &reader, int sideField, ArbTemplateItem &item) {
  // The cast to unsigned char keeps a code from turning negative when it is widened to the
  // member's type.
  if (!reader.Field(sideField).empty())
    item.m_side = static_cast<unsigned char>(GetFixSideCode(reader.Field(sideField).c_str()));
  if (!reader.Field(sideField + 1).empty())
    item.m_toCover = reader.Field(sideField + 1)[0] == '1' ? 1 : 0;
  ReadQuantity(reader, sideField + 2, item);
  Take(reader.Int(sideField + 4), item.m_priceType);
  Take(reader.Int(sideField + 6), item.m_centsUpOrDown);
  Take(reader.Decimal(sideField + 7), item.m_percentUpOrDown);
}

// Any number but zero counts as set; an absent or refused field counts as not set.
uint8_t Flag(std::optional<int32_t> value) { return value && *value != 0 ? 1 : 0; }

} // namespace

// The number is not checked here. ReadArbWindowKey accepts 0 to 2999 only, so a key made from
// another number would be passed over by LoadAll.
std::string MakeArbWindowKey(int number) { return kWindowKeyPrefix + std::to_string(number); }

// The prefix is compared without regard to case, then the rest must be a plain number in range:
// "WINDOW12" gives 12, while "Window3000", "Window-1" and "Window" alone give none.
std::optional<int> ReadArbWindowKey(std::string_view key) {
  constexpr size_t prefixLength = sizeof(kWindowKeyPrefix) - 1;
  if (key.size() <= prefixLength)
    return std::nullopt;
  for (size_t i = 0; i < prefixLength; ++i) {
    if (std::tolower(static_cast<unsigned char>(key[i])) != std::tolower(kWindowKeyPrefix[i]))
      return std::nullopt;
  }
  const std::string_view digits = key.substr(prefixLength);
  // Refuses signs and blanks before the number reader sees them.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const auto number = dov::ReadInt32InRange(digits, "template number", 0, kArbTemplateKeyCount - 1);
  // Only the number as the station writes it names a key ("Window07" is
  // another key than "Window7" in the settings file).
  if (!number || std::to_string(*number) != digits)
    return std::nullopt;
  return *number;
}

// ---------------------------------------------------------------- ArbTemplateItem

void ArbTemplateItem::SetSymbol(const std::string &text) {
  if (!ApplyPairSymbol(*this, text, true))
    BugOutLog(1, kArbTemplateSource, __LINE__, "ArbTemplateItem::SetSymbol(%s) failed, invalid string", text.c_str());
}

// ---------------------------------------------------------------- ArbTemplate

ArbTemplate::ArbTemplate(const std::string &windowKey) : m_windowKey(windowKey) {}

// The key is copied into a fresh template before the assignment overwrites this one, so the key
// under which the collection files the template survives.
void ArbTemplate::Clear() { *this = ArbTemplate(m_windowKey); }

// Writes all 56 fields with 55 commas, empty ones included, since a field is known by its position
// alone. It checks nothing; Save calls CheckStorable first.
std::string ArbTemplate::Format() const {
  const LineFields fields = MakeLineFields(*this);
  std::string line;
  for (const LineField &field : fields) {
    // The address tells the first field from the rest; comparing texts would fail when a later
    // field has the same text.
    if (&field != &fields.front())
      line.push_back(',');
    line += field.text;
  }
  return line;
}

// Answers with the first trouble found in field order; the length of the whole line is judged
// last.
std::string ArbTemplate::CheckStorable() const {
  const LineFields fields = MakeLineFields(*this);
  // Starts with the 55 commas, which leaves 456 characters for the texts. Fields can thus each be
  // within 31 characters and the line still be too long.
  size_t length = fields.size() - 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    const LineField &field = fields[i];
    if (HoldsSeparatorOrControl(field.text))
      return fmt::sprintf("Arb Template not saved: %s holds a comma or a control character.", kFieldNames[i]);
    if (!field.finite)
      return fmt::sprintf("Arb Template not saved: %s is not a number.", kFieldNames[i]);
    if (field.text.size() > kArbTemplateFieldMax)
      return fmt::sprintf("Arb Template not saved: %s is longer than %zu characters.", kFieldNames[i],
                          kArbTemplateFieldMax);
    length += field.text.size();
  }
  if (length > kArbTemplateLineMax)
    return fmt::sprintf("Arb Template not saved: its line would be %zu characters, more than %zu.", length,
                        kArbTemplateLineMax);
  return {};
}

int ArbTemplate::Parse(const char *text) {
  // Leaves before Clear, so a missing text does not disturb the template.
  if (!text)
    return -1;
  // Must come before the reads: many of them leave the member alone when a field is absent, and
  // values from an earlier line would otherwise show through.
  Clear();
  std::string_view line(text);
  line = line.substr(0, kArbTemplateLineMax);
  LineReader reader(m_windowKey, line);
  if (!reader.Field(1).empty())
    m_item1.SetSymbol(reader.Field(1));
  if (!reader.Field(2).empty())
    m_item2.SetSymbol(reader.Field(2));
  // Fields 7 and 8, the signs of the cash amounts, are not read; the amounts in 9 and 10 are
  // already signed.
  Take(reader.Decimal(3), m_multiplier1);
  Take(reader.Decimal(4), m_multiplier2);
  m_bidAskLastSymbol1 = reader.Code(5, 3);
  m_bidAskLastSymbol2 = reader.Code(6, 3);
  Take(reader.Decimal(9), m_cashComponentSymbol1);
  Take(reader.Decimal(10), m_cashComponentSymbol2);
  m_minusDividedBy = reader.Code(11, 5);
  m_comparison = reader.Code(12, 4);
  Take(reader.Decimal(13), m_requiredSpread);
  ReadLeg(reader, 14, m_item1);
  ReadLeg(reader, 22, m_item2);
  m_customer1 = reader.Field(30);
  m_route1 = reader.Field(31);
  m_route2 = reader.Field(32);
  m_sellFirstBuyFirstOrTogether = reader.Code(33, 3);
  m_description = reader.Field(34);
  Take(reader.Int(35), m_item1.m_quantityMaxForOBOA);
  Take(reader.Int(36), m_item2.m_quantityMaxForOBOA);
  m_item1.m_roundingForOBOA = reader.Code(37, 4);
  m_item2.m_roundingForOBOA = reader.Code(38, 4);
  m_improvePriceIfSpreadPermits = reader.Int(39).value_or(0);
  m_secondsToWaitToChangePriceIfRequiredSpreadPermits = reader.Int(40).value_or(0);
  if (!reader.Field(41).empty())
    m_fxTypeSymbol1 = GetPriceTypeCode(reader.Field(41));
  Take(reader.Decimal(42), m_fxRateSymbol1);
  if (!reader.Field(43).empty())
    m_fxTypeSymbol2 = GetPriceTypeCode(reader.Field(43));
  Take(reader.Decimal(44), m_fxRateSymbol2);
  Take(reader.Decimal(45), m_fxRateModifierSymbol1);
  Take(reader.Decimal(46), m_fxRateModifierSymbol2);
  m_customer2 = reader.Field(47);
  // An empty second customer takes the first one, so field 30 has to be read before this.
  if (m_customer2.empty())
    m_customer2 = m_customer1;
  m_item1.m_autoFx = Flag(reader.Int(48));
  m_item2.m_autoFx = Flag(reader.Int(49));
  Take(reader.Decimal(50), m_alwaysBidOfferMaxPct);
  m_item1.m_forcedCurrency = reader.Field(51);
  m_item2.m_forcedCurrency = reader.Field(52);
  m_maxShow1 = reader.Field(53);
  m_maxShow2 = reader.Field(54);
  m_item1.m_fxSpot = Flag(reader.Int(55));
  m_item2.m_fxSpot = Flag(reader.Int(56));
  return 0;
}

std::string ArbTemplate::FormatDescription() const {
  std::string text = GetSideWord(m_item1.m_side, 1) + " ";
  if (m_item1.m_toCover)
    text += "TO COVER ";
  text += m_item1.m_displaySymbol + " vs " + GetSideWord(m_item2.m_side, 1) + " ";
  if (m_item2.m_toCover)
    text += "TO COVER ";
  return text + m_item2.m_displaySymbol + " at " + dov::FormatPriceText(m_requiredSpread);
}

// The first leg wins when both are short; the answer is empty when neither is.
std::string ArbTemplate::GetShortLegSymbol() const {
  // The side is held as a character code, so '5' means 53 here and not the number 5.
  const auto isShort = [](int32_t side) { return side == '5' || side == '6'; };
  if (isShort(m_item1.m_side))
    return m_item1.m_symbol;
  if (isShort(m_item2.m_side))
    return m_item2.m_symbol;
  return {};
}

// The first leg's quantity type decides alone: type 4 there gives the second symbol, whatever type
// the second leg has.
std::string ArbTemplate::GetDriverSymbol() const {
  return m_item1.m_quantityType == 4 ? m_item2.m_symbol : m_item1.m_symbol;
}

void ArbTemplate::SubscribeLegs(PairSecurities &securities) const {
  for (const ArbTemplateItem *item : {&m_item1, &m_item2}) {
    if (!item->m_underscoreSymbol.empty())
      securities.FindOrAddSecurity(item->m_underscoreSymbol, m_windowKey, 0);
  }
}

bool ArbTemplate::Save(const PairRoles &host) const {
  // Checked before the write, so a template that is refused leaves the line stored earlier as it
  // was.
  const std::string refusal = CheckStorable();
  if (!refusal.empty()) {
    ArbTemplateError(host.notices, refusal, this);
    return false;
  }
  if (!host.station.GetSettings().WriteString(kArbTemplateSection, m_windowKey, Format())) {
    ArbTemplateError(host.notices,
                     "Critical Error!  Arb Template data cannot be updated!  PLEASE CALL KTW FOR DETAILS.", this);
    return false;
  }
  return true;
}

bool ArbTemplate::Remove(ArbTemplateCollection &collection, const std::string &key) {
  const ArbTemplate *found = collection.Find(key);
  if (!found)
    return false;
  const PairRoles &host = collection.GetHost();
  // The key stays in the file with an empty value, which LoadAll skips. The file comes first: if
  // the write fails, the template is still in memory and matches what is stored.
  if (!host.station.GetSettings().WriteString(kArbTemplateSection, key, "")) {
    ArbTemplateError(host.notices,
                     "Critical Error!  Arb Template data cannot be removed!  PLEASE CALL KTW FOR DETAILS.", found);
    return false;
  }
  // Destroys the template, so found must not be used from here on.
  collection.Erase(key);
  return true;
}

int ArbTemplate::LoadAll(ArbTemplateCollection &collection) {
  const PairRoles &host = collection.GetHost();
  // One read of the section: the store goes to the file on every call.
  const auto entries = host.station.GetSettings().ReadSection(kArbTemplateSection);
  // One slot for each key number, pointing into entries, which must stay alive and unchanged until
  // the loading loop is done. Templates are then loaded in number order, not in file order.
  std::vector<const std::string *> lines(kArbTemplateKeyCount, nullptr);
  for (const auto &[key, value] : entries) {
    const std::optional<int> number = ReadArbWindowKey(key);
    if (!number) {
      BugOutLog(2, kArbTemplateSource, __LINE__, "ArbTemplate::LoadAll() key '%s' of [%s] is no template key",
                key.c_str(), kArbTemplateSection);
      continue;
    }
    // The settings file answers a key with its first line.
    if (!lines[static_cast<size_t>(*number)])
      lines[static_cast<size_t>(*number)] = &value;
  }
  int loaded = 0;
  for (int n = 0; n < kArbTemplateKeyCount; ++n) {
    const std::string *line = lines[static_cast<size_t>(n)];
    if (!line || line->empty())
      continue;
    // Rebuilt from the number, so a key spelled "WINDOW7" in the file is filed as "Window7" and
    // Find can match it exactly.
    const std::string key = MakeArbWindowKey(n);
    ArbTemplate *arbTemplate = collection.Find(key);
    // A template already held is parsed again in place, so pointers to it stay valid and a
    // repeated load adds no second copy. It counts as loaded all the same.
    if (!arbTemplate)
      arbTemplate = collection.Add(std::make_unique<ArbTemplate>(key));
    arbTemplate->Parse(line->c_str());
    // Follows Parse because the symbols to subscribe come from the line just read.
    arbTemplate->SubscribeLegs(host.securities);
    host.customers.AddCustomerChoice(arbTemplate->m_customer1);
    host.customers.AddCustomerChoice(arbTemplate->m_customer2);
    collection.AddSymbol(arbTemplate->m_item1.m_underscoreSymbol);
    collection.AddSymbol(arbTemplate->m_item2.m_underscoreSymbol);
    ++loaded;
  }
  return loaded;
}

int ArbTemplateError(PairUserNotices &notices, const std::string &message, const ArbTemplate *arbTemplate) {
  BugOutLog(1, kArbTemplateSource, __LINE__, "ArbTemplateError(%s) called", message.c_str());
  // Without a template the notice is left out, but the log entry and the box still follow.
  if (arbTemplate)
    notices.SendNotice({.text = fmt::sprintf("%s %s", message, arbTemplate->m_description), .errorLevel = 4});
  return notices.MessageBox(message, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// ---------------------------------------------------------------- ArbTemplateCollection

ArbTemplate *ArbTemplateCollection::Add(std::unique_ptr<ArbTemplate> arbTemplate) {
  if (!arbTemplate)
    return nullptr;
  // The key is copied into the map, so m_windowKey must not change while the template is filed. On
  // a taken key the given template is destroyed on return; callers must go on with the returned
  // pointer, which the collection owns.
  auto [where, added] = m_templates.try_emplace(arbTemplate->m_windowKey, nullptr);
  if (added)
    where->second = std::move(arbTemplate);
  return where->second.get();
}

ArbTemplate *ArbTemplateCollection::Find(const std::string &windowKey) const {
  const auto found = m_templates.find(windowKey);
  return found == m_templates.end() ? nullptr : found->second.get();
}

// With numbers 0, 1 and 3 in use the answer is "Window2". Just the templates in memory are
// considered, so stored ones have to be loaded first or their keys could be given out again.
std::string ArbTemplateCollection::NextFreeWindowKey() const {
  for (int n = 0; n < kArbTemplateKeyCount; ++n) {
    std::string key = MakeArbWindowKey(n);
    if (!m_templates.count(key))
      return key;
  }
  return {};
}

// A set holds the symbols, so one shared by several templates is kept once, with no count of its
// users.
void ArbTemplateCollection::AddSymbol(const std::string &symbol) {
  if (!symbol.empty())
    m_symbols.insert(symbol);
}

// Pointers got from Add or Find for this key are invalid afterwards. The symbols stay in
// m_symbols, since other templates may share them.
bool ArbTemplateCollection::Erase(const std::string &windowKey) { return m_templates.erase(windowKey) != 0; }

} // namespace qel
