/*
 * Builds the fixed texts of the help and error boxes and shows them through the platform's message
 * box call, with no owner window. The exchange code help is put together from constant tables,
 * chosen by two mode numbers, while the shell error text comes from a switch over the code. Both
 * texts are built by functions separate from those that show them, so they can be read or tested
 * without opening a box.
 */
#include "app/foundation/MessageBoxes.h"

#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

struct CodeName {
  const char *code;
  const char *name;
};

// The same letter can stand for different markets in the U.S. and Canadian tables, such as "A" or
// "C", so each keeps its own table and title. Rows are shown in the order written here.
constexpr CodeName kUsStockExchanges[] = {
    {"A", "NYSE MKT Stock Market"},
    {"B", "NASDAQ OMX BX Stock Exchange"},
    {"C", "National Stock Exchange"},
    {"D", "Financial Industry Regulatory Authority"},
    {"I", "International Securities Exchange"},
    {"J", "Direct Edge A Stock Exchange"},
    {"K", "Direct Edge X Stock Exchange"},
    {"M", "Chicago Stock Exchange"},
    {"N", "New York Stock Exchange"},
    {"P", "NYSE Arca"},
    {"T", "NASDAQ OMX Stock Exchange"},
    {"V", "The Investor's Exchange (IEX)"},
    {"W", "CBOE Stock Exchange"},
    {"X", "NASDAQ OMX PSX Stock Exchange"},
    {"Y", "BATS Y-Exchange"},
    {"Z", "BATS Exchange"},
};

constexpr CodeName kCanadianStockExchanges[] = {
    {"A", "Alpha"},
    {"C", "CHI-X Canada"},
    {"H", "CX2"},
    {"I", "Instinet"},
    {"L", "LiquidNet"},
    {"M", "TriAct Canada Match Now"},
    {"N", "Aequitas NEO"},
    {"O", "OMEGA ATS"},
    {"P", "CSE Listed and Other Listed"},
    {"Q", "Aequitas Lit"},
    {"S", "TMX Select"},
    {"T", "TSX"},
    {"V", "TSX Venture Exchange"},
    {"Y", "Lynx ATS"},
};

constexpr CodeName kOptionExchanges[] = {
    {"AMEX", "NYSE AMEX"},
    {"BOX", "Boston Stock Exchange"},
    {"CBOE", "Chicago Board Options Exchange"},
    {"EDGX", "EDGX Options"},
    {"ISEGEM", "ISE Gemini"},
    {"ISE", "International Securities Exchange"},
    {"ISEMER", "ISE Mercury"},
    {"MIAX", "Miami International Securities Exchange"},
    {"PCX", "NYSE ARCA"},
    {"NSDQ", "NASDAQ Stock Market"},
    {"NSDQBX", "NASDAQ OMX BX Options"},
    {"C2", "C2"},
    {"PHLX", "NASDAQ OMX PHLX"},
    {"BATS", "BATS"},
};

// N is deduced from the array, so a row can be added to a table without changing a count. The tab
// between code and name lines up the names, and also tells rows from titles in the tests.
template <size_t N>
void AppendCodeList(std::string &text, const char *title, const CodeName (&rows)[N], bool empty_line_after) {
  text += title;
  text += "\r\n";
  for (const auto &row : rows) {
    text += "  ";
    text += row.code;
    text += '\t';
    text += row.name;
    text += "\r\n";
  }
  if (empty_line_after)
    text += "\r\n";
}

} // namespace

void ShowSystemErrorBox(const std::string &message) {
  plat::ShowMessageBox(0, message, "Error", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

std::string GetShellExecuteErrorText(int code) {
  switch (code) {
  case 0:
    return "The system is out of memory or resources.";
  case 2:
    return "The specified file was not found.";
  case 3:
    return "The specified path was not found.";
  case 5:
    return "The operating system denied access to the specified file.";
  case 8:
    return "There was not enough memory to complete the operation.";
  case 11:
    return "The .exe file is invalid (non-Microsoft Win32\u00AE .exe or error in .exe image).";
  case 26:
    return "A sharing violation occurred.";
  case 27:
    return "The file name association is incomplete or invalid.";
  case 28:
    return "The DDE transaction could not be completed because the request timed out.";
  case 29:
    return "The DDE transaction failed.";
  case 30:
    return "The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE transactions were "
           "being processed.";
  case 31:
    return "There is no application associated with the given file name extension. This error will also be "
           "returned if you attempt to print a file that is not printable.";
  case 32:
    return "The specified dynamic-link library (DLL) was not found.";
  // Takes in codes inside the range that have no case, such as 1, as well as those above 32, which
  // the shell uses for success. Callers should therefore ask for a text only after a failure.
  default:
    return "Shell Execute Unknown Error.";
  }
}

int ShowShellExecuteError(int code) {
  return plat::ShowMessageBox(0, GetShellExecuteErrorText(code), kProgramTitle, plat::kMbOkCancel);
}

std::string BuildExchangeCodeHelpText(int options_mode, int canadian_mode) {
  std::string text;
  // Returns early, so canadian_mode has no effect in this mode.
  if (options_mode == 1) {
    AppendCodeList(text, "Options", kOptionExchanges, false);
    return text;
  }
  // The two tests overlap on purpose: 0 gives the U.S. list, 1 the Canadian list, and any other
  // value both. With options_mode 2 and canadian_mode 0 the text is the U.S. list, an empty line,
  // then the options.
  if (canadian_mode != 1)
    AppendCodeList(text, "U.S. Stocks", kUsStockExchanges, true);
  if (canadian_mode != 0)
    AppendCodeList(text, "Canadian Stocks", kCanadianStockExchanges, true);
  if (options_mode == 2)
    AppendCodeList(text, "Options", kOptionExchanges, false);
  return text;
}

void ShowExchangeCodeHelp(int options_mode, int canadian_mode) {
  plat::ShowMessageBox(0, BuildExchangeCodeHelpText(options_mode, canadian_mode), "Exchange Codes", plat::kMbOk);
}

void ShowTimeAndSalesColorHelp() {
  plat::ShowMessageBox(0,
                       "BLUE:\tWhen it trades the ask (Up)\r\nRED:\tWhen it trades the bid (Down)\r\n"
                       "BLACK:\tInbetween the NBBO\r\nYELLOW:\tOutside the NBBO",
                       "Color Codes for Time and Sales", plat::kMbOk);
}

} // namespace qel
