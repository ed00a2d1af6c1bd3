// Not a fuzz target: the fuzz smoke's proof that its leak suppressions
// (lsan.supp) do their work. Every input leaks a font pattern that fontconfig
// allocates, as fontconfig's own leaks are reported; the run must pass.
#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DFKai-SB:bold"));
    // The pattern escapes the optimiser, never to be destroyed.
    asm volatile("" : : "r"(pattern) : "memory");
    return 0;
}
