// How the table helpers draw random numbers: through the world's seeded generator.
#pragma once

#include <functional>  // the generator as a callable

namespace qel {

// Returns a random integer from 0 to n inclusive.
using RandomFn = std::function<int(int n)>;

}  // namespace qel
