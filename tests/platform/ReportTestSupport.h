#pragma once

#include "platform/db/Decimal.h"
#include "platform/report/Report.h"

#include "QtTestApplication.h"

namespace marovia::report::test {

// Text measurement and painting need a GUI application; one per test binary.
inline const auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

inline db::Decimal amount(const char* text) {
    return db::Decimal::fromString(QString::fromLatin1(text));
}

inline Element label(const QString& name, const QString& text, double x = 0, double y = 0, double w = 40,
                     double h = 5) {
    Element e;
    e.name = name;
    e.kind = ElementKind::Label;
    e.text = text;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    return e;
}

inline Element dataText(const QString& name, const QString& field, const QString& format = {}, double x = 0,
                        double w = 40) {
    Element e = label(name, {}, x, 0, w, 5);
    e.kind = ElementKind::DataText;
    e.field = field;
    e.format = format;
    return e;
}

inline Element sum(const QString& name, const QString& field, double x = 100) {
    Element e = dataText(name, field, QStringLiteral("#,0.00;-#,0.00"), x);
    e.kind = ElementKind::Sum;
    return e;
}

// A page of exactly 277 mm of body under 10 mm margins, to make counts easy.
inline void simplePage(Report& report) {
    report.layout().page.margins = QMarginsF(10, 10, 10, 10);
}

}  // namespace marovia::report::test
