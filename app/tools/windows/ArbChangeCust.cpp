/*
 * Fits the cross chooser to pairs by supplying a caption, a list label, control ids and a prompt,
 * and leaves the behavior to the base class.
 */
#include "app/tools/windows/ArbChangeCust.h"

namespace qel {

const plat::DialogTemplate &CArbChangeCust::Template() {
  // Built on the first call and shared by later dialogs.
  static const plat::DialogTemplate tmpl = ChangeCustomerChooserTemplate(kIdd, "Change Customer for Pair", "Pair Name",
                                                                         kPairList, kCustomer, plat::kCsUpper);
  return tmpl;
}

CArbChangeCust::CArbChangeCust(plat::WindowServices &services, CrossChooserView &pairs, CustomerDialogView &customers)
    : CCrossChangeCust(services, pairs, customers,
                       ChooserForm{.tmpl = Template(), .list = kPairList, .pickOneText = kPickPairText}) {}

} // namespace qel
