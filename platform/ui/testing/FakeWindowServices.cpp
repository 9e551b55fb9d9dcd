/*
 * Runs dialogs without a real window and records print jobs as plain data. A dialog gets a
 * FakeSurface bound to it, is attached and initialized, and is then either driven by a queued
 * script to a result or left open in a list. Printing starts at the printer's scripted dialog,
 * which hands out a device that appends documents, pages and drawn items to the printer's own
 * vector. That vector must therefore outlive the device, and a test can read it after the device
 * is gone.
 */
#include "platform/ui/testing/FakeWindowServices.h"

#include <algorithm>

namespace plat {

ScriptedDialogRunner::~ScriptedDialogRunner() {
  // Close what is still open so self-deleting models are freed.
  for (Modeless &m : m_modeless)
    if (!m.surface->destroyed())
      m.surface->DestroyWindow();
}

int ScriptedDialogRunner::RunModal(CDialogModel &dialog, WindowId parent) {
  FakeSurface surface(dialog.Template());
  surface.Bind(&dialog);
  dialog.SetModal(true);
  dialog.AttachSurface(&surface, parent);
  surface.ShowWindow(kSwShowNormal);
  dialog.RunInitDialog();
  // A dialog that ended itself during initialization uses up no script; the script stays queued
  // for the next run.
  if (!m_scripts.empty() && !surface.modal_ended()) {
    // Taken off the queue before it is called, so a dialog opened from within the script gets the
    // next script, not this one again. Nested runs also land in m_runs before the outer one.
    Script script = std::move(m_scripts.front());
    m_scripts.pop_front();
    script(surface, dialog);
  }
  if (!surface.modal_ended())
    dialog.EndDialog(kIdCancel);
  const int result = surface.modal_ended() ? surface.modal_result() : kIdCancel;
  m_runs.push_back({dialog.Template().id, surface.GetTitle(), result});
  surface.DestroyWindow();
  return result;
}

bool ScriptedDialogRunner::CreateModeless(CDialogModel &dialog, WindowId parent) {
  if (m_failNextCreate) {
    m_failNextCreate = false;
    // An auto-deleting model is freed here, so the caller must not touch the dialog after false.
    if (dialog.AutoDelete())
      delete &dialog;
    return false;
  }
  const int template_id = dialog.Template().id;
  m_modeless.push_back({template_id, std::make_unique<FakeSurface>(dialog.Template())});
  // The reference stays good if initialization opens another modeless dialog: the vector may then
  // move its entries, but each surface is its own heap object.
  FakeSurface &surface = *m_modeless.back().surface;
  surface.Bind(&dialog);
  dialog.SetModal(false);
  dialog.AttachSurface(&surface, parent);
  dialog.RunInitDialog();
  return true;
}

FakeSurface *ScriptedDialogRunner::OpenSurface(int template_id) const {
  for (auto it = m_modeless.rbegin(); it != m_modeless.rend(); ++it)
    if (it->template_id == template_id && !it->surface->destroyed())
      return it->surface.get();
  return nullptr;
}

size_t ScriptedDialogRunner::OpenCount() const {
  size_t open = 0;
  for (const Modeless &m : m_modeless)
    open += m.surface->destroyed() ? 0 : 1;
  return open;
}

FakeWindowServices::FakeWindowServices() {
  services.SetPrompt(&prompt);
  services.SetClipboard(&clipboard);
  services.SetDialogs(&dialogs);
  services.SetWindows(&windows);
  services.SetSound(&sound);
  services.SetShell(&shell);
  services.SetPrint(&printer);
  services.SetMenus(&menus);
  services.SetColors(&colors);
  services.SetFiles(&files);
  services.SetAlert(&alert);
  services.SetKeyboard(&keyboard);
  services.SetLocale(&locale);
  services.SetDesktop(&desktop);
  services.SetCursor(&cursor);
  // The reporter captures this, so the struct must stay at its address while services can report.
  services.SetErrorReporter([this](const std::string &text) { errors.push_back(text); });
}

// ---- The recording page-form printer.

Size RecordingPrintDevice::MeasureText(const PrintFont &font, const std::string &text, int wrap_width) const {
  // At least 1, since it is a divisor below.
  const int char_width = std::max(font.points, 1);
  const int line_height = 2 * char_width;
  const int width = static_cast<int>(text.size()) * char_width;
  if (wrap_width <= 0 || width <= wrap_width)
    return {width, line_height};
  // With 10 points, 25 characters and a wrap width of 100, per_line is 10 and lines is (25 + 9) /
  // 10 = 3, giving 100 by 60. A width narrower than one character still fits one per line.
  const int per_line = std::max(wrap_width / char_width, 1);
  const int lines = (static_cast<int>(text.size()) + per_line - 1) / per_line;
  return {per_line * char_width, lines * line_height};
}

// Points into the vector, so it is good only until the next document is added.
PrintedDocument *RecordingPrintDevice::Doc() { return m_started ? &m_documents.back() : nullptr; }

bool RecordingPrintDevice::StartDoc(const std::string &document_name, const std::string &output_file) {
  if (m_script.fail_start_doc || m_started)
    return false;
  m_documents.push_back({document_name, output_file, {}, false, false});
  m_started = true;
  return true;
}

bool RecordingPrintDevice::StartPage() {
  PrintedDocument *doc = Doc();
  // Without a document the count does not move. A page whose start fails is counted but not added;
  // the count starts at 1 here, so a script value of 0 never matches.
  if (!doc || ++m_pages == m_script.fail_start_page)
    return false;
  doc->pages.emplace_back();
  return true;
}

void RecordingPrintDevice::DrawText(const PrintFont &font, const Rect &rect, const std::string &text, PrintAlign align,
                                    bool wrap) {
  if (PrintedDocument *doc = Doc(); doc && !doc->pages.empty())
    doc->pages.back().push_back({PrintedItem::Kind::kText, rect, text, font, align, wrap});
}

void RecordingPrintDevice::DrawBox(const Rect &rect) {
  if (PrintedDocument *doc = Doc(); doc && !doc->pages.empty())
    doc->pages.back().push_back({PrintedItem::Kind::kBox, rect, {}, {}, PrintAlign::kLeft, false});
}

void RecordingPrintDevice::DrawLine(int x1, int y1, int x2, int y2) {
  if (PrintedDocument *doc = Doc(); doc && !doc->pages.empty())
    doc->pages.back().push_back({PrintedItem::Kind::kLine, Rect{x1, y1, x2, y2}, {}, {}, PrintAlign::kLeft, false});
}

bool RecordingPrintDevice::EndPage() { return Doc() && m_pages != m_script.fail_end_page; }

bool RecordingPrintDevice::EndDoc() {
  PrintedDocument *doc = Doc();
  if (!doc)
    return false;
  doc->ended = true;
  m_started = false;
  return true;
}

void RecordingPrintDevice::AbortDoc() {
  if (PrintedDocument *doc = Doc())
    doc->aborted = true;
  m_started = false;
}

bool RecordingPrintDevice::KeepPrinting() {
  // With stop_after_page 2 this is true during page 1 and false once page 2 has been started.
  return m_script.stop_after_page == 0 || m_pages < m_script.stop_after_page;
}

std::unique_ptr<PrintDevice> RecordingPrinter::ChoosePrinter(PrintRange &range, WindowId, bool &cancelled) {
  dialogs_shown.push_back(range);
  // kNoPrinter also returns null but leaves cancelled false, which is how the caller tells the two
  // apart.
  cancelled = dialog_answer == Answer::kCancel;
  if (dialog_answer != Answer::kPrint)
    return nullptr;
  if (choose_from != 0)
    range.from_page = choose_from;
  if (choose_to != 0)
    range.to_page = choose_to;
  range.print_to_file = choose_to_file;
  return std::make_unique<RecordingPrintDevice>(device, documents);
}

bool RecordingPrinter::ChooseOutputFile(const OutputFileRequest &request, WindowId, std::string &path) {
  file_dialogs_shown.push_back(request);
  if (output_path.empty())
    return false;
  path = output_path;
  return true;
}

} // namespace plat
