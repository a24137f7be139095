/*
 * Passes the arguments and standard streams to RunCli and returns its result as exit status.
 */
#include "CliCommands.h"

#include <iostream>

int main(int argc, char** argv) {
  return vorkant::RunCli(argc, argv, std::cout, std::cerr);
}
