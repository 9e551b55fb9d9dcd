// .xls: the binary workbook format, read by libfreexl. The library is not
// safe on every malformed file (it can write past its own buffers), so it
// runs in a child process: the child reads the sheet and writes its cells
// down a pipe; whatever the child does to itself, the station gets either
// the cells, within the reader's limits, or an error.
#include <freexl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/foundation/workbook/WorkbookReader.h"

namespace qel {

namespace {

// Seconds of processor time the child may take.
constexpr rlim_t kXlsChildSeconds = 20;

// The first byte of each message on the pipe. No tag is 0, the value the receiver's variable
// starts with.
enum XlsTag : uint8_t { kXlsCell = 1, kXlsError = 2, kXlsEnd = 3 };

class XlsHandle {
public:
  // Runs on every return from the child's reading, and on success only after the end tag was sent:
  // a crash while closing still shows in the child's exit status.
  ~XlsHandle() {
    if (m_handle)
      freexl_close(m_handle);
  }
  const void *m_handle = nullptr;
};

// A pipe may take fewer bytes than offered, so the rest is offered again; a signal only repeats
// the call. False means the other end can take no more, and the message is then cut off.
bool XlsWriteAll(int fd, const void *data, size_t size) {
  const char *at = static_cast<const char *>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Gathers exactly size bytes, however the pipe splits them. The end of the pipe before that counts
// as failure, which is how a child that died in mid-message is noticed. A size of 0 succeeds
// without a read.
bool XlsReadAll(int fd, void *data, size_t size) {
  char *at = static_cast<char *>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The child's message: tag, then for a cell row (4), column (2), kind (1),
// whole (8), number (8), text length (4) and text; for an error its text.
bool XlsSendText(int fd, uint8_t tag, const std::string &text) {
  const uint32_t size = static_cast<uint32_t>(text.size());
  return XlsWriteAll(fd, &tag, 1) && XlsWriteAll(fd, &size, 4) && XlsWriteAll(fd, text.data(), text.size());
}

// In the child: reads the sheet and writes it to fd.
void XlsReadInChild(const std::string &path, int sheetIndex, const WorkbookLimits &limits, int fd) {
  XlsHandle xls;
  if (freexl_open(path.c_str(), &xls.m_handle) != FREEXL_OK || !xls.m_handle) {
    XlsSendText(fd, kXlsError, "the file is not an .xls workbook");
    return;
  }
  unsigned int sheets = 0;
  // The cast turns a negative index into a huge one, which the count refuses. The 65535 bound is
  // for the narrowing below: 65536 as an unsigned short would select sheet 0.
  if (freexl_get_info(xls.m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK ||
      static_cast<unsigned int>(sheetIndex) >= sheets || sheetIndex > 65535) {
    XlsSendText(fd, kXlsError, "the workbook has no sheet " + std::to_string(sheetIndex + 1));
    return;
  }
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(xls.m_handle, static_cast<unsigned short>(sheetIndex)) != FREEXL_OK ||
      freexl_worksheet_dimensions(xls.m_handle, &rows, &columns) != FREEXL_OK) {
    XlsSendText(fd, kXlsError, "sheet " + std::to_string(sheetIndex + 1) + " cannot be read");
    return;
  }
  if (rows > static_cast<unsigned int>(limits.maxRows)) {
    XlsSendText(fd, kXlsError, "the sheet has more than " + std::to_string(limits.maxRows) + " rows");
    return;
  }
  for (unsigned int row = 0; row < rows; ++row) {
    for (unsigned short column = 0; column < columns; ++column) {
      FreeXL_CellValue value{};
      if (freexl_get_cell_value(xls.m_handle, row, column, &value) != FREEXL_OK) {
        XlsSendText(fd, kXlsError, "row " + std::to_string(row + 1) + " cannot be read");
        return;
      }
      uint8_t kind = static_cast<uint8_t>(CellKind::kOther);
      int64_t whole = 0;
      double number = 0;
      std::string text;
      switch (value.type) {
      case FREEXL_CELL_NULL:
        // Leaves the switch and goes on with the next column: a blank cell is not sent, and the
        // receiver puts nothing there.
        continue;
      case FREEXL_CELL_INT:
        // A whole number travels in both fields; a floating one below leaves whole at 0.
        kind = static_cast<uint8_t>(CellKind::kInt);
        whole = value.value.int_value;
        number = value.value.int_value;
        break;
      case FREEXL_CELL_DOUBLE:
        kind = static_cast<uint8_t>(CellKind::kFloat);
        number = value.value.double_value;
        break;
      case FREEXL_CELL_TEXT:
      case FREEXL_CELL_SST_TEXT:
      case FREEXL_CELL_DATE:
      case FREEXL_CELL_DATETIME:
      case FREEXL_CELL_TIME: {
        text = value.value.text_value ? value.value.text_value : "";
        if (text.size() > limits.maxCellBytes) {
          XlsSendText(fd, kXlsError,
                      "row " + std::to_string(row + 1) + " holds a cell longer than " +
                          std::to_string(limits.maxCellBytes) + " bytes");
          return;
        }
        // The library hands dates and times over as text too. They go out as kOther, so they are
        // not taken for text somebody typed, and only plain text is dropped when empty.
        const bool plainText = value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT;
        if (plainText && text.empty())
          continue;
        kind = static_cast<uint8_t>(plainText ? CellKind::kText : CellKind::kOther);
        break;
      }
      default:
        break;
      }
      const uint8_t tag = kXlsCell;
      const uint32_t r = row;
      const uint16_t c = column;
      const uint32_t size = static_cast<uint32_t>(text.size());
      // Sent field by field, so no struct padding gets in; both ends are the same program on one
      // machine, so byte order needs no care. The fixed part is 28 bytes: a cell holding "AB"
      // takes 30.
      if (!XlsWriteAll(fd, &tag, 1) || !XlsWriteAll(fd, &r, 4) || !XlsWriteAll(fd, &c, 2) ||
          !XlsWriteAll(fd, &kind, 1) || !XlsWriteAll(fd, &whole, 8) || !XlsWriteAll(fd, &number, 8) ||
          !XlsWriteAll(fd, &size, 4) || !XlsWriteAll(fd, text.data(), text.size()))
        return;
    }
  }
  // Without this tag a child that stopped early would look like one that came to the end of the
  // sheet.
  const uint8_t end = kXlsEnd;
  XlsWriteAll(fd, &end, 1);
}

// In the station: takes the child's cells, checking each against the limits
// as if it came from the file itself.
bool XlsReceive(int fd, const WorkbookLimits &limits, WorkbookSheet &out, std::string &error) {
  // Leaving the loop by break means a broken or cut-off stream and gives the general error below;
  // the two returns inside are the proper endings.
  for (;;) {
    uint8_t tag = 0;
    if (!XlsReadAll(fd, &tag, 1))
      break;
    if (tag == kXlsEnd)
      return true;
    if (tag == kXlsError) {
      uint32_t size = 0;
      // The size is checked before memory is taken for it, since a damaged child could send any
      // number.
      if (!XlsReadAll(fd, &size, 4) || size > 4096)
        break;
      error.assign(size, '\0');
      if (!XlsReadAll(fd, error.data(), size))
        break;
      return false;
    }
    if (tag != kXlsCell)
      break;
    uint32_t row = 0;
    uint16_t column = 0;
    uint8_t kind = 0;
    WorkbookCell cell;
    uint32_t size = 0;
    if (!XlsReadAll(fd, &row, 4) || !XlsReadAll(fd, &column, 2) || !XlsReadAll(fd, &kind, 1) ||
        !XlsReadAll(fd, &cell.whole, 8) || !XlsReadAll(fd, &cell.number, 8) || !XlsReadAll(fd, &size, 4))
      break;
    // The kind is checked before the cast to CellKind, and the size before the text is allocated.
    if (row >= static_cast<uint32_t>(limits.maxRows) || size > limits.maxCellBytes ||
        kind > static_cast<uint8_t>(CellKind::kOther))
      break;
    cell.kind = static_cast<CellKind>(kind);
    cell.text.assign(size, '\0');
    if (!XlsReadAll(fd, cell.text.data(), size))
      break;
    out.Put(static_cast<int32_t>(row), column) = std::move(cell);
  }
  error = "the file is not an .xls workbook that can be read";
  return false;
}

} // namespace

// Cells go into out as they arrive, so they count only when the end tag came and the child also
// exited normally with 0. Any failure after the fork clears out; the child's own error text is
// kept.
bool WorkbookReader::ReadXlsFile(const std::string &path, int sheetIndex, WorkbookSheet &out,
                                 std::string &error) const {
  int channel[2];
  if (::pipe(channel) != 0) {
    error = "the workbook reader cannot start";
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    error = "the workbook reader cannot start";
    return false;
  }
  if (child == 0) {
    ::close(channel[0]);
    // This limits processor time, not waiting: a child blocked on a full pipe uses none of it.
    const rlimit seconds{kXlsChildSeconds, kXlsChildSeconds};
    ::setrlimit(RLIMIT_CPU, &seconds);
    XlsReadInChild(path, sheetIndex, m_limits, channel[1]);
    ::close(channel[1]);
    ::_exit(0);
  }
  ::close(channel[1]);
  // The parent's copy of the writing end has to be closed by now, or the pipe would never report
  // its end when the child dies. Reading comes before waiting, because a child with more cells
  // than the pipe holds cannot exit until they are taken.
  const bool read = XlsReceive(channel[0], m_limits, out, error);
  ::close(channel[0]);
  int status = 0;
  // The reading end is closed first, so a child still sending after a refused message fails in its
  // write instead of blocking this wait for ever.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child can send everything and still crash while closing the file; its cells are then not
  // believed.
  if (read && WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return true;
  if (read)
    error = "the file is not an .xls workbook that can be read";
  out.Clear();
  return false;
}

} // namespace qel
