// The figures of the income report and the wage report page: what the shop paid and sold in the
// current period. Filled by GadgetShopRules::FillReport; the dialogs only draw it.
#pragma once

#include <cstdint>  // int32_t figures

namespace qel {

// Every figure shown is at most 9,999,999 (the report's columns hold seven digits).
inline constexpr int32_t kReportFigureCap = 9'999'999;

struct IncomeReport {
  int32_t wages[11] = {};          // wages paid this period by department id 1..10 (10: standby)
  int32_t wageTotal = 0;           // the sum of wages[1..10]
  int32_t categoryKinds[10] = {};  // by goods category 1..9: how many goods sold anything
  int32_t categorySales[10] = {};  // by goods category 1..9: points taken for them
  int32_t salesKinds = 0;          // the sum of categoryKinds[1..9]
  int32_t salesTotal = 0;          // the sum of categorySales[1..9]
  int32_t expectedRent = 0;        // what the end of the day will charge as rent
};

}  // namespace qel
