/*
 * Moves a streaming quote template between its stored form and the dialog's controls. Opening
 * fills the controls from the template; Save reads them back into a form and hands it to the
 * shared save function, which either reports a fault or gives the saved template. The dialog ends
 * with OK only after a save without a fault.
 */
#include "app/tools/windows/StreamingQuoteTemplateDlg.h"

#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {
constexpr const char *kStreamingQuoteTemplateDlgCaption = "QEL";
} // namespace

CStreamingQuoteTemplateDlg::CStreamingQuoteTemplateDlg(plat::WindowServices &services,
                                                       StreamingQuoteTemplateCollection &templates,
                                                       StreamingQuoteTemplate *quoteTemplate)
    : CDialogModel(services, Template()), m_templates(templates), m_template(quoteTemplate) {
  // Four levels with a bid and an offer amount each make eight spins, and their control ids must
  // follow one another from kFirstAmountSpin.
  for (int i = 0; i < 8; ++i) {
    m_spins.push_back(std::make_unique<CStreamingAmountSpin>(services));
    m_spins.back()->Attach(*this, kFirstAmountSpin + i);
  }
  OnCommand(kSave, [this] { OnSave(); });
}

bool CStreamingQuoteTemplateDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // A null template means a new one, so the controls keep what the layout gave them.
  if (!m_template)
    return true;
  const StreamingQuoteTemplateForm form = FillStreamingQuoteTemplateForm(m_template);
  plat::ControlSurface &s = Surface();
  s.SetText(kDescription, form.description);
  for (size_t level = 0; level < 4; ++level)
    for (size_t field = 0; field < 4; ++field)
      s.SetText(kSqtLevelControlIds[level][field], form.levels[level][field]);
  s.SetCheck(kNeverImprove, form.neverImprove ? 1 : 0);
  s.SetText(kNeverImproveCents, form.neverImproveCents);
  return true;
}

StreamingQuoteTemplateForm CStreamingQuoteTemplateDlg::ReadForm() {
  plat::ControlSurface &s = Surface();
  StreamingQuoteTemplateForm form;
  form.description = s.GetText(kDescription);
  for (size_t level = 0; level < 4; ++level)
    for (size_t field = 0; field < 4; ++field)
      form.levels[level][field] = s.GetText(kSqtLevelControlIds[level][field]);
  form.neverImprove = s.GetCheck(kNeverImprove) != 0;
  form.neverImproveCents = s.GetText(kNeverImproveCents);
  return form;
}

void CStreamingQuoteTemplateDlg::OnSave() {
  const StreamingQuoteTemplateSave save = SaveStreamingQuoteTemplateForm(ReadForm(), m_templates, m_template);
  if (save.fault) {
    MessageBox(save.fault->message, kStreamingQuoteTemplateDlgCaption, plat::kMbOk);
    // A focus of 0 means that the fault belongs to no single control, so the focus stays where it
    // is.
    if (save.fault->focus != 0)
      Surface().SetFocus(save.fault->focus);
    return;
  }
  m_saved = save.saved;
  EndDialog(plat::kIdOk);
}

} // namespace qel
