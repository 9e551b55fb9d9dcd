#pragma once
// The program's fixed help and error boxes, and the two ways the foundation
// code shows an error of its own.
#include <string>

namespace qel {

// The caption of the program's own boxes; the main frame closes the boxes
// that carry it when the program ends for the night.
inline constexpr const char *kProgramTitle = "QEL";

// A system-modal error box with an OK button, for errors found where no
// window can own the box.
void ShowSystemErrorBox(const std::string &message);

// The text of a shell error code; an unknown code has a text of its own.
std::string GetShellExecuteErrorText(int code);
// Tells the user why the shell could not open a document or program; returns
// the answer (OK or Cancel).
int ShowShellExecuteError(int code);

// The exchange letters of the quote windows. Options mode 1 shows only the
// options list; otherwise the U.S. list unless Canadian mode is 1, the
// Canadian list unless Canadian mode is 0, and for options mode 2 the options
// list after them.
std::string BuildExchangeCodeHelpText(int options_mode, int canadian_mode);
void ShowExchangeCodeHelp(int options_mode, int canadian_mode);

void ShowTimeAndSalesColorHelp();

} // namespace qel
