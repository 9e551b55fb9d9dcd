#pragma once
// Root codes of symbols, by which quote servers split the symbol universe
// among the upstream feeds of a distribution tree: a stock root is up to three
// letters read as a base-27 number, an option root up to five letters (plus
// an optional class letter after "|"). Each calculator keeps what it has
// computed for the life of its owner, since routing asks again for every new
// topic and interest bit.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace dov {

// The place of a letter in the alphabet ('A' = 1 ... 'Z' = 26, either case);
// 0 for digits, for anything below '@' and for everything else.
uint32_t RootLetterValue(char c);

// "DOWJONES" (any case) is the root "DJX" and "DOWDTX" the root "DTX".
std::string_view RenameRootSymbol(std::string_view symbol);

class StockRootCode {
public:
  // 0 to 19682; 0 when the symbol gives no root (empty, starts with a
  // blank or "_", or holds something other than letters and digits among its
  // first three characters).
  uint16_t GetCode(std::string_view symbol);

private:
  std::map<std::string, uint16_t, std::less<>> m_cache;
};

class OptionRootCode {
public:
  // With the class weights: five root positions and the class letter.
  uint32_t GetClassCode(std::string_view symbol);
  // The class-weight code when the symbol names a class letter, the
  // plain-weight code of the five positions otherwise.
  uint32_t GetCode(std::string_view symbol);

  struct Key {
    std::string root; // upper case, at most seven characters
    char class_letter = 0;
    bool valid = false;
  };
  static Key ReadKey(std::string_view symbol);
  static uint32_t ClassWeightCode(const std::string &root, char class_letter);
  static uint32_t PlainWeightCode(const std::string &root);

private:
  std::map<std::string, uint32_t, std::less<>> m_classCache;
  std::map<std::string, uint32_t, std::less<>> m_plainCache;
};

} // namespace dov
