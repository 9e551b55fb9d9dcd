#pragma once
// A settings page is a modeless window of its own until the settings sheet
// holds it: opening it again shows the open one, found by its caption.
#include "app/ui/context/WindowContext.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

// A new page, made, shown and deleted with its window; null when its
// window could not be made.
template <class Page> Page *MakeSettingsPage(const WindowContext &context) {
  auto *page = new Page(context);
  page->SetAutoDelete(true);
  if (!page->Create(context.owner))
    return nullptr;
  page->ShowWindow(plat::kSwShowNormal);
  return page;
}

// `ready` false: the station's parts the page reads are not there; the
// `missing` text is logged under `source` and nothing opens.
template <class Page>
bool OpenSettingsPageOnce(const WindowContext &context, bool ready, const char *source, const char *missing) {
  if (!ready) {
    BugOutLog(1, source, __LINE__, "%s", missing);
    return false;
  }
  plat::WindowRegistry &windows = context.services.windows();
  if (const plat::WindowId open = windows.FindByTitle(Page::Template().caption, true)) {
    windows.Show(open, plat::kSwShowNormal);
    return true;
  }
  return MakeSettingsPage<Page>(context) != nullptr;
}

} // namespace qel
