#pragma once

#include <functional>

class TFrmPrincipalPE2018;

namespace marovia {

// The program: its secrets kept from the programs it starts, translations,
// the work folders' pieces, the end on the system's signals, start-up and
// the message loop. Returns the exit code. `whenShown`, when given, runs once
// the main window is up, just before the loop: the tests that drive the
// whole program start from there.
int runProgram(int argc, char** argv, const std::function<void(TFrmPrincipalPE2018&)>& whenShown = {});

}  // namespace marovia
