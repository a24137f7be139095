#pragma once
// The goals the figures are held to: each with the figure of this run, its limit, and whether
// the figure meets it.

#include "Results.h"

#include <ostream>

namespace vorkant::bench {

// A Markdown table; a goal whose figures did not run in this session reads "not measured".
void WriteGoals(std::ostream& out, const tResults& results);

} // namespace vorkant::bench
