#pragma once

// One application object for a whole test executable (offscreen under
// ctest), made before the first test and freed after the last. Including
// this header registers it; App is QApplication unless a test needs the
// program's own application class.

#include <QApplication>
#include <QString>

#include <ostream>

#include <gtest/gtest.h>

namespace marovia::test {

template <typename App = QApplication>
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "marovia_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = new App(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    App* app_ = nullptr;
};

}  // namespace marovia::test

// gtest prints QStrings as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
