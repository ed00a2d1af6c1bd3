// Not a fuzz target: the fuzz smoke's proof that its leak suppressions hide
// no leak of ours. Every input leaks a block allocated here, while the font
// lookups of a layout go through fontconfig as fuzz_layout's do; the run must
// fail with the leak, its stack naming this file.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cstdint>
#include <cstring>

namespace {

__attribute__((noinline)) void plantedLeak(const uint8_t* data, size_t size) {
    auto* block = new uint8_t[64];
    std::memcpy(block, data, size < 64 ? size : 64);
    // The block escapes the optimiser, never to be freed.
    asm volatile("" : : "r"(block) : "memory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_planted_leak";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    QFont font(QStringLiteral("DFKai-SB"));
    (void)QFontMetricsF(font).horizontalAdvance(QStringLiteral("NOME DA ENTIDADE"));
    plantedLeak(data, size);
    return 0;
}
