#pragma once
// The window port a test's document has, as an area's views reach it; the
// kinds' closers are the frame's, which a test without a frame has not.
#include <functional>
#include <string>

#include "app/document/DocumentWindows.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

class AreaWindowsOverPort final : public AreaWindows {
public:
  explicit AreaWindowsOverPort(DocumentWindows &windows) : m_windows(windows) {}
  void OpenCall(const WindowCall &call) override { m_windows.OpenCall(call); }
  bool HasKind(const std::string &kind) const override { return m_windows.HasKind(kind); }
  int CloseByKind(const std::string &kind) override { return m_windows.CloseByKind(kind); }
  void SetKindCloser(const std::string &, std::function<int()>) override {}
  void NotifyKind(const std::string &kind, WindowNote note) override { m_windows.NotifyKind(kind, note); }
  // The document's port tells a kind without an argument: a kind's note with
  // one reaches no window here.
  void NotifyKind(const std::string &, WindowNote, const std::string &) override {}
  void NotifyAll(WindowNote note, const std::string &argument) override { m_windows.NotifyAll(note, argument); }
  void *FindView(std::type_index view) const override { return m_windows.FindView(view); }

private:
  DocumentWindows &m_windows;
};

} // namespace qel
