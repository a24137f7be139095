#pragma once
// vorkant-cli: the data set operations without a window. Texts printed are UTF-8; files written
// are the game's bytes. Exit status 0 on success, 1 when data or a patch is rejected (the message
// goes to err), 2 on a usage error.

#include <ostream>

namespace vorkant {

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace vorkant
