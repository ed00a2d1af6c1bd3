#include "Program.h"

int main(int argc, char** argv) {
    return marovia::runProgram(argc, argv);
}
