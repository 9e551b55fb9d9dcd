#pragma once
// "Streaming Quote Template": the editor of one streaming quote template -
// its description, the four levels' amounts below and above the basket's
// fair value with their sizes, and the "never improve" limit. The rules are
// the template's form rules (StreamingQuoteTemplate.h): the window fills the
// fields, reads them back as typed, and shows the first fault with the focus
// on the field to mend. Modal. User-interface thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/windows/StreamingQuoteSpins.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CStreamingQuoteTemplateDlg : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 318,
    kDescription = kSqtDescriptionId,
    kNeverImprove = kSqtNeverImproveCheckId,
    kNeverImproveCents = kSqtNeverImproveCentsId,
    kSave = kSqtSaveId,
    // The spins of the eight amounts, bid then offer of each level.
    kFirstAmountSpin = 2880,
  };
  static constexpr const char *kTitle = "Streaming Quote Template";

  // `quoteTemplate`: a registered template, a pasted copy without key, or
  // null for a new one. The collection outlives the run.
  CStreamingQuoteTemplateDlg(plat::WindowServices &services, StreamingQuoteTemplateCollection &templates,
                             StreamingQuoteTemplate *quoteTemplate);
  static const plat::DialogTemplate &Template();

  // The fields as typed.
  StreamingQuoteTemplateForm ReadForm();
  void OnSave();
  // The template saved by the run's last Save; null until one was.
  StreamingQuoteTemplate *Saved() const { return m_saved; }

protected:
  bool OnInitDialog() override;

private:
  StreamingQuoteTemplateCollection &m_templates;
  StreamingQuoteTemplate *m_template;
  StreamingQuoteTemplate *m_saved = nullptr;
  std::vector<std::unique_ptr<CStreamingAmountSpin>> m_spins;
};

} // namespace qel
