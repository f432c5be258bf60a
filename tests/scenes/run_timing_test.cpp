// The --timing line of qel-tool run and playtest.
#include <gtest/gtest.h>

#include <sstream>  // the printed line
#include <string>   // the line

#include "app/tool_timing.h"

namespace qel {
namespace {

// The slowest drawn frames are named by their frame numbers, slowest first, the earlier frame
// first among equal times, five at most.
TEST(RunTiming, TheFiveSlowestDrawnFramesAreListedSlowestFirst) {
  RunCosts costs;
  costs.frameStarts = {costs.launched, costs.launched};
  costs.drawMs = {3, 9, 1, 9, 5, 7, 2};
  costs.drawFrames = {10, 11, 12, 13, 14, 15, 16};
  std::ostringstream out;
  PrintTiming(out, costs);
  EXPECT_NE(out.str().find("\"slowest\":[{\"frame\":11,\"ms\":9.000},{\"frame\":13,\"ms\":9.000},"
                           "{\"frame\":15,\"ms\":7.000},{\"frame\":14,\"ms\":5.000},{\"frame\":10,\"ms\":3.000}]"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace qel
