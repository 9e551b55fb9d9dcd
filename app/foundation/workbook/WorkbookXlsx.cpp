// .xlsx: a zip of XML parts. The workbook part lists the sheets in order and
// names each by a relation; the relations part gives the sheet's part; the
// shared strings part holds the texts cells refer to by number; the styles
// part tells which number formats show dates.
#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/workbook/WorkbookReader.h"

namespace qel {

namespace {

// The local part of an element or attribute name ("uri|c" -> "c").
std::string_view XlsxLocalName(const XML_Char *name) {
  // The namespace may itself contain a bar but a local name cannot, so the last one is the
  // separator. The result points into the parser's memory and holds only during the handler call.
  std::string_view text(name);
  const size_t bar = text.rfind('|');
  return bar == std::string_view::npos ? text : text.substr(bar + 1);
}

// Expat passes names and values in turn, ended by a null. Matching the local part finds "r:id"
// under "id", whichever prefix the file chose; null means the attribute is absent.
const XML_Char *XlsxAttribute(const XML_Char **attributes, std::string_view local) {
  for (size_t i = 0; attributes[i]; i += 2)
    if (XlsxLocalName(attributes[i]) == local)
      return attributes[i + 1];
  return nullptr;
}

// Runs expat over one part with a handler object; false with the error text
// for XML that is not well formed.
class XlsxParse {
public:
  virtual ~XlsxParse() = default;
  virtual void Start(std::string_view name, const XML_Char **attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;

  // Passes the whole part in one call marked as final, so a part that is empty or cut short is an
  // error too. One object serves one part, since neither m_failed nor the collected results are
  // reset.
  bool Run(const std::string &bytes, const std::string &part, std::string &error) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, '|'), &XML_ParserFree);
    if (!parser) {
      error = "out of memory reading " + part;
      return false;
    }
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(
        parser.get(),
        [](void *self, const XML_Char *name, const XML_Char **attributes) {
          auto *me = static_cast<XlsxParse *>(self);
          // Expat reads on after Fail, but the handlers are no longer called, so a handler that
          // failed needs no care for its later state.
          if (me->m_failed.empty())
            me->Start(XlsxLocalName(name), attributes);
        },
        [](void *self, const XML_Char *name) {
          auto *me = static_cast<XlsxParse *>(self);
          if (me->m_failed.empty())
            me->End(XlsxLocalName(name));
        });
    XML_SetCharacterDataHandler(parser.get(), [](void *self, const XML_Char *text, int length) {
      auto *me = static_cast<XlsxParse *>(self);
      if (me->m_failed.empty() && length > 0)
        me->Text(std::string_view(text, static_cast<size_t>(length)));
    });
    // Broken XML is reported ahead of a handler's failure, even when the handler failed first.
    if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK) {
      error = part + " is not well formed: " + XML_ErrorString(XML_GetErrorCode(parser.get())) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(parser.get()));
      return false;
    }
    if (!m_failed.empty()) {
      error = part + ": " + m_failed;
      return false;
    }
    return true;
  }

protected:
  // Stops the parse's work; Run then fails with this text.
  void Fail(std::string why) {
    // The first reason is kept. Fail does not leave the handler that calls it, so the caller
    // returns by itself where going on would do harm.
    if (m_failed.empty())
      m_failed = std::move(why);
  }

private:
  std::string m_failed;
};

class XlsxZip {
public:
  bool Open(std::string_view bytes, std::string &error) {
    zip_error_t failure;
    zip_error_init(&failure);
    // The 0 means the library neither copies nor frees the bytes: they must outlive this object.
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &failure);
    if (!source) {
      error = "the workbook cannot be opened";
      zip_error_fini(&failure);
      return false;
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &failure);
    if (!m_zip) {
      // Only a successful open takes over the source, so it is freed here and not after success.
      zip_source_free(source);
      error = std::string("the workbook is not a zip file: ") + zip_error_strerror(&failure);
      zip_error_fini(&failure);
      return false;
    }
    zip_error_fini(&failure);
    return true;
  }
  ~XlsxZip() {
    if (m_zip)
      zip_discard(m_zip);
  }

  // The whole part, or false (missing: `missing` set; too large or broken:
  // error).
  bool Read(const std::string &name, size_t limit, std::string &out, bool &missing, std::string &error) {
    missing = false;
    out.clear();
    zip_stat_t facts;
    zip_stat_init(&facts);
    if (zip_stat(m_zip, name.c_str(), 0, &facts) != 0) {
      missing = true;
      // The error is set for a missing part as well; a caller for whom the part is optional looks
      // at missing and drops the text.
      error = "the workbook has no part " + name;
      return false;
    }
    // Refuses an oversized part before unpacking anything, when the archive states a size at all.
    if ((facts.valid & ZIP_STAT_SIZE) && facts.size > limit) {
      error = name + " is larger than " + std::to_string(limit) + " bytes unpacked";
      return false;
    }
    zip_file_t *file = zip_fopen(m_zip, name.c_str(), 0);
    if (!file) {
      error = name + " cannot be unpacked";
      return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
      // With a limit of 100000, a first piece of 65536 bytes is kept and a second full one is
      // refused before it is appended, so out never grows past the limit.
      const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
      if (n < 0) {
        error = name + " cannot be unpacked";
        ok = false;
        break;
      }
      if (n == 0)
        break;
      // The stored size may lie: the limit holds for what is unpacked.
      if (out.size() + static_cast<size_t>(n) > limit) {
        error = name + " is larger than " + std::to_string(limit) + " bytes unpacked";
        ok = false;
        break;
      }
      out.append(buffer, static_cast<size_t>(n));
    }
    zip_fclose(file);
    return ok;
  }

private:
  zip_t *m_zip = nullptr;
};

// The sheets in workbook order, by relation id.
class XlsxWorkbookPart : public XlsxParse {
public:
  void Start(std::string_view name, const XML_Char **attributes) override {
    if (name != "sheet")
      return;
    const XML_Char *id = XlsxAttribute(attributes, "id");
    // A sheet without a relation id still takes its place in the list. Skipping it would shift the
    // index of every sheet after it.
    sheets.emplace_back(id ? id : "");
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
  std::vector<std::string> sheets;
};

class XlsxRelationsPart : public XlsxParse {
public:
  void Start(std::string_view name, const XML_Char **attributes) override {
    if (name != "Relationship")
      return;
    // An entry lacking either attribute is passed over; when an id is repeated, the last target
    // wins.
    const XML_Char *id = XlsxAttribute(attributes, "Id");
    const XML_Char *target = XlsxAttribute(attributes, "Target");
    if (id && target)
      targets[id] = target;
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
  std::map<std::string, std::string> targets;
};

class XlsxSharedStringsPart : public XlsxParse {
public:
  XlsxSharedStringsPart(size_t cellLimit, size_t countLimit) : m_cellLimit(cellLimit), m_countLimit(countLimit) {}
  void Start(std::string_view name, const XML_Char **) override {
    // A formatted text is split into runs, each with its own t element, and they are joined into
    // one item: "CRO" and "SS" give "CROSS".
    if (name == "si") {
      m_inItem = true;
      m_item.clear();
    } else if (name == "t" && m_inItem && m_phonetic == 0) {
      m_inText = true;
    } else if (name == "rPh") {
      ++m_phonetic; // reading aids of East Asian texts are not the text
    }
  }
  void End(std::string_view name) override {
    if (name == "t") {
      m_inText = false;
    } else if (name == "rPh") {
      --m_phonetic;
    } else if (name == "si" && m_inItem) {
      m_inItem = false;
      if (strings.size() >= m_countLimit)
        Fail("more shared strings than the workbook can hold");
      // Cells refer to a string by its position, so an empty item is stored too.
      strings.push_back(std::move(m_item));
      m_item.clear();
    }
  }
  void Text(std::string_view text) override {
    if (!m_inText)
      return;
    // Expat may deliver one text in several pieces, so the limit is held against the sum.
    if (m_item.size() + text.size() > m_cellLimit) {
      Fail("a shared string is longer than " + std::to_string(m_cellLimit) + " bytes");
      return;
    }
    m_item.append(text);
  }
  std::vector<std::string> strings;

private:
  size_t m_cellLimit;
  size_t m_countLimit;
  bool m_inItem = false;
  bool m_inText = false;
  int m_phonetic = 0;
  std::string m_item;
};

// Whether a number format code shows a date or a time: a d, m, y, h or s
// outside quotes, brackets and escapes (colours such as [Red] are not).
bool XlsxIsDateFormatCode(std::string_view code) {
  // Examples: "yyyy-mm-dd" is a date by its first letter; "[Red]0.00" is not, as the d stands in
  // brackets; "[h]:mm" is one by its bracket alone.
  bool quoted = false;
  int bracket = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\\' || c == '_' || c == '*') {
      // The next character is a literal, a width or a filler, so it is stepped over and a letter
      // there shows no date.
      ++i;
    } else if (c == '[') {
      // [h], [mm] and [ss] are elapsed times.
      const size_t close = code.find(']', i);
      // An unclosed bracket gives an empty inside, so it is no elapsed time, and the rest of the
      // code is then skipped as bracketed.
      const std::string_view inside = code.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
      if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
        return true;
      ++bracket;
    } else if (c == ']') {
      if (bracket > 0)
        --bracket;
    } else if (bracket == 0 && std::strchr("dDmMyYhHsS", c) && c != 0) {
      // strchr also finds the terminating zero of its list, hence the extra test that c is not 0.
      return true;
    }
  }
  return false;
}

class XlsxStylesPart : public XlsxParse {
public:
  void Start(std::string_view name, const XML_Char **attributes) override {
    if (name == "numFmt") {
      const XML_Char *id = XlsxAttribute(attributes, "numFmtId");
      const XML_Char *code = XlsxAttribute(attributes, "formatCode");
      int value = 0;
      // Only formats that show dates are remembered. They are looked up while the cell formats are
      // read, which relies on numFmt elements standing before cellXfs.
      if (id && code && std::from_chars(id, id + std::strlen(id), value).ec == std::errc() &&
          XlsxIsDateFormatCode(code))
        m_dateFormats.insert(value);
    } else if (name == "cellXfs") {
      m_inCellFormats = true;
    } else if (name == "xf" && m_inCellFormats) {
      // The styles part has xf elements in other lists too; a cell's style number counts only
      // those inside cellXfs. Each of them adds an entry, even without a format id, to keep the
      // positions right.
      const XML_Char *id = XlsxAttribute(attributes, "numFmtId");
      int value = 0;
      if (id)
        std::from_chars(id, id + std::strlen(id), value);
      cellIsDate.push_back(IsBuiltInDate(value) || m_dateFormats.count(value) != 0);
    }
  }
  void End(std::string_view name) override {
    if (name == "cellXfs")
      m_inCellFormats = false;
  }
  void Text(std::string_view) override {}
  std::vector<bool> cellIsDate;

private:
  static bool IsBuiltInDate(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }
  std::set<int> m_dateFormats;
  bool m_inCellFormats = false;
};

// Turns the sheet's XML into cells of m_out. Start fixes a cell's place, type and style, Text
// gathers its content, and End hands it to Finish, because only then is the value complete. Rows
// and columns must rise, so no cell is written twice.
class XlsxSheetPart : public XlsxParse {
public:
  XlsxSheetPart(const WorkbookLimits &limits, const std::vector<std::string> &strings,
                const std::vector<bool> &cellIsDate, WorkbookSheet &out)
      : m_limits(limits), m_strings(strings), m_cellIsDate(cellIsDate), m_out(out) {}

  void Start(std::string_view name, const XML_Char **attributes) override {
    if (name == "sheetData") {
      m_inData = true;
    } else if (!m_inData) {
      return;
    } else if (name == "row") {
      const XML_Char *r = XlsxAttribute(attributes, "r");
      // m_row counts from 0 and the file from 1: after row 5 m_row is 4, and a row without a
      // number becomes 6.
      int64_t number = m_row + 2; // the next row
      if (r && (std::from_chars(r, r + std::strlen(r), number).ec != std::errc() || number < 1)) {
        Fail(std::string("row number '") + r + "' is not a row");
        return;
      }
      // Gaps are allowed, repeats are not: after row 5, row 9 is taken, while a second row 5 gives
      // 4 <= 4 and fails.
      if (number - 1 <= m_row && m_row >= 0) {
        Fail("rows out of order at row " + std::to_string(number));
        return;
      }
      // Checked while the number still has 64 bits; the cast below is then within range.
      if (number > m_limits.maxRows) {
        Fail("the sheet has more than " + std::to_string(m_limits.maxRows) + " rows");
        return;
      }
      m_row = static_cast<int32_t>(number - 1);
      m_column = -1;
    } else if (name == "c") {
      m_inCell = true;
      m_value.clear();
      m_inline.clear();
      const XML_Char *r = XlsxAttribute(attributes, "r");
      const XML_Char *t = XlsxAttribute(attributes, "t");
      const XML_Char *s = XlsxAttribute(attributes, "s");
      // A cell that states no type holds a number.
      m_type = t ? t : "n";
      m_style = 0;
      if (s && std::from_chars(s, s + std::strlen(s), m_style).ec != std::errc())
        m_style = 0;
      // A cell without a reference follows the one before it: after column C, index 2, comes D,
      // index 3. The first in a row gets column 0, since m_column starts at -1.
      int32_t column = m_column + 1;
      if (r) {
        const auto at = ParseCellReference(r);
        if (!at) {
          Fail(std::string("cell '") + r + "' is not a cell");
          return;
        }
        // A cell names its row; a row element may be missing its number.
        if (m_row < 0 || at->first != m_row) {
          if (at->first < m_row || at->first >= m_limits.maxRows) {
            Fail(std::string("cell '") + r + "' is out of place");
            return;
          }
          // The cell's own row wins when it lies further down, and an unnumbered row after it
          // counts on from there.
          m_row = at->first;
        }
        column = at->second;
      }
      // A cell outside any row element that gives no reference either lands in the first row.
      if (m_row < 0)
        m_row = 0;
      // A repeated column fails here as well as one that goes back.
      if (column <= m_column) {
        Fail("cells out of order in row " + std::to_string(m_row + 1));
        return;
      }
      m_column = column;
    } else if (name == "v" && m_inCell) {
      m_inValue = true;
    } else if (name == "t" && m_inCell) {
      m_inInline = true;
    }
  }

  void End(std::string_view name) override {
    if (name == "sheetData") {
      m_inData = false;
    } else if (name == "v") {
      m_inValue = false;
    } else if (name == "t") {
      m_inInline = false;
    } else if (name == "c" && m_inCell) {
      m_inCell = false;
      Finish();
    }
  }

  void Text(std::string_view text) override {
    // Text elsewhere in a cell, such as its formula, has no target and is dropped.
    std::string *target = m_inValue ? &m_value : m_inInline ? &m_inline : nullptr;
    if (!target)
      return;
    if (target->size() + text.size() > m_limits.maxCellBytes) {
      Fail("a cell is longer than " + std::to_string(m_limits.maxCellBytes) + " bytes");
      return;
    }
    target->append(text);
  }

private:
  void Finish() {
    WorkbookCell cell;
    if (m_type == "s") {
      size_t index = 0;
      // An empty value fails too. With three strings the numbers 0 to 2 are good and 3 is refused;
      // without a shared strings part every such cell fails.
      if (std::from_chars(m_value.data(), m_value.data() + m_value.size(), index).ec != std::errc() ||
          index >= m_strings.size()) {
        Fail("cell in row " + std::to_string(m_row + 1) + " names no shared string");
        return;
      }
      cell.kind = CellKind::kText;
      cell.text = m_strings[index];
    } else if (m_type == "inlineStr") {
      cell.kind = CellKind::kText;
      cell.text = m_inline;
    } else if (m_type == "str") {
      cell.kind = CellKind::kText;
      cell.text = m_value;
    } else if (m_type == "e") {
      cell.kind = CellKind::kError;
      cell.text = m_value;
    } else if (m_type == "b") {
      cell.kind = CellKind::kOther;
      cell.text = m_value == "1" ? "TRUE" : "FALSE";
    } else if (m_type == "d") {
      cell.kind = CellKind::kOther;
      // A date written out as text is kept as it stands, under the same kind as a number shown as
      // a date.
      cell.text = m_value;
    } else if (m_type == "n") {
      if (m_value.empty())
        return; // a styled empty cell
      const WorkbookCell typed = TypedTextCell(m_value);
      if (typed.kind != CellKind::kInt && typed.kind != CellKind::kFloat) {
        // The message quotes at most 40 bytes of the value, which may be as long as the cell
        // limit.
        Fail("cell in row " + std::to_string(m_row + 1) + " holds '" + m_value.substr(0, 40) + "', not a number");
        return;
      }
      cell = typed;
      // A style number past the list counts as no date, so without a styles part all such cells
      // stay numbers. A date keeps the numeric fields of typed and also gets the raw value as its
      // text.
      if (m_style < m_cellIsDate.size() && m_cellIsDate[m_style]) {
        cell.kind = CellKind::kOther;
        cell.text = m_value;
      }
    } else {
      Fail("cell in row " + std::to_string(m_row + 1) + " has the unknown type '" + m_type + "'");
      return;
    }
    // An empty text is not stored, so it reads back like a blank cell.
    if (cell.kind == CellKind::kText && cell.text.empty())
      return;
    m_out.Put(m_row, m_column) = std::move(cell);
  }

  // These are references: the limits, the strings, the styles and the output must outlive the
  // parse.
  const WorkbookLimits &m_limits;
  const std::vector<std::string> &m_strings;
  const std::vector<bool> &m_cellIsDate;
  WorkbookSheet &m_out;
  bool m_inData = false;
  bool m_inCell = false;
  bool m_inValue = false;
  bool m_inInline = false;
  // Both count from 0; -1 means that no row, or no cell in the present row, has been seen yet.
  int32_t m_row = -1;
  int32_t m_column = -1;
  std::string m_type;
  size_t m_style = 0;
  std::string m_value;
  std::string m_inline;
};

// A relation's target as a part name: relative to xl/, or from the root
// when it begins with '/'. Nothing that climbs out.
std::optional<std::string> XlsxPartName(const std::string &target) {
  // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
  // gives the same name. Two dots are refused anywhere, even inside a file name.
  if (target.empty() || target.find("..") != std::string::npos || target.find('\\') != std::string::npos)
    return std::nullopt;
  if (target.front() == '/')
    return target.substr(1);
  return "xl/" + target;
}

} // namespace

// Follows the sheet's index to its relation id and from there to its part, then loads strings and
// styles, and parses the sheet last because its cells need both. Cells reach out while the sheet
// is parsed, so a failure part way leaves the earlier ones in it.
bool WorkbookReader::ReadXlsx(std::string_view bytes, int sheetIndex, WorkbookSheet &out, std::string &error) const {
  XlsxZip zip;
  if (!zip.Open(bytes, error))
    return false;
  std::string part;
  bool missing = false;
  // The buffer part is used again for each read; this works because the handlers copy what they
  // keep before the next read empties it.
  if (!zip.Read("xl/workbook.xml", m_limits.maxPartBytes, part, missing, error))
    return false;
  XlsxWorkbookPart workbook;
  if (!workbook.Run(part, "xl/workbook.xml", error))
    return false;
  // The index counts from 0, the message from 1.
  if (sheetIndex >= static_cast<int>(workbook.sheets.size())) {
    error = "the workbook has no sheet " + std::to_string(sheetIndex + 1);
    return false;
  }
  if (!zip.Read("xl/_rels/workbook.xml.rels", m_limits.maxPartBytes, part, missing, error))
    return false;
  XlsxRelationsPart relations;
  if (!relations.Run(part, "xl/_rels/workbook.xml.rels", error))
    return false;
  const auto target = relations.targets.find(workbook.sheets[sheetIndex]);
  const std::optional<std::string> sheetPart =
      target == relations.targets.end() ? std::nullopt : XlsxPartName(target->second);
  if (!sheetPart) {
    error = "the workbook does not say where sheet " + std::to_string(sheetIndex + 1) + " is";
    return false;
  }

  // Shared strings and styles are optional parts. Each string holds at least
  // its element's bytes, so their count is bounded by the part's size.
  XlsxSharedStringsPart strings(m_limits.maxCellBytes, m_limits.maxPartBytes / 8 + 1);
  if (zip.Read("xl/sharedStrings.xml", m_limits.maxPartBytes, part, missing, error)) {
    if (!strings.Run(part, "xl/sharedStrings.xml", error))
      return false;
  } else if (!missing) {
    // A part that is present but too large or broken fails the whole read; only absence is
    // forgiven.
    return false;
  }
  XlsxStylesPart styles;
  if (zip.Read("xl/styles.xml", m_limits.maxPartBytes, part, missing, error)) {
    if (!styles.Run(part, "xl/styles.xml", error))
      return false;
  } else if (!missing) {
    return false;
  }
  // A missing optional part has left its text in error, which would otherwise come back along with
  // a successful result.
  error.clear();

  if (!zip.Read(*sheetPart, m_limits.maxPartBytes, part, missing, error))
    return false;
  XlsxSheetPart sheet(m_limits, strings.strings, styles.cellIsDate, out);
  return sheet.Run(part, *sheetPart, error);
}

} // namespace qel
