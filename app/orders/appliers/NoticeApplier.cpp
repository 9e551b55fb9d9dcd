// Notices for the trader, feedback windows and the station's ignore list.
#include <strings.h>

#include <cctype>

#include "app/foundation/TextUtil.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

// Turns three kinds of router XML into what the trader sees or stops seeing: notices, feedback
// texts and the entries of the ignore list. Each handler parses its text, drops what is addressed
// to someone else and passes the rest on through Box, PlaySound, the ports or m_ignores. A notice
// is filed through PostNotice before the tests that decide on its pop-up, so one that shows no box
// still reaches the frame. Feedback goes to its own window first and to a plain box when that
// window does not take it.
const char *const kNoticeApplierSource = "app\\document\\NoticeApplier";

// A missing attribute and an empty one both read as an empty string; callers that must tell them
// apart ask GetAttribute themselves.
std::string Attribute(const dov::XmlElement &element, std::string_view name) {
  const std::string *value = element.GetAttribute(name);
  return value ? *value : std::string();
}

} // namespace

std::string OrderAppliers::NoticeTitleForType(const std::string &type) {
  if (type == "CBSX")
    return "CBSX Order Notice";
  if (type == "STRATDONE")
    return "Strategy Complete";
  // An unlisted type serves as its own title, so a notice without a Type has an empty one.
  return type;
}

void OrderAppliers::OnNoticeMessage(const dov::RouterMessageHeader &header, std::string_view text) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "QelNotice")
    return;
  // Peers write the text under either name.
  std::string notice = Attribute(*element, "Notice");
  if (notice.empty())
    notice = Attribute(*element, "NoticeText");
  std::string account = Attribute(*element, "Cust");
  // Acct is read only when Cust is missing. An empty Cust that is present leaves the account
  // empty, unlike the notice text above, which falls back on an empty value too.
  if (!element->GetAttribute("Cust"))
    account = Attribute(*element, "Acct");
  const std::string beep = Attribute(*element, "Beep");
  // This comes before the tests below, so old notices and those for others are filed as well.
  // Where neither text attribute has a value, the whole XML stands in for it.
  PostNotice({.header = &header,
              .message = std::string(text),
              .noticeText = notice.empty() ? std::string(text) : notice,
              .account = account});
  const std::string type = Attribute(*element, "Type");
  const std::string trader = Attribute(*element, "Tr");
  const std::string station = Attribute(*element, "StaID");
  const std::string branch = Attribute(*element, "Br");
  if (m_settings.queToView == "ALL" && header.queue_name == "NOTICE" && !branch.empty())
    return;
  // From here on it is only about the box and the sound: a notice five minutes old, or one for an
  // unknown account, gets neither.
  if (!IsRecentMessage(&header, 5) || !m_links.m_hooks.accounts.IsKnownAccount(account))
    return;
  // FORCE passes the station's list of notice types, but trader and station must still match.
  const bool mine = (type == "FORCE" || m_settings.noticeTypes.count(type) != 0) &&
                    trader == m_links.m_facts.Trader() && station == m_links.m_facts.StationId();
  // Both have to differ, so a notice for another station of the same branch is not foreign.
  const bool foreign = m_settings.showForeignNoticesPopUp && station != m_links.m_facts.StationId() &&
                       branch != m_links.m_facts.Branch();
  if (!mine && !foreign)
    return;
  std::string shown = notice.empty() ? std::string(text) : notice;
  // With Ord "17" and the text "Held", the box reads "17: Held".
  if (const std::string *ord = element->GetAttribute("Ord"))
    shown = *ord + ": " + shown;
  Box(shown, NoticeTitleForType(type));
  if (!beep.empty() && beep[0] == '1')
    PlaySound("");
}

void OrderAppliers::OnFeedbackMessage(std::string_view text) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element) {
    BugOutLog(1, kNoticeApplierSource, __LINE__, "OnFeedbackMessage: parsing error. Msg: %.*s",
              static_cast<int>(text.size()), text.data());
    return;
  }
  const std::string *trader = element->GetAttribute("Tr");
  const std::string *branch = element->GetAttribute("Br");
  // A missing, empty or "*" trader addresses the whole branch. The branch has no such wildcard:
  // without a matching Br the text is dropped.
  const bool anyTrader = !trader || trader->empty() || *trader == "*" ||
                         strcasecmp(trader->c_str(), m_links.m_facts.Trader().c_str()) == 0;
  if (!anyTrader || !branch || branch->empty() || strcasecmp(branch->c_str(), m_links.m_facts.Branch().c_str()) != 0)
    return;
  const dov::XmlElement *title = element->FindNthChild("Title", 0);
  const dov::XmlElement *message = element->FindNthChild("Message", 0);
  if (!message) {
    BugOutLog(1, kNoticeApplierSource, __LINE__, "OnFeedbackMessage: Message Node parsing error. Msg: %.*s",
              static_cast<int>(text.size()), text.data());
    return;
  }
  if (message->GetText().empty()) {
    BugOutLog(1, kNoticeApplierSource, __LINE__, "OnFeedbackMessage: Message text parsing error. Msg: %.*s",
              static_cast<int>(text.size()), text.data());
    return;
  }
  FeedbackWindowText feedback;
  // A missing or empty title gets a default, while a missing or empty message has already ended
  // the call.
  feedback.title = title && !title->GetText().empty() ? title->GetText() : "Feedback";
  feedback.message = message->GetText();
  if (const dov::XmlElement *url = element->FindNthChild("URL", 0)) {
    feedback.url = url->GetText();
    feedback.toolTip = Attribute(*url, "ToolTip");
    feedback.buttonText = Attribute(*url, "BttnText");
  }
  // A true answer ends the call; without ports, or on false, the box below takes over.
  if (m_links.m_ports && m_links.m_ports->ShowFeedback(feedback))
    return;
  // No feedback window in this program (headless): a modeless box shows the
  // same text and link.
  Box(feedback.url.empty() ? feedback.message : feedback.message + "\n" + feedback.url, feedback.title);
}

void OrderAppliers::OnIgnoresMessage(std::string_view text) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "Ignores")
    return;
  // Branch "AB" and trader "JOE" give "AB.JOE", which the Trader attribute must equal exactly,
  // letter case included.
  const std::string station = m_links.m_facts.Branch() + "." + m_links.m_facts.Trader();
  for (const auto &child : element->GetChildren()) {
    if (Attribute(*child, "Trader") != station)
      continue;
    const std::string clear = Attribute(*child, "Clear");
    // The clearing belongs to the entry, not the message: it also drops patterns that earlier
    // entries of this text added, and this entry's own pattern goes in afterwards.
    if (!clear.empty() && clear[0] == 'Y')
      m_tables.m_ignores.Clear();
    // The patterns stay as sent: the match ignores letter case.
    m_tables.m_ignores.Add(Attribute(*child, "Br"), Attribute(*child, "Acct"), Attribute(*child, "Sym"));
  }
}

bool OrderAppliers::IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                                   bool asReport) {
  return m_links.m_hooks.accounts.IsIgnoredOrder(branch, account, symbol, asReport);
}

} // namespace qel
