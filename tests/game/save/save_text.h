#pragma once
#include <string>

#include "GameDatas.h"

namespace savetest {

// The saved record in the text form the reference program (SaveInterop.cs) reads and prints.
std::string ToText(const Game::GameDatas::SavedDatas& data);

// Runs a command and returns its standard output; `status` gets the exit status.
std::string Run(const std::string& command, int& status);

// The reference program, compiled once into the build tree with mcs; fails the test when the
// compiler or the runtime is missing.
const std::string& ReferenceProgram();

std::string TempDir(const std::string& name);

}  // namespace savetest
