#pragma once
// Option root (base) symbols and the underlying each one trades on, learned
// from the option feed's root topics and kept across runs in
// "OptionBaseSymbolToUnderlyingSymbol.ckp": one line per root, the root, one
// blank and the underlying, in root order, lines ended by CR LF. Lines ended
// by LF, CR LF or CR CR LF are read; a bad line is skipped and logged. The
// file is replaced whole at every change, so a crash never leaves half of
// it. User-interface thread only.
#include <map>
#include <string>

namespace qel {

class CUnderlyingSymbolLookup {
public:
  static constexpr const char *kFileName = "OptionBaseSymbolToUnderlyingSymbol.ckp";

  // Reads the file in `folder` (the working folder when empty); a missing
  // file starts empty.
  explicit CUnderlyingSymbolLookup(const std::string &folder);
  virtual ~CUnderlyingSymbolLookup() = default;
  CUnderlyingSymbolLookup(const CUnderlyingSymbolLookup &) = delete;
  CUnderlyingSymbolLookup &operator=(const CUnderlyingSymbolLookup &) = delete;

  // The underlying of a root; empty when unknown, and then the root's topic
  // is asked for (RequestSymbol) so that a later call knows it.
  std::string GetUnderlyingSymbol(const std::string &base);
  // Both upper-cased; the file is rewritten when the entry changed.
  void SetUnderlyingSymbol(const std::string &base, const std::string &underlying);
  // The same without the rewrite, for a batch of entries; true when the
  // entry changed. SaveFile then writes them all at once.
  bool PutUnderlyingSymbol(const std::string &base, const std::string &underlying);
  void SaveFile() const;

  const std::map<std::string, std::string> &Entries() const { return m_map; }
  // The deliverable value of a root's contract. The root topics carry no
  // deliverable text: a root the feed has announced delivers one share per
  // unit, the standard contract; an unknown root (or a series symbol, with
  // '_') has no value, so its series stay unvalued until it comes.
  double GetRootStockValue(const std::string &root) const;
  const std::string &GetPath() const { return m_path; }
  // The file's text for the entries.
  std::string FormatFile() const;

protected:
  virtual void RequestSymbol(const std::string &base) = 0;

private:
  void Load();

  std::string m_path;
  std::map<std::string, std::string> m_map;
};

} // namespace qel
