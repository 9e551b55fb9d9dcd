/*
 * Walks a list of texts down the tree by passing it between collections and topics: a collection
 * uses up one text, then hands position + 1 to the topic it found. Reference counts travel the
 * other way, up the parent chain, and a count of 0 clears a topic in place. A collection keeps
 * three things in step: its slots, a map from name to 1-based slot number, and the key each slot
 * owns in that map. After a topic's name changes, RenameTopic has to run, or look-ups go on using
 * the old key.
 */
#include "app/automation/rtd/RtdTopic.h"

#include <exception>

#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdDocument.h"
#include "app/marketdata/securities/Securities.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel::rtd {

namespace {

constexpr int kMaxNumberedSlot = 9999;

bool AllDigits(const std::string &text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

int NumberedKeyValue(const std::string &key) {
  // Signs, spaces and empty text stop here, so -1 cannot be confused with a value that was read.
  // "007" gives 7, "0" gives 0 and "10000" gives -1.
  if (!AllDigits(key))
    return -1;
  // A longer run of digits is a name, not a slot: the reader refuses it.
  dov::NumberOr<int32_t> value = dov::ReadInt32InRange(key, "topic key", 0, kMaxNumberedSlot);
  return value ? *value : -1;
}

RTD_Topic::RTD_Topic(const std::string &name, RTD_Topic *parent, int index)
    : m_pParent(parent), m_Index(index), m_ReturnZeros(parent ? parent->m_ReturnZeros : false) {
  // "7" gives 7 and is dropped in favour of the index, while "0", "10000" and "IBM" fall outside
  // the range and are kept as names.
  int n = name.empty() ? 0 : NumberedKeyValue(name);
  if (!(n >= 1 && n <= kMaxNumberedSlot) && !name.empty())
    m_Name = name;
}

RTD_Topic::~RTD_Topic() = default;

int RTD_Topic::Compare(const RTD_Topic &other) const {
  int c = m_Name.compare(other.m_Name);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Index, parent and reference count stay, so the object keeps its place in the collection. The
// collection's name map is not touched here.
void RTD_Topic::Clear() {
  m_Name.clear();
  m_Path.clear();
  m_SeqNum = TakeSeqNum(m_SeqNum);
  ClearSubTopics();
}

std::string RTD_Topic::GetSchema(int level) {
  std::string text(static_cast<size_t>(level > 0 ? level : 0), '\t');
  text += m_Name;
  text += "\r\n";
  // Only an empty name ends the walk, so a kind must return one below its last property.
  for (int index = -2;; --index) {
    std::string name = GetPropName(index);
    if (name.empty())
      break;
    if (name[0] == '?')
      continue;
    text.append(static_cast<size_t>(level + 1 > 0 ? level + 1 : 0), '\t');
    text += "'" + name + "'\r\n";
  }
  return text;
}

ExcelRtdManager *RTD_Topic::GetRtdManager() { return m_pParent ? m_pParent->GetRtdManager() : nullptr; }

RTD_Topic *RTD_Topic::FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) {
  if (position < 0 || position >= static_cast<int>(texts.size()))
    return nullptr;
  return GetPropIndex(texts[static_cast<size_t>(position)]) < 0 ? this : nullptr;
}

int RTD_Topic::AddRef() {
  for (RTD_Topic *topic = m_pParent; topic; topic = topic->m_pParent)
    ++topic->m_RefCount;
  return ++m_RefCount;
}

int RTD_Topic::Release() {
  int count = --m_RefCount;
  if (count == 0)
    Clear();
  // Ancestors are counted down after the topic itself has cleared, so a parent's Clear runs later
  // than its child's.
  for (RTD_Topic *topic = m_pParent; topic; topic = topic->m_pParent) {
    if (--topic->m_RefCount == 0)
      topic->Clear();
  }
  return count;
}

std::string RTD_Topic::GetDisplayName() const { return m_Name.empty() ? "#" + std::to_string(m_Index) : m_Name; }

// Rebuilt on each call, ancestors included. The returned reference is to the member, so a later
// call or Clear changes the text behind it.
const std::string &RTD_Topic::GetPath() {
  std::string path;
  if (m_pParent) {
    path = m_pParent->GetPath();
    if (path.size() > 511)
      path.resize(511);
  }
  path += '\\';
  // A name that does not fit is left out whole, yet the index still follows. After "\owner\" (7
  // characters) a name of 489 fits and one of 490 does not.
  if (path.size() + m_Name.size() <= 496)
    path += m_Name;
  if (m_Index > 0)
    path += "(" + std::to_string(m_Index) + ")";
  m_Path = std::move(path);
  return m_Path;
}

std::string RTD_Topic::GetPropNameList() {
  std::string list;
  // The length is tested before a name is added, so the last one can carry the list past 480.
  for (int index = -2; list.size() < 480; --index) {
    std::string name = GetPropName(index);
    if (name.empty())
      break;
    if (!list.empty())
      list += ", ";
    list += name;
  }
  return list;
}

int RTD_Topic::TakeSeqNum(int old) {
  ExcelRtdManager *manager = GetRtdManager();
  return manager ? manager->NewSeqNum() : old;
}

Security *RTD_Topic::GetSecurityBySymbol(const std::string &symbol) {
  if (symbol.empty() || !IsAsciiAlnum(symbol[0]))
    return nullptr;
  ExcelRtdManager *manager = GetRtdManager();
  if (!manager)
    return nullptr;
  Securities *securities = manager->Document().GetSecurities();
  if (!securities)
    return nullptr;
  std::string key = symbol;
  // Upper case only. "IBM PUT 50" becomes "IBM_PUT_50"; other symbols go through unchanged.
  if (key.find(" PUT ") != std::string::npos || key.find(" CALL ") != std::string::npos) {
    if (key.size() > 63)
      key.resize(63);
    for (char &c : key)
      if (c == ' ')
        c = '_';
  }
  return securities->FindOrAdd(key, "ExcelRtd", 0, false);
}

// --- the collection

RTD_TopicCollection::RTD_TopicCollection(RTD_Topic &owner, std::string collectionName, Factory factory)
    : m_Owner(owner), m_CollectionName(std::move(collectionName)), m_Factory(std::move(factory)) {}

RTD_TopicCollection::~RTD_TopicCollection() {
  m_DefaultTopic.reset();
  for (size_t n = 0; n < m_Topics.size(); ++n) {
    try {
      m_Topics[n].reset();
    } catch (const std::exception &) {
      BugOutLog(1, "RTD", __LINE__, "RTD_TopicCollection[%s]::~RTD_TopicCollection() CATCH !!! deleting sub topic # %d",
                m_CollectionName.c_str(), static_cast<int>(n));
    }
  }
}

std::unique_ptr<RTD_Topic> RTD_TopicCollection::CreateTopic(const std::string &name, RTD_Topic *parent, int index) {
  return m_Factory ? m_Factory(name, parent, index) : nullptr;
}

std::unique_ptr<RTD_Topic> RTD_TopicCollection::Make(const std::string &name, int index) {
  return CreateTopic(name, &m_Owner, index);
}

RTD_Topic *RTD_TopicCollection::FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) {
  if (position < 0 || position >= static_cast<int>(texts.size()))
    return nullptr;
  RTD_Topic *topic = FindOrAddTopic(texts[static_cast<size_t>(position)]);
  return topic ? topic->FindOrAddLeafTopic(texts, position + 1) : nullptr;
}

// Tries in turn the default topic, the name map, a slot number, the first free slot and finally a
// new slot at the end.
RTD_Topic *RTD_TopicCollection::FindOrAddTopic(const std::string &key) {
  if (key.empty()) {
    if (!m_DefaultTopic)
      m_DefaultTopic = Make("", 0);
    return m_DefaultTopic.get();
  }
  if (auto it = m_NameMap.find(key); it != m_NameMap.end())
    return At(it->second);
  if (AllDigits(key)) {
    int n = NumberedKeyValue(key);
    // Slots count from 1, so "0" and "00" find nothing and add nothing.
    if (n >= 0 && n < 1)
      return nullptr;
    if (n >= 1) {
      // A slot's number is its position, so the gap has to be filled: "3" on an empty collection
      // appends slots 1, 2 and 3.
      while (GetSize() < n)
        if (AddIndexedTopic() <= 0)
          return nullptr;
      return At(n);
    }
    // past 9999: a name
  }
  for (const std::unique_ptr<RTD_Topic> &topic : m_Topics) {
    if (topic->IsFree()) {
      topic->SetName(key);
      // Drops the key the slot had before its reuse, so the former name no longer leads to this
      // topic.
      RenameTopic(*topic);
      return topic.get();
    }
  }
  std::unique_ptr<RTD_Topic> topic = Make(key, GetSize() + 1);
  if (!topic)
    return nullptr;
  m_Topics.push_back(std::move(topic));
  m_KeyOfIndex.push_back(key);
  // The topic is already appended, so GetSize() is its own 1-based position.
  m_NameMap.emplace(key, GetSize());
  return m_Topics.back().get();
}

RTD_Topic *RTD_TopicCollection::FindTopic(const std::string &name) {
  if (name.empty())
    return m_DefaultTopic.get();
  // Only the map is asked, so "3" does not find an unnamed slot 3 here, although FindOrAddTopic
  // would.
  auto it = m_NameMap.find(name);
  if (it == m_NameMap.end())
    return nullptr;
  if (it->second < 1 || it->second > GetSize()) {
    std::string where = m_Owner.GetTypeName() + "::" + m_CollectionName + "[" + m_Owner.GetPath() + "]";
    BugOutLog(1, "RTD", __LINE__, "%s::FindTopic( \"%s\" ) maps to index %d  BUT that is out of range!!!!!!",
              where.c_str(), name.c_str(), it->second);
    return nullptr;
  }
  return At(it->second);
}

int RTD_TopicCollection::AddIndexedTopic() {
  int n = GetSize() + 1;
  std::unique_ptr<RTD_Topic> topic = Make(std::to_string(n), n);
  if (!topic)
    return 0;
  m_Topics.push_back(std::move(topic));
  // The empty key keeps this list as long as m_Topics; RenameTopic indexes both by the same
  // position.
  m_KeyOfIndex.emplace_back();
  return n;
}

void RTD_TopicCollection::ClearAll() {
  for (int p = 1; p <= GetSize(); ++p) {
    RTD_Topic *topic = At(p);
    topic->Clear();
    // Removes the old key at once, whereas a topic cleared by Release keeps its key until the slot
    // is renamed.
    RenameTopic(*topic);
  }
}

void RTD_TopicCollection::RenameTopic(RTD_Topic &topic) {
  int index = topic.GetIndex();
  if (index < 1 || index > GetSize())
    return;
  std::string &key = m_KeyOfIndex[static_cast<size_t>(index - 1)];
  if (!key.empty()) {
    // The entry goes only if it still points at this slot, so another slot's entry is left alone.
    if (auto it = m_NameMap.find(key); it != m_NameMap.end() && it->second == index)
      m_NameMap.erase(it);
    key.clear();
  }
  // emplace does not overwrite. If slot 2 owns "ORD-7" and slot 1 takes the same name, slot 1
  // records no key, and renaming it later leaves slot 2's entry in place.
  if (!topic.GetName().empty() && m_NameMap.emplace(topic.GetName(), index).second)
    key = topic.GetName();
}

RTD_Topic *RTD_TopicCollection::At(int position) const {
  if (position < 1 || position > GetSize())
    return nullptr;
  return m_Topics[static_cast<size_t>(position - 1)].get();
}

} // namespace qel::rtd
