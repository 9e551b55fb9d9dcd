/*
 * Logs an error and shows it in a modeless box that frees itself, so the caller neither waits for
 * it nor owns it. Both possible-duplicate notices build one text from the fields of their message
 * and pass through ErrBox.
 */
#include "app/trading/windows/ErrBox.h"

#include "app/trading/windows/MessageBox.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// Branch "AB", sequence 12, side "BUY", quantity 100 and symbol "XYZ" give three lines: "AB 12 ",
// "POS DUPE" and "BUY 100 XYZ".
std::string PosDupeText(const std::string &branch, int32_t sequence, const std::string &side, int32_t quantity,
                        const std::string &symbol) {
  return branch + " " + std::to_string(sequence) + " \nPOS DUPE\n" + side + " " + std::to_string(quantity) + " " +
         symbol;
}

} // namespace

bool ErrBox(plat::WindowServices &services, const std::string &message, const std::string &title,
            const std::string &heading) {
  BugOutLog(4, "HelperDialogs", __LINE__, "ErrBox Title[%s]message:%s", title.c_str(), message.c_str());
  auto *box = new CMessageBox(services, message, title, heading);
  // Set before Create, since nothing here deletes the box on either outcome.
  box->SetAutoDelete(true);
  // A failed creation deletes the box.
  if (!box->Create(0))
    return false;
  box->ShowWindow(plat::kSwShowNormal);
  return true;
}

bool ShowPosDupeReport(plat::WindowServices &services, const dov::ZovevOrder *report) {
  if (!report)
    return false;
  return ErrBox(services, PosDupeText(report->branch, report->sequence, report->side, report->quantity, report->symbol),
                "POS DUPE");
}

bool ShowPosDupeAdmin(plat::WindowServices &services, const dov::ZovevAdmin *admin) {
  if (!admin)
    return false;
  return ErrBox(services, PosDupeText(admin->branch, admin->sequence, admin->side, admin->quantity, admin->symbol),
                "POS DUPE");
}

} // namespace qel
