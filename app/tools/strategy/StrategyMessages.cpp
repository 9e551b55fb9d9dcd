// The inbound strategy messages: other stations' (and, replayed at logon,
// this station's own) strategy records and the support desk's commands.
// Every value of a message is outside input: numbers go through the
// range-checked readers, a refused one leaves its setting as it was.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/SettingsTable.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/File.h"

namespace qel {

namespace {

// Whether strategy logs go home by default, as the desk's control message
// last set it.
constexpr NumberSettingRow kSendLogRow = FlagRow("Strategy", "SendLog", "1");

constexpr const char *kStrategyMessagesSource = "StrategyMessages";
constexpr size_t kMessageNameLimit = 511;
constexpr size_t kUploadOrderNameLimit = 31;
// Desk stations: they take over the settings other stations use.
constexpr const char *kSettingsImportBranches[] = {"QWD", "BQZ", "HWQ", "TJX", "ZMY", "CWR", "QZJ"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string AttributeOr(const dov::XmlElement &element, std::string_view name, std::string fallback = {}) {
  const std::string *value = element.GetAttribute(name);
  return value ? *value : fallback;
}

// The value of the child, else of the root; null when neither has it.
const std::string *ChildOrRoot(const dov::XmlElement &child, const dov::XmlElement &root, std::string_view name) {
  const std::string *value = child.GetAttribute(name);
  return value ? value : root.GetAttribute(name);
}

// "h:m:s" as three whole numbers; nullopt unless all three read.
std::optional<int> ReadThreePartTime(const std::string &text) {
  int parts[3] = {0, 0, 0};
  std::string_view rest(text);
  for (int i = 0; i < 3; ++i) {
    const dov::NumberOr<int32_t> part = dov::ReadInt32(rest, "time", dov::ReadMode::kPrefix);
    if (!part)
      return std::nullopt;
    parts[i] = *part;
    rest.remove_prefix(part.used());
    if (i < 2) {
      if (rest.empty() || rest.front() != ':')
        return std::nullopt;
      rest.remove_prefix(1);
    }
  }
  return int64_t{parts[0]} * 3600 + int64_t{parts[1]} * 60 + parts[2] > INT32_MAX
             ? std::nullopt
             : std::optional<int>(parts[0] * 3600 + parts[1] * 60 + parts[2]);
}

bool IsUploadableOrderName(const std::string &name) {
  if (name.empty() || name.size() > kUploadOrderNameLimit)
    return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; });
}

// How an attribute's value becomes a setting.
enum class ValueForm {
  kDecimal,     // the leading number
  kInteger,     // the leading whole number ("12.5" is 12)
  kYesNo,       // "Y..." is yes
  kOnUnlessNo,  // yes unless "N..."
  kPresent,     // its presence alone turns the setting on
  kFirstLetter, // the first character as text
  kText,
};

struct SettingAttribute {
  const char *attribute;
  ValueForm settingsForm;  // as a template imports it
  const char *templateKey; // null: not read by the settings handler
  ValueForm adjustForm;    // as a running strategy takes it
  const char *strategyKey; // null: not read by the adjust handler
  // The adjust handler leaves it to this attribute when both are there.
  const char *adjustGivesWayTo = nullptr;
};

// In the order the handlers apply them. "Pr" has a rule of its own.
constexpr SettingAttribute kSettingAttributes[] = {
    {"Opn", ValueForm::kDecimal, "PercentMarketOnOpen", ValueForm::kDecimal, nullptr},
    {"Clo", ValueForm::kDecimal, "PercentMarketOnClose", ValueForm::kDecimal, nullptr},
    {"Alg", ValueForm::kDecimal, "PercentGoAlong", ValueForm::kDecimal, "PercentGoAlong"},
    {"Ts", ValueForm::kYesNo, "TimeSlice", ValueForm::kYesNo, "TimeSlice"},
    {"Tl", ValueForm::kYesNo, "TrackLizt", ValueForm::kYesNo, "TrackLizt"},
    {"Du", ValueForm::kInteger, "DurationMinutes", ValueForm::kInteger, "DurationMinutes"},
    {"MDu", ValueForm::kInteger, "MinDurationMinutes", ValueForm::kInteger, "MinDurationMinutes"},
    {"Sw", ValueForm::kDecimal, "PercentMaxShow", ValueForm::kDecimal, "PercentMaxShow"},
    {"Ssw", ValueForm::kInteger, "SharesMaxShow", ValueForm::kInteger, "SharesMaxShow"},
    {"sTm", ValueForm::kInteger, "StartTimeMinimum_HHMMSS", ValueForm::kInteger, "StartTimeMinimum_HHMMSS"},
    {"eTm", ValueForm::kInteger, "FinishTimeMaximum_HHMMSS", ValueForm::kInteger, "FinishTimeMaximum_HHMMSS"},
    {"Pr", ValueForm::kText, nullptr, ValueForm::kText, nullptr},
    {"Agr", ValueForm::kFirstLetter, "Price_MoreOrLessAgressive", ValueForm::kFirstLetter, "Price_MoreOrLessAgressive"},
    {"AgrC", ValueForm::kDecimal, "Price_MoreOrLessAgressive_Cents", ValueForm::kDecimal,
     "Price_MoreOrLessAgressive_Cents"},
    {"AgrP", ValueForm::kDecimal, "Price_MoreOrLessAgressive_Percent", ValueForm::kDecimal,
     "Price_MoreOrLessAgressive_Percent"},
    {"ToM1", ValueForm::kInteger, "Convert2MktOrCxl_From", ValueForm::kInteger, "Convert2MktOrCxl_From"},
    {"ToM2", ValueForm::kInteger, "Convert2MktOrCxl_To", ValueForm::kInteger, "Convert2MktOrCxl_To"},
    {"Ay", ValueForm::kInteger, "Convert2MktOrCxl_TooFarAway_cents", ValueForm::kInteger,
     "Convert2MktOrCxl_TooFarAway_cents"},
    {"ToMKT", ValueForm::kPresent, "Convert2MktOrCxl_MKT", ValueForm::kOnUnlessNo, "Convert2MktOrCxl_MKT"},
    {"ToCXL", ValueForm::kPresent, "Convert2MktOrCxl_CXL", ValueForm::kOnUnlessNo, "Convert2MktOrCxl_CXL"},
    {"Dyn", ValueForm::kPresent, "DynamicAggressivenessAdjustment", ValueForm::kOnUnlessNo,
     "DynamicAggressivenessAdjustment"},
    // The adjust records carry "RanQ"; a running strategy takes "RQ" first.
    {"RanQ", ValueForm::kPresent, "RandomizeQuantity", ValueForm::kOnUnlessNo, "RandomizeQuantity", "RQ"},
    {"RQ", ValueForm::kOnUnlessNo, nullptr, ValueForm::kOnUnlessNo, "RandomizeQuantity"},
    {"nQ", ValueForm::kInteger, "QuantityMinimum", ValueForm::kInteger, "QuantityMinimumPerOrder"},
    {"xQ", ValueForm::kInteger, "QuantityMaximum", ValueForm::kInteger, "QuantityMaximumPerOrder"},
    {"RPr", ValueForm::kInteger, "RandomizePriceCentsBelow", ValueForm::kInteger, "RandomizePrice_CentsBelow"},
    {"RPrSw", ValueForm::kPresent, "StayWithinBidAsk", ValueForm::kPresent, nullptr},
    {"ReD1", ValueForm::kInteger, "ReloadAfterDelay_Low", ValueForm::kInteger, "ReloadAfterDelay_Low"},
    {"ReD2", ValueForm::kInteger, "ReloadAfterDelay_High", ValueForm::kInteger, "ReloadAfterDelay_High"},
    {"IgQ", ValueForm::kPresent, "IgnoreQuantityOutsideLimitPrice", ValueForm::kOnUnlessNo,
     "IgnoreQuantityOutsideLimitPrice"},
    {"IgD", ValueForm::kPresent, "IgnoreDownTickVolumeForShorts", ValueForm::kOnUnlessNo,
     "IgnoreDownTickVolumeForShorts"},
    {"IgMy", ValueForm::kPresent, "IgnoreMyVolumeForPercentGoAlong", ValueForm::kPresent, nullptr},
    {"Bm", ValueForm::kText, "Benchmark", ValueForm::kText, "Benchmark"},
    {"Rt", ValueForm::kText, "Destination", ValueForm::kText, "Destination"},
    {"SPc", ValueForm::kInteger, "SuperPeg_Discretion_cents", ValueForm::kInteger, "SuperPeg_Discretion_cents"},
    {"SPx", ValueForm::kInteger, "SuperPeg_MaxShowQty", ValueForm::kInteger, "SuperPeg_MaxShowQty"},
    {"SPi", ValueForm::kInteger, "SuperPeg_IgnoreQty", ValueForm::kInteger, "SuperPeg_IgnoreQty"},
    {"SlvMx", ValueForm::kInteger, "MaxShowForSlaves", ValueForm::kInteger, "MaxShowForSlaves"},
    {"AvLq", ValueForm::kPresent, "AvoidRemovingLiquidity", ValueForm::kPresent, nullptr},
    {"AvLqUntil", ValueForm::kInteger, "AvoidRemovingLiquidityUntil_HHMMSS", ValueForm::kInteger, nullptr},
    {"Log", ValueForm::kPresent, "StrategyLogRequested", ValueForm::kPresent, nullptr},
    {"GPrRt", ValueForm::kDecimal, "IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent",
     ValueForm::kDecimal, nullptr},
    {"GPrRng", ValueForm::kDecimal, "IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent", ValueForm::kDecimal,
     nullptr},
    {"MxPct", ValueForm::kDecimal, "MaxPercentOfMarketVolume", ValueForm::kDecimal, nullptr},
    {"PartQ", ValueForm::kInteger, nullptr, ValueForm::kInteger, "PartialQuantityForMaster"},
};

// A setting's new value: its text in the form the property files keep and,
// for the numeric forms, the number.
struct PropertyValue {
  std::string text;
  double number = 0;
};

// Nullopt (and a log line) for a number the readers refuse.
std::optional<PropertyValue> ReadPropertyValue(ValueForm form, const char *attribute, const std::string &value) {
  switch (form) {
  case ValueForm::kDecimal: {
    const dov::NumberOr<double> number = dov::ReadPrice(value, attribute, dov::ReadMode::kPrefix);
    if (!number) {
      BugOutLog(1, kStrategyMessagesSource, __LINE__, "StrategyManager::OnRecvMessageTypeX() %s; setting unchanged",
                number.error().Describe().c_str());
      return std::nullopt;
    }
    return PropertyValue{FormatPropertyDouble(*number), *number};
  }
  case ValueForm::kInteger: {
    // The whole part of the leading number: "12.5" is 12.
    const dov::NumberOr<double> number = dov::ReadPrice(value, attribute, dov::ReadMode::kPrefix);
    if (!number || std::trunc(*number) < std::numeric_limits<int32_t>::min() ||
        std::trunc(*number) > std::numeric_limits<int32_t>::max()) {
      BugOutLog(1, kStrategyMessagesSource, __LINE__, "StrategyManager::OnRecvMessageTypeX() %s; setting unchanged",
                number ? fmt::sprintf("%s \"%s\" refused: out of range", attribute, value.substr(0, 40)).c_str()
                       : number.error().Describe().c_str());
      return std::nullopt;
    }
    const auto whole = static_cast<int32_t>(std::trunc(*number));
    return PropertyValue{std::to_string(whole), static_cast<double>(whole)};
  }
  case ValueForm::kYesNo:
    return PropertyValue{!value.empty() && value[0] == 'Y' ? "Y" : "N"};
  case ValueForm::kOnUnlessNo:
    return PropertyValue{!value.empty() && value[0] == 'N' ? "N" : "Y"};
  case ValueForm::kPresent:
    return PropertyValue{"Y"};
  case ValueForm::kFirstLetter:
    return PropertyValue{value.substr(0, 1)};
  case ValueForm::kText:
    return PropertyValue{value};
  }
  return std::nullopt;
}

// The price attribute's settings, in the order they are made.
struct PriceSetting {
  const char *key;
  int32_t value;
};

std::vector<PriceSetting> PriceSettings(const std::string &value) {
  std::vector<PriceSetting> settings{{"Price_Mkt_Based_or_Pegged", 1}};
  if (value == "Ask")
    settings.push_back({"Price_BidAskLastMid", 1});
  else if (value == "Bid")
    settings.push_back({"Price_BidAskLastMid", 0});
  else if (value == "Last")
    settings.push_back({"Price_BidAskLastMid", 2});
  else if (value == "Mid")
    settings.push_back({"Price_BidAskLastMid", 3});
  else if (value == "MKT")
    settings.back().value = 0;
  else if (value == "Peg")
    settings.back().value = 2;
  return settings;
}

// Sets a running strategy's setting; true when its text changed.
bool AdjustSetting(Strategy &strategy, const char *key, const std::string &text) {
  StrategyProperty &property = strategy.Properties().GetProperty(key);
  const std::string before = property.Value;
  property.SetText(text);
  return property.Value != before;
}

// The parent order a record names: the root's "Ord", else the first child's.
std::string RecordOrderName(const dov::XmlElement &root) {
  if (const std::string *name = root.GetAttribute("Ord"))
    return *name;
  for (const auto &child : root.GetChildren())
    if (const std::string *name = child->GetAttribute("Ord"))
      return *name;
  return {};
}

} // namespace

int ParseTimeToSeconds(const char *text) {
  if (text == nullptr)
    return 0;
  int parts[3] = {0, 0, 0};
  std::string_view rest(text);
  for (int i = 0; i < 3; ++i) {
    const dov::NumberOr<int32_t> part = dov::ReadInt32(rest, "time", dov::ReadMode::kPrefix);
    if (!part) {
      // The parts read so far stand, as a "%d:%d:%d" read stops; a number
      // past an int is refused rather than wrapped.
      if (part.error().fault == dov::NumberFault::kOutOfRange)
        BugOutLog(1, kStrategyMessagesSource, __LINE__, "ParseTimeToSeconds() %s", part.error().Describe().c_str());
      break;
    }
    parts[i] = *part;
    rest.remove_prefix(part.used());
    if (rest.empty() || rest.front() != ':')
      break;
    rest.remove_prefix(1);
  }
  const int hours = std::clamp(parts[0], 0, 23);
  const int minutes = std::clamp(parts[1], 0, 59);
  const int seconds = std::clamp(parts[2], 0, 59);
  return hours * 3600 + minutes * 60 + seconds;
}

bool StrategyManager::OnRecvMessageTypeX(const std::string &text) {
  std::unique_ptr<dov::XmlElement> root = dov::XmlElement::Parse(text);
  if (!root) {
    BugOutLog(2, kStrategyMessagesSource, __LINE__,
              "StrategyManager::OnRecvMessageTypeX() not well formed, ignored (%zu characters)", text.size());
    return false;
  }
  if (const std::string *name = root->GetAttribute("Name"); name && name->find('%') != std::string::npos) {
    std::string cleaned = name->substr(0, kMessageNameLimit);
    std::replace(cleaned.begin(), cleaned.end(), '%', '@');
    root->SetAttribute("Name", cleaned);
  }
  bool result = false;
  // A message is one peer's say: whatever goes wrong in it stays with it.
  try {
    if (root->HasChild("Settings"))
      result = OnRecvMessageTypeX_StrategySettings(*root);
    if (root->HasChild("NewState"))
      result = OnRecvMessageTypeX_StrategyState(*root);
    if (root->HasChild("Adjust"))
      result = OnRecvMessageTypeX_StrategyAdjust(*root);
    if (root->HasChild("Control"))
      result = OnRecvMessageTypeX_StrategyControl(*root);
  } catch (const std::exception &e) {
    BugOutLog(1, kStrategyMessagesSource, __LINE__, "StrategyManager::OnRecvMessageTypeX() !!! failed: %s", e.what());
    return false;
  }
  return result;
}

bool StrategyManager::IsOwnStrategyMessage(const dov::XmlElement &root) {
  const std::string *branch = root.GetAttribute("Br");
  const std::string *trader = root.GetAttribute("Tr");
  return branch && trader && *branch == GetMyBranch() && *trader == GetMyTrader();
}

std::string StrategyManager::RemoteTemplateName(const dov::XmlElement &root) {
  const std::string name = AttributeOr(root, "Name");
  const std::string branch = AttributeOr(root, "Br");
  return branch == GetMyBranch() ? name : branch + "__" + name;
}

bool StrategyManager::OnRecvMessageTypeX_StrategySettings(dov::XmlElement &root) {
  const dov::XmlElement *settings = root.FindNthChild("Settings", 0);
  if (root.GetName() != "Strategy_VWAP" || settings == nullptr || m_pTemplates == nullptr)
    return false;
  if (settings->GetAttributes().empty())
    return false;
  if (IsOwnStrategyMessage(root))
    return true;
  const std::string myBranch = GetMyBranch();
  if (std::none_of(std::begin(kSettingsImportBranches), std::end(kSettingsImportBranches),
                   [&](const char *branch) { return SameIgnoringCase(myBranch, branch); }))
    return true;

  const std::string templateName = RemoteTemplateName(root);
  StrategyTemplate *strategyTemplate = m_pTemplates->FindTemplate(templateName);
  if (strategyTemplate == nullptr) {
    auto created = std::make_unique<StrategyTemplate_VWAP>(m_pTemplates);
    if (!created->SetName(templateName)) {
      BugOutLog(1, kStrategyMessagesSource, __LINE__,
                "StrategyManager::OnRecvMessageTypeX_StrategySettings() template name \"%s\" refused; nothing written",
                templateName.c_str());
      return false;
    }
    created->SetAuthoredBy(AttributeOr(root, "Br") + "_" + AttributeOr(root, "Tr"));
    strategyTemplate = created.get();
    m_pTemplates->AddTemplate(std::move(created));
  }

  for (const SettingAttribute &entry : kSettingAttributes) {
    const std::string *value = settings->GetAttribute(entry.attribute);
    if (value == nullptr)
      continue;
    if (std::string_view(entry.attribute) == "Pr") {
      for (const PriceSetting &price : PriceSettings(*value))
        strategyTemplate->SetIntProperty(price.key, price.value);
      continue;
    }
    if (entry.templateKey == nullptr)
      continue;
    const std::optional<PropertyValue> setting = ReadPropertyValue(entry.settingsForm, entry.attribute, *value);
    if (!setting)
      continue;
    switch (entry.settingsForm) {
    case ValueForm::kDecimal:
      strategyTemplate->SetDoubleProperty(entry.templateKey, setting->number);
      break;
    case ValueForm::kInteger:
      strategyTemplate->SetIntProperty(entry.templateKey, static_cast<int32_t>(setting->number));
      break;
    case ValueForm::kYesNo:
    case ValueForm::kOnUnlessNo:
    case ValueForm::kPresent:
      strategyTemplate->SetYesNoProperty(entry.templateKey, setting->text == "Y");
      break;
    case ValueForm::kFirstLetter:
    case ValueForm::kText:
      strategyTemplate->SetTextProperty(entry.templateKey, setting->text);
      break;
    }
  }
  const dov::XmlElement *description = root.FindNthChild("Desc", 0);
  strategyTemplate->SetDescription(description ? description->GetText() : std::string());
  m_pTemplates->SaveTemplate(*strategyTemplate);
  return true;
}

bool StrategyManager::OnRecvMessageTypeX_StrategyState(dov::XmlElement &root) {
  const dov::XmlElement *state = root.FindNthChild("NewState", 0);
  if (root.GetName() != "Strategy_VWAP" || state == nullptr)
    return false;
  const std::string *orderName = root.GetAttribute("Ord");
  if (orderName == nullptr)
    orderName = state->GetAttribute("Ord");
  const std::string newState = AttributeOr(*state, "ST");
  const std::string *timeText = state->GetAttribute("Tm");
  // The records this program writes carry "BS" and "Sym" on the root.
  const std::string *instrument = ChildOrRoot(*state, root, "BS");
  const std::string *symbol = ChildOrRoot(*state, root, "Sym");
  const std::string *quantityText = ChildOrRoot(*state, root, "Qty");
  if (state->GetAttributes().empty())
    return false;
  if (orderName == nullptr || timeText == nullptr) {
    BugOutLog(4, kStrategyMessagesSource, __LINE__,
              "StrategyManager::OnRecvMessageTypeX_StrategyState() Bad Parse. pOrderName=%s, pSymbol=%s, pInstr=%s, "
              "pQuan=%s, pTime=%s",
              orderName ? orderName->c_str() : "(null)", symbol ? symbol->c_str() : "(null)",
              instrument ? instrument->c_str() : "(null)", quantityText ? quantityText->c_str() : "(null)",
              timeText ? timeText->c_str() : "(null)");
    return false;
  }
  if (quantityText != nullptr) {
    // Absent, the quantity is unknown and does not stop the record.
    const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(*quantityText, "Qty", dov::ReadMode::kPrefix);
    if (!quantity) {
      BugOutLog(1, kStrategyMessagesSource, __LINE__,
                "StrategyManager::OnRecvMessageTypeX_StrategyState() %s, record of %s ignored",
                quantity.error().Describe().c_str(), orderName->c_str());
      return false;
    }
    if (*quantity == 0)
      return true;
  }
  if (symbol == nullptr || instrument == nullptr)
    return true;

  MasterOrder *parent = m_roles.parents.FindMasterOrder(*orderName, *symbol, *instrument);
  if (parent == nullptr)
    return false;
  Strategy *strategy = dynamic_cast<Strategy *>(parent->zget_pStrategy());
  const bool own = IsOwnStrategyMessage(root);
  const int32_t at = ParseTimeToSeconds(timeText->c_str());

  if (strategy == nullptr && newState != "Removed") {
    const std::string templateName = RemoteTemplateName(root);
    StrategyTemplate *strategyTemplate = m_pTemplates ? m_pTemplates->FindTemplate(templateName) : nullptr;
    std::unique_ptr<Strategy> created = strategyTemplate ? strategyTemplate->CreateStrategy() : nullptr;
    if (strategyTemplate == nullptr)
      BugOutLog(2, kStrategyMessagesSource, __LINE__,
                "StrategyManager::OnRecvMessageTypeX_StrategyState() %s: no template \"%s\" here, no strategy made",
                orderName->c_str(), templateName.c_str());
    else if (!created)
      BugOutLog(1, kStrategyMessagesSource, __LINE__,
                "StrategyManager::OnRecvMessageTypeX_StrategyState() %s: template \"%s\" made no strategy",
                orderName->c_str(), templateName.c_str());
    if (created) {
      strategy = Adopt(std::move(created));
      if (!own)
        strategy->ChangeStateAsOf(Strategy::kForeignState, at);
      else
        strategy->ChangeStateAsOf(newState == "Done" ? Strategy::kDoneState : Strategy::kPausedState, at);
      parent->AddStrategy(*strategy);
      strategy->AssignMasterOrder(*parent);
      if (newState == "Run") {
        strategy->m_RunStartSeconds = at;
        strategy->SetStartingData(at);
      } else if (newState == "Done") {
        strategy->m_RunFinishSeconds = at;
      }
    }
  }
  if (!own)
    parent->SetStrategyHost(newState == "Run" ? AttributeOr(root, "Tr") + "_" + AttributeOr(root, "Br") : "");
  if (strategy == nullptr)
    return true;

  char letter = 0;
  if (newState == "Removed")
    letter = 'X';
  else if (newState == "Done")
    letter = 'D';
  else if (newState == "Paused")
    letter = 'P';
  else if (newState == "Run")
    letter = 'R';
  else
    return true;
  strategy->MarkStateFromMinute(at / 60, letter);
  if (letter == 'D' && strategy->m_RunFinishSeconds == 0) {
    strategy->m_RunFinishSeconds = at;
    strategy->ChangeStateAsOf(Strategy::kDoneState, at);
  }
  return true;
}

bool StrategyManager::OnRecvMessageTypeX_StrategyAdjust(dov::XmlElement &root) {
  const dov::XmlElement *adjust = root.FindNthChild("Adjust", 0);
  if (adjust == nullptr)
    return false;
  const std::string *orderName = root.GetAttribute("Ord");
  if (orderName == nullptr)
    orderName = adjust->GetAttribute("Ord");
  Strategy *strategy = orderName ? FindStrategyByMasterOrderName(orderName->c_str()) : nullptr;
  if (strategy == nullptr)
    return false;
  if (IsOwnStrategyMessage(root))
    return true;

  for (const SettingAttribute &entry : kSettingAttributes) {
    const std::string *value = adjust->GetAttribute(entry.attribute);
    if (value == nullptr)
      continue;
    if (std::string_view(entry.attribute) == "Pr") {
      for (const PriceSetting &price : PriceSettings(*value))
        if (AdjustSetting(*strategy, price.key, std::to_string(price.value)))
          strategy->SettingAdjustment(price.key);
      continue;
    }
    if (entry.strategyKey == nullptr ||
        (entry.adjustGivesWayTo != nullptr && adjust->GetAttribute(entry.adjustGivesWayTo) != nullptr))
      continue;
    const std::optional<PropertyValue> setting = ReadPropertyValue(entry.adjustForm, entry.attribute, *value);
    if (!setting)
      continue;
    const std::string &text = setting->text;
    // The kind learns of benchmark, route and the ignore switches through the
    // same adjustment call, by the setting's key.
    if (std::string_view(entry.strategyKey) == "Benchmark")
      strategy->m_Benchmark = text;
    else if (std::string_view(entry.strategyKey) == "Destination")
      strategy->m_Destination = text;
    if (AdjustSetting(*strategy, entry.strategyKey, text))
      strategy->SettingAdjustment(entry.strategyKey);
  }
  return true;
}

bool StrategyManager::OnRecvMessageTypeX_StrategyControl(dov::XmlElement &root) {
  const dov::XmlElement *control = root.FindNthChild("Control", 0);
  if (control == nullptr)
    return false;
  if (const std::string *validUntil = control->GetAttribute("ValidUntil")) {
    const std::optional<int> until = ReadThreePartTime(*validUntil);
    if (until && GetNewYorkSecondsPastMidnight() > *until)
      return true;
  }
  const std::string *orderName = root.GetAttribute("Ord");
  if (orderName == nullptr)
    return false;
  if (const std::string *sendDefault = control->GetAttribute("SendLogHomeDefault")) {
    BugOutLog(2, kStrategyMessagesSource, __LINE__,
              "StrategyManager::OnRecvMessageTypeX_StrategyControl() send log home Default = %s", sendDefault->c_str());
    WriteSetting(kSendLogRow, !sendDefault->empty() && (*sendDefault)[0] == 'N' ? 0 : 1);
  }
  const std::string *sendHome = control->GetAttribute("SendLogHome");
  if (sendHome == nullptr || (!sendHome->empty() && (*sendHome)[0] == 'N'))
    return false;
  if (const std::string *target = control->GetAttribute("TargetHost"))
    BugOutLog(2, kStrategyMessagesSource, __LINE__,
              "StrategyManager::OnRecvMessageTypeX_StrategyControl() TargetHost \"%s\" ignored: uploads go to the "
              "upload service's host",
              target->c_str());

  const auto reportFailure = [&](const std::string &error) {
    dov::NoticeMessage notice;
    notice.SetAttribute("ErrLvl", "1");
    notice.SetAttribute("Ord", *orderName);
    notice.SetAttribute("NoticeText", error);
    notice.SetAttribute("Tr", GetMyTrader());
    notice.SetAttribute("Br", GetMyBranch());
    SendTypeXmsg("NOTICE", notice.Format());
    BugOutLog(1, kStrategyMessagesSource, __LINE__,
              "StrategyManager::OnRecvMessageTypeX_StrategyControl() SendLogHome requested for master order %s "
              "failed. %s",
              orderName->c_str(), error.c_str());
  };
  // The name becomes part of a file pattern: only a plain order name may.
  if (!IsUploadableOrderName(*orderName)) {
    reportFailure("order name not valid for an upload");
    return false;
  }

  BugOutLog(2, kStrategyMessagesSource, __LINE__,
            "StrategyManager::OnRecvMessageTypeX_StrategyControl() SendLogHome requested for master order %s",
            orderName->c_str());
  m_roles.uploads.SetTraceLogUploadAtExit();
  // A strategy's files are named by its parent order and "__"; a further
  // "_" would make them another order's (one whose name ends in "_").
  const std::string folder = GetLogFolder();
  const std::string prefix = *orderName + "__";
  int uploaded = 0;
  std::string error;
  for (const plat::FindData &file : plat::FindFiles(folder + prefix + "*")) {
    if (file.is_directory || file.name.size() <= prefix.size() || file.name.compare(0, prefix.size(), prefix) != 0 ||
        file.name[prefix.size()] == '_')
      continue;
    const std::string failed = m_roles.uploads.UploadFileHome(folder + file.name);
    if (failed.empty())
      ++uploaded;
    else
      error = failed;
  }
  if (uploaded == 0 || !error.empty())
    reportFailure(!error.empty() ? error : "no log files found for order " + *orderName);

  const std::string sendBug = AttributeOr(*control, "SendBug");
  if (!sendBug.empty() && (sendBug[0] == 'Y' || sendBug[0] == 'y'))
    m_roles.uploads.UploadTraceLogHome();
  return true;
}

void StrategyManager::NoteDroppedTypeXmsg(const TypeXMessage &message) {
  const std::unique_ptr<dov::XmlElement> root = dov::XmlElement::Parse(message.text);
  if (!root)
    return;
  const std::string orderName = RecordOrderName(*root);
  Strategy *strategy = orderName.empty() ? nullptr : FindStrategyByMasterOrderName(orderName.c_str());
  if (strategy != nullptr)
    strategy->AddToCommentary("A strategy message to %s could not be sent and was dropped: other stations "
                              "may not show this strategy's latest state",
                              message.name.c_str());
}

} // namespace qel
