#pragma once
// The window gallery: every dialog of the window kernel opened with stand-in
// documents, to look at (--show), to render (--snapshot) and for the Qt
// host's smoke tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/kernel/WndModel.h"

namespace qel::gallery {

struct Entry {
  std::string name;
  int template_id;
  std::string class_name;
  // A new modeless model of the dialog (not yet created).
  std::function<plat::CDialogModel *(plat::WindowServices &)> make;
};

// The stand-in documents live as long as the process.
const std::vector<Entry> &Entries();
const Entry *FindEntry(const std::string &name);

// Opens the entry's dialog modeless on the services and shows it; the model
// deletes itself with its window. Null when it could not be made.
plat::CDialogModel *Open(const Entry &entry, plat::WindowServices &services);

} // namespace qel::gallery
