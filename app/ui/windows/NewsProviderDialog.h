#pragma once
// "Add/Modify News Provider": names a news provider and takes the address
// template its news about a symbol is read from; "##SYMB##" in the address
// stands for the symbol. A provider being modified keeps its name.
#include <optional>
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CEditNewsProviderDlg : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 459,
    kName = 3903,
    kAddress = 3904,
    kReplaceSymbol = 3905,
  };
  static constexpr const char *kSymbolMarker = "##SYMB##";

  // An empty name adds a provider; any other modifies that one.
  CEditNewsProviderDlg(plat::WindowServices &services, std::string name);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CEditNewsProviderDlg"; }

  // The address before the dialog shows, and both texts after OK.
  std::string m_strName;
  std::string m_strAddress;

  // The address with its selection [start, end) replaced by the marker.
  static std::string ReplaceSelection(const std::string &address, int start, int end);
  // Why a provider cannot be kept (a list separator, an address that is no
  // web page); none when it can. An empty address may be kept.
  static std::optional<std::string> Refusal(const std::string &name, const std::string &address);

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnReplaceSymbol();
};

} // namespace qel
