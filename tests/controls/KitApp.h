#pragma once

#include <QApplication>
#include <QString>

#include <ostream>

#include <gtest/gtest.h>

// The widget tests of the kit need one QApplication for the whole run
// (offscreen under ctest); gtest_main owns main, so a global environment
// makes it before the first test.
class KitAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "controls_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

inline ::testing::Environment* const kitAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new KitAppEnvironment);

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
