// The fixed tables of the economy that the rules and the management pages share: support offer
// kinds, the investment methods with their button texts, and the bounds the investments move in.
//
// Texts are UTF-8 here; whoever puts them on screen converts them to Shift-JIS.
#pragma once

#include <array>        // the fixed tables
#include <cstdint>      // int32_t bounds
#include <string_view>  // labels

namespace qel {

// Support offers are the shop_buy rows 1..149; row 0 is never an offer.
inline constexpr int kFirstOfferId = 1;
inline constexpr int kLastOfferId = 149;
inline constexpr int kOfferRecordCount = 150;

// What an offer is (the row's kind column).
namespace offer_kind {
inline constexpr int kRemodel = 1;      // 改装: one more member slot for the row's department
inline constexpr int kFriend = 2;       // お友達: the row's unit group becomes contractable
inline constexpr int kLoan = 3;         // 援助: the lender's loan, never marked bought
inline constexpr int kAcquisition = 4;  // 買収先: like a friend offer
}  // namespace offer_kind

// The support page's tab label of each offer kind 1..4 (index 0 unused).
inline constexpr std::array<std::string_view, 5> kOfferKindLabels = {"", "改装", "お友達", "援助", "買収先"};

// Investment methods, in the order of the investment page's buttons.
namespace invest {
inline constexpr int kLowerWages = 0;
inline constexpr int kRaiseWages = 1;
inline constexpr int kRaiseLevelLimit = 2;
inline constexpr int kFasterLevels = 3;
inline constexpr int kRaiseSkillLimit = 4;
inline constexpr int kFasterSkills = 5;
inline constexpr int kCount = 6;
}  // namespace invest

// A button of the investment page and the second help line shown while it is pointed at.
struct InvestmentMethodInfo {
  std::string_view button;
  std::string_view help;
};

inline constexpr std::array<InvestmentMethodInfo, invest::kCount> kInvestmentMethods = {{
    {"メンバーのコストを減らすわ。", "人件費が減るけど、不満も増すわよ"},
    {"メンバーのコストを増やすわ。", "人件費がかさむるけど、不満は減るわね"},
    {"レベルの限界を上げるわ。", "頭打ちしているメンバーがいたら上げるといいわよ"},
    {"レベルが上がりやすくなるわ。", "レベル限界と一緒に上げるといいわね"},
    {"技能の成長限界を増やすわ。。", "費用がかなり高いから、必要な部署だけ重点的にね"},
    {"技能を成長しやすくするわ。", "技能は成長しにくいから、効果を実感しにくそうね"},
}};

// Bounds the department values stay within (the department refresh clamps them).
inline constexpr int32_t kMinWageCorrection = 50;
inline constexpr int32_t kMaxWageCorrection = 300;
inline constexpr int32_t kMaxLevelGrowthRate = 300;
inline constexpr int32_t kMaxSkillLimit = 10;
inline constexpr int32_t kMaxSkillGrowthRate = 50;
inline constexpr int32_t kMaxMemberLimit = 10;
inline constexpr int32_t kBaseMemberLimit = 2;

}  // namespace qel
