#pragma once
// Tests: workbooks made in memory, so that no binary fixture is kept. An
// .xlsx is a zip of the XML parts given; an .xls is a compound file holding
// one workbook stream with one sheet of numbers, texts and yes/no values.
#include <zip.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace qel::testing_workbook {

// Zips the parts (name -> content) into an .xlsx's bytes.
inline std::string ZipParts(const std::map<std::string, std::string> &parts) {
  zip_error_t failure;
  zip_error_init(&failure);
  zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &failure);
  zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &failure) : nullptr;
  if (!archive) {
    zip_error_fini(&failure);
    return {};
  }
  zip_source_keep(buffer);
  for (const auto &[name, content] : parts) {
    zip_source_t *part = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (!part || zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0)
      zip_source_free(part);
  }
  std::string bytes;
  if (zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
    char chunk[4096];
    zip_int64_t n = 0;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
      bytes.append(chunk, static_cast<size_t>(n));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&failure);
  return bytes;
}

inline const char *kXlsxMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const char *kXlsxRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of the given sheets (each its sheetData's inner XML), with the
// shared strings and the styles' cell formats (numFmtId per xf) given.
inline std::map<std::string, std::string> XlsxParts(const std::vector<std::string> &sheets,
                                                    const std::vector<std::string> &sharedStrings = {},
                                                    const std::vector<int> &cellFormats = {},
                                                    const std::string &customFormats = "") {
  std::map<std::string, std::string> parts;
  std::string workbook = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"") + kXlsxMain +
                         "\" xmlns:r=\"" + kXlsxRelations + "\"><sheets>";
  std::string relations = "<?xml version=\"1.0\"?><Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    workbook += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    relations += "<Relationship Id=\"rId" + n + "\" Target=\"worksheets/sheet" + n + ".xml\" Type=\"" + kXlsxRelations +
                 "/worksheet\"/>";
    parts["xl/worksheets/sheet" + n + ".xml"] = std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") + kXlsxMain +
                                                "\"><sheetData>" + sheets[i] + "</sheetData></worksheet>";
  }
  parts["xl/workbook.xml"] = workbook + "</sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] = relations + "</Relationships>";
  if (!sharedStrings.empty()) {
    std::string strings = std::string("<sst xmlns=\"") + kXlsxMain + "\">";
    for (const std::string &s : sharedStrings)
      strings += "<si><t>" + s + "</t></si>";
    parts["xl/sharedStrings.xml"] = strings + "</sst>";
  }
  if (!cellFormats.empty() || !customFormats.empty()) {
    std::string styles = std::string("<styleSheet xmlns=\"") + kXlsxMain + "\">" + customFormats + "<cellXfs>";
    for (int id : cellFormats)
      styles += "<xf numFmtId=\"" + std::to_string(id) + "\"/>";
    parts["xl/styles.xml"] = styles + "</cellXfs></styleSheet>";
  }
  parts["[Content_Types].xml"] = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
  return parts;
}

// --- .xls

struct XlsCell {
  uint16_t row = 0;
  uint16_t column = 0;
  std::variant<double, std::string, bool> value;
};

namespace detail {

inline void Put16(std::string &out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
inline void Put32(std::string &out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
inline void Record(std::string &out, uint16_t type, const std::string &body) {
  Put16(out, type);
  Put16(out, static_cast<uint16_t>(body.size()));
  out += body;
}
inline std::string Bof(uint16_t kind) {
  std::string b;
  Put16(b, 0x0600);
  Put16(b, kind);
  Put16(b, 0x0DBB);
  Put16(b, 0x07CC);
  Put32(b, 0);
  Put32(b, 6);
  return b;
}
// An XF record: font 0, the given format, a cell (not a style) XF.
inline std::string Xf(uint16_t format, bool style) {
  std::string b;
  Put16(b, 0);
  Put16(b, format);
  Put16(b, style ? 0xFFF5 : 0x0001);
  b.append(14, '\0');
  return b;
}

} // namespace detail

// The bytes of an .xls workbook with one sheet named "Sheet1".
inline std::string XlsWorkbook(const std::vector<XlsCell> &cells) {
  using namespace detail;
  std::vector<std::string> strings;
  for (const XlsCell &cell : cells)
    if (const auto *text = std::get_if<std::string>(&cell.value))
      strings.push_back(*text);

  std::string globals;
  Record(globals, 0x0809, Bof(0x0005));
  std::string codepage;
  Put16(codepage, 1200);
  Record(globals, 0x0042, codepage);
  std::string datemode;
  Put16(datemode, 0);
  Record(globals, 0x0022, datemode);
  std::string font;
  Put16(font, 200);
  Put16(font, 0);
  Put16(font, 0x7FFF);
  Put16(font, 400);
  Put16(font, 0);
  font += '\0';
  font += '\0';
  font += '\0';
  font += '\0';
  font += static_cast<char>(5);
  font += '\0';
  font += "Arial";
  for (int i = 0; i < 5; ++i) // the fonts 0..4 (number 4 is never used)
    Record(globals, 0x0031, font);
  for (int i = 0; i < 15; ++i)
    Record(globals, 0x00E0, Xf(0, true));
  Record(globals, 0x00E0, Xf(0, false)); // XF 15: the cells' own
  const size_t sheetOffsetAt = globals.size() + 4;
  std::string sheet;
  Put32(sheet, 0); // the sheet's stream offset, set below
  sheet += '\0';
  sheet += '\0';
  sheet += static_cast<char>(6);
  sheet += '\0';
  sheet += "Sheet1";
  Record(globals, 0x0085, sheet);
  std::string sst;
  Put32(sst, static_cast<uint32_t>(strings.size()));
  Put32(sst, static_cast<uint32_t>(strings.size()));
  for (const std::string &s : strings) {
    Put16(sst, static_cast<uint16_t>(s.size()));
    sst += '\0';
    sst += s;
  }
  Record(globals, 0x00FC, sst);
  Record(globals, 0x000A, "");

  std::string body;
  Record(body, 0x0809, Bof(0x0010));
  uint16_t lastRow = 0;
  uint16_t lastColumn = 0;
  for (const XlsCell &cell : cells) {
    lastRow = std::max<uint16_t>(lastRow, cell.row + 1);
    lastColumn = std::max<uint16_t>(lastColumn, cell.column + 1);
  }
  std::string dimensions;
  Put32(dimensions, 0);
  Put32(dimensions, lastRow);
  Put16(dimensions, 0);
  Put16(dimensions, lastColumn);
  Put16(dimensions, 0);
  Record(body, 0x0200, dimensions);
  uint32_t nextString = 0;
  for (const XlsCell &cell : cells) {
    std::string c;
    Put16(c, cell.row);
    Put16(c, cell.column);
    Put16(c, 15);
    if (const auto *number = std::get_if<double>(&cell.value)) {
      char raw[8];
      std::memcpy(raw, number, 8);
      c.append(raw, 8);
      Record(body, 0x0203, c);
    } else if (std::holds_alternative<std::string>(cell.value)) {
      Put32(c, nextString++);
      Record(body, 0x00FD, c);
    } else {
      c += static_cast<char>(std::get<bool>(cell.value) ? 1 : 0);
      c += '\0';
      Record(body, 0x0205, c);
    }
  }
  Record(body, 0x000A, "");

  std::string stream = globals;
  const uint32_t sheetOffset = static_cast<uint32_t>(stream.size());
  std::memcpy(stream.data() + sheetOffsetAt, &sheetOffset, 4);
  stream += body;
  // Streams below 4096 bytes would live in the mini stream; a longer one
  // keeps the container to plain sectors. The padding follows the last EOF.
  if (stream.size() < 4096)
    stream.append(4096 - stream.size(), '\0');

  // The compound file: header, one FAT sector, one directory sector, then
  // the workbook stream.
  const uint32_t streamSectors = static_cast<uint32_t>((stream.size() + 511) / 512);
  std::string header;
  header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.append(16, '\0');
  Put16(header, 0x003E);
  Put16(header, 0x0003);
  Put16(header, 0xFFFE);
  Put16(header, 9);
  Put16(header, 6);
  header.append(6, '\0');
  Put32(header, 0);          // directory sectors (version 3: 0)
  Put32(header, 1);          // FAT sectors
  Put32(header, 1);          // first directory sector
  Put32(header, 0);          // transaction
  Put32(header, 4096);       // mini stream cutoff
  Put32(header, 0xFFFFFFFE); // no mini FAT
  Put32(header, 0);
  Put32(header, 0xFFFFFFFE); // no DIFAT sectors
  Put32(header, 0);
  Put32(header, 0); // the FAT is sector 0
  for (int i = 1; i < 109; ++i)
    Put32(header, 0xFFFFFFFF);

  std::string fat;
  Put32(fat, 0xFFFFFFFD); // sector 0: the FAT
  Put32(fat, 0xFFFFFFFE); // sector 1: the directory
  for (uint32_t i = 0; i < streamSectors; ++i)
    Put32(fat, i + 1 == streamSectors ? 0xFFFFFFFE : 2 + i + 1);
  while (fat.size() < 512)
    Put32(fat, 0xFFFFFFFF);

  auto entry = [](const std::string &name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
    std::string e;
    for (char c : name)
      Put16(e, static_cast<uint16_t>(static_cast<unsigned char>(c)));
    e.append(64 - e.size(), '\0');
    Put16(e, static_cast<uint16_t>(name.empty() ? 0 : (name.size() + 1) * 2));
    e += static_cast<char>(type);
    e += static_cast<char>(1); // black
    Put32(e, 0xFFFFFFFF);
    Put32(e, 0xFFFFFFFF);
    Put32(e, child);
    e.append(16 + 4 + 16, '\0');
    Put32(e, start);
    Put32(e, size);
    Put32(e, 0);
    return e;
  };
  std::string directory = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) +
                          entry("Workbook", 2, 0xFFFFFFFF, 2, static_cast<uint32_t>(stream.size())) +
                          entry("", 0, 0xFFFFFFFF, 0, 0) + entry("", 0, 0xFFFFFFFF, 0, 0);
  stream.append(streamSectors * 512 - stream.size(), '\0');
  return header + fat + directory + stream;
}

} // namespace qel::testing_workbook
