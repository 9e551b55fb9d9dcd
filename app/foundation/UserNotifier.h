#pragma once
// Telling the user: boxes, one-line questions, sounds and the open-file
// dialog. The program hands the document the frame's notifier with its
// ports (DocumentPorts); the areas' modules reach it through the station's
// role (StationRole::Notifier), null until the program hands one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// Boxes and one-line questions. Modeless boxes are kept by title, so the
// many "unless a window titled ... is open" rules can ask.
class UserNotifier {
public:
  virtual ~UserNotifier() = default;
  // A modal box; returns the button chosen (platform/ui/kernel/Prompt.h values).
  virtual int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) = 0;
  // A box that stays open while the station works on; a second one with the
  // same title while the first is open is not shown. Returns whether shown.
  virtual bool ShowModelessBox(const std::string &text, const std::string &title, uint32_t kind) = 0;
  // Whether a box or window with exactly this title is open.
  virtual bool IsTitleOpen(const std::string &title) const = 0;
  // Asks for one line of text; false when the user cancels.
  virtual bool AskLine(const std::string &caption, const std::string &prompt, std::string &answer) = 0;
  // A sound by its settings name (an empty name: the default beep).
  virtual void PlaySound(const std::string &name) = 0;
  // Asks for one line offering a list of choices (the text may be typed
  // too); false when the user cancels. Without a list box, a plain question.
  virtual bool AskChoice(const std::string &caption, const std::string &prompt,
                         const std::vector<std::string> & /*choices*/, std::string &answer) {
    return AskLine(caption, prompt, answer);
  }
  // The open-file dialog for an existing file (filter as "Comma delimited
  // (*.csv)|*.csv"); nothing when the user cancels or no dialog can be shown.
  virtual std::optional<std::string> AskOpenFile(const std::string &defaultExtension, const std::string &filter) = 0;
};

} // namespace qel
