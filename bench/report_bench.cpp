// Lays out a 2,000-row grouped report several times and prints pages per
// second, the items a page holds and the time per item, and the peak memory
// of the process.
#include "platform/db/Decimal.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <sys/resource.h>

#include <cstdio>

using namespace marovia::report;
using marovia::db::Decimal;

namespace {

Element text(const QString& name, const QString& field, double x, double w, const QString& format = {}) {
    Element e;
    e.name = name;
    e.kind = field.isEmpty() ? ElementKind::Label : ElementKind::DataText;
    e.field = field;
    e.text = name;
    e.format = format;
    e.x = x;
    e.width = w;
    e.height = 4;
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int rowCount = 2000;
    const int runs = argc > 1 ? atoi(argv[1]) : 20;

    RowSet rows({{QStringLiteral("FUNCAO"), QMetaType::QString},
                 {QStringLiteral("TIPO"), QMetaType::QString},
                 {QStringLiteral("CREDOR"), QMetaType::QString},
                 {QStringLiteral("DATAE"), QMetaType::QDate},
                 {QStringLiteral("PROCESSADO"), QMetaType::User}});
    for (int i = 0; i < rowCount; ++i)
        rows.addRow({QStringLiteral("Função %1").arg(i / 200), QStringLiteral("Tipo %1").arg(i / 25),
                     QStringLiteral("Credor número %1 de teste").arg(i), QDate(2021, 1 + i % 12, 1 + i % 28),
                     QVariant::fromValue(Decimal(123456 + i * 37, 2))});

    Report r(QStringLiteral("bench"));
    r.layout().page.orientation = Orientation::Landscape;
    r.layout().pageHeader.height = 20;
    r.add(r.layout().pageHeader, text(QStringLiteral("TRIBUNAL DE CONTAS"), {}, 0, 100));
    Element page = text(QStringLiteral("pagina"), {}, 200, 60);
    page.kind = ElementKind::SystemVariable;
    r.add(r.layout().pageHeader, page);
    const QString money = QStringLiteral("#,0.00;-#,0.00");
    Group& funcao = r.addGroup(QStringLiteral("funcao"), QStringLiteral("FUNCAO"));
    funcao.newPage = true;
    funcao.header.height = 6;
    r.add(funcao.header, text(QStringLiteral("hf"), QStringLiteral("FUNCAO"), 0, 100));
    funcao.footer.height = 6;
    Element sf = text(QStringLiteral("sf"), QStringLiteral("PROCESSADO"), 200, 40, money);
    sf.kind = ElementKind::Sum;
    r.add(funcao.footer, sf);
    Group& tipo = r.addGroup(QStringLiteral("tipo"), QStringLiteral("TIPO"));
    tipo.keepTogether = true;
    tipo.header.height = 6;
    r.add(tipo.header, text(QStringLiteral("ht"), QStringLiteral("TIPO"), 0, 100));
    Element ahead = sf;
    ahead.name = QStringLiteral("at");
    ahead.lookAhead = true;
    r.add(tipo.header, ahead);
    tipo.footer.height = 6;
    Element st = sf;
    st.name = QStringLiteral("st");
    r.add(tipo.footer, st);
    r.layout().detail.height = 5;
    r.add(r.layout().detail, text(QStringLiteral("credor"), QStringLiteral("CREDOR"), 0, 100));
    r.add(r.layout().detail, text(QStringLiteral("data"), QStringLiteral("DATAE"), 110, 30));
    r.add(r.layout().detail, text(QStringLiteral("valor"), QStringLiteral("PROCESSADO"), 200, 40, money));
    r.layout().summary.height = 6;
    Element total = sf;
    total.name = QStringLiteral("total");
    r.add(r.layout().summary, total);
    r.setData(&rows);

    int pages = 0;
    qint64 items = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i) {
        const Document d = r.run();
        pages += d.pageCount();
        for (const Page& p : d.pages) items += qint64(p.items.size());
    }
    const double seconds = timer.nsecsElapsed() / 1e9;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("report layout: %d rows, %d pages per run, %d runs in %.3f s\n", rowCount, pages / runs, runs, seconds);
    std::printf("pages per second: %.0f\n", pages / seconds);
    std::printf("rows per second: %.0f\n", double(rowCount) * runs / seconds);
    // What a page costs depends on what it holds: compare reports by item.
    std::printf("items per page: %.0f, microseconds per item: %.2f\n", double(items) / pages, 1e6 * seconds / items);
    std::printf("peak memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
