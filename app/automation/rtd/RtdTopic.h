#pragma once
// The spreadsheet's topic tree. A connected topic is a list of texts; the
// tree turns it into one leaf topic and one property of it, and keeps the
// topics alive while a connection still leads to them. Each feed owns one
// tree under an RTD_RootTopic; below it hang collections of one topic kind
// each. Every kind derives from RTD_Topic and answers its virtual
// operations; properties are numbered with negative integers (-1 the
// topic's own name, then the kind's data, then the help property "?"; 0 is
// no property).
//
// Topics are never deleted one by one while the tree lives: a topic whose
// last connection goes is cleared and becomes a free slot that the next new
// name of its collection takes. User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/automation/rtd/RtdServer.h"

namespace qel {
class Security;
} // namespace qel

namespace qel::rtd {

class ExcelRtdManager;

class RTD_Topic {
public:
  // A name of decimal digits only whose value is 1 to 9999 (or an empty
  // name) makes a numbered slot: the name stays empty. ReturnZeros is the
  // parent's (the root's is given it).
  RTD_Topic(const std::string &name, RTD_Topic *parent, int index);
  RTD_Topic(const RTD_Topic &) = delete;
  RTD_Topic &operator=(const RTD_Topic &) = delete;

  // --- the kinds' table, in this order
  virtual ~RTD_Topic();
  // Orders by name, byte order.
  virtual int Compare(const RTD_Topic &other) const;
  // Run when the reference count falls to 0: empties the name and the path,
  // takes a new sequence number and clears the sub-topics. Kinds drop their
  // data and subscription first, then call this. The manager keeps plain
  // pointers to attached topics: a kind that attaches detaches here and in
  // its destructor.
  virtual void Clear();
  // Kinds with collections clear every sub-topic and re-key it.
  virtual void ClearSubTopics() {}
  // -1 the display name, -2 and down the data properties, the help index
  // "?", anything else "".
  virtual std::string GetPropName(int index) = 0;
  // Matched without regard to case; 0 for an unknown text.
  virtual int GetPropIndex(const std::string &text) = 0;
  virtual void GetPropData(int index, RtdValue &value) = 0;
  // The sequence number at which the property last changed, never below the
  // topic's own; negative: sent on every refresh.
  virtual int GetPropSeqNum(int index) = 0;
  virtual std::string GetTypeName() const = 0;
  // level TABs, the name, CR LF; then each property from -2 down to the
  // first empty name, skipping names that begin with '?', one deeper and
  // quoted.
  virtual std::string GetSchema(int level);
  // A short text naming the kind's key ("a Stock Symbol"); null for none.
  virtual const char *GetKeyHint() const { return nullptr; }
  // A numbered slot that holds no data.
  virtual bool IsFree() const { return m_Index > 0 && m_Name.empty(); }
  virtual void OnTimer() {}
  // Asks the parent; the root answers with its manager.
  virtual ExcelRtdManager *GetRtdManager();
  virtual void OnPriceChange() {}
  virtual Security *GetSec() { return nullptr; }
  virtual void PutSecurity(Security *security) { (void)security; }
  virtual void OnOrderChange() {}
  // This topic when the text at the position names one of its properties;
  // none past the last text or for any other text.
  virtual RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &texts, int position);

  // --- non-virtual
  // Adds 1 to this topic's count and every ancestor's; the topic's new count.
  int AddRef();
  // Takes 1 from this topic's count and then each ancestor's; every topic
  // that reaches 0 clears itself there and then. The topic's new count.
  int Release();
  // The name, or "#<index>" when it has none.
  std::string GetDisplayName() const;
  // The parent's path, a backslash, the name (unless that passes 496
  // characters) and "(<index>)" above 0; kept as the path text.
  const std::string &GetPath();
  // The names of -2, -3, ... joined by ", ", up to the first empty name or
  // once 480 characters are reached.
  std::string GetPropNameList();
  // A new number from the manager's change counter; without a manager the
  // old one is kept.
  int TakeSeqNum(int old);
  // The security for a symbol text (the option key form for texts with
  // " PUT " or " CALL "); none for an empty text, a first character that is
  // no letter or digit, or without a manager.
  Security *GetSecurityBySymbol(const std::string &symbol);

  const std::string &GetName() const { return m_Name; }
  void SetName(const std::string &name) { m_Name = name; }
  RTD_Topic *GetParent() const { return m_pParent; }
  int GetIndex() const { return m_Index; }
  int GetRefCount() const { return m_RefCount; }
  int GetSeqNum() const { return m_SeqNum; }
  bool ReturnZeros() const { return m_ReturnZeros; }

protected:
  std::string m_Name;
  std::string m_Path;
  RTD_Topic *m_pParent = nullptr;
  int m_Index = 0;
  int m_RefCount = 0;
  int m_SeqNum = 0;
  bool m_ReturnZeros = false;
};

// The decimal value of a key of digits only that lies in 0..9999 (leading
// zeros allowed); -1 for any other text (digits past 9999 make a name).
int NumberedKeyValue(const std::string &key);

// The name-indexed topics of one kind under one owner, with numbered slots 1
// to 9999 and a default topic for an empty key. Topics are only appended.
class RTD_TopicCollection {
public:
  using Factory = std::function<std::unique_ptr<RTD_Topic>(const std::string &name, RTD_Topic *parent, int index)>;

  // Without a factory the collection makes no topic (the kind is not in
  // this build): every search gives none.
  RTD_TopicCollection(RTD_Topic &owner, std::string collectionName, Factory factory);
  virtual ~RTD_TopicCollection();
  RTD_TopicCollection(const RTD_TopicCollection &) = delete;
  RTD_TopicCollection &operator=(const RTD_TopicCollection &) = delete;

  virtual std::unique_ptr<RTD_Topic> CreateTopic(const std::string &name, RTD_Topic *parent, int index);
  // None for a position outside the texts; else the topic for the text there
  // and that topic's own continuation from the next position.
  virtual RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &texts, int position);

  RTD_Topic *FindOrAddTopic(const std::string &key);
  // The same look-up without adding; an empty name gives the default topic.
  RTD_Topic *FindTopic(const std::string &name);
  // Appends a free numbered slot; its index.
  int AddIndexedTopic();
  // Re-keys a topic whose name changed (an existing entry of the new name
  // stays).
  void RenameTopic(RTD_Topic &topic);
  // Clears every slot's topic and re-keys it (a cleared slot keeps no name).
  void ClearAll();

  // Topic p for 1 <= p <= size, else none.
  RTD_Topic *At(int position) const;
  int GetSize() const { return static_cast<int>(m_Topics.size()); }
  const std::string &GetCollectionName() const { return m_CollectionName; }
  bool CanCreate() const { return static_cast<bool>(m_Factory); }

private:
  std::unique_ptr<RTD_Topic> Make(const std::string &name, int index);

  std::vector<std::unique_ptr<RTD_Topic>> m_Topics;
  std::unordered_map<std::string, int> m_NameMap;
  // The name-map key that points at each position (empty for none).
  std::vector<std::string> m_KeyOfIndex;
  std::unique_ptr<RTD_Topic> m_DefaultTopic;
  RTD_Topic &m_Owner;
  std::string m_CollectionName;
  Factory m_Factory;
};

// The factory of a kind T constructed as T(name, parent, index).
template <typename T> RTD_TopicCollection::Factory TopicFactory() {
  return [](const std::string &name, RTD_Topic *parent, int index) -> std::unique_ptr<RTD_Topic> {
    return std::make_unique<T>(name, parent, index);
  };
}

} // namespace qel::rtd
