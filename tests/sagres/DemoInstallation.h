#pragma once

// The demo installation as scripts/run-demo.sh builds it, in a temporary
// folder: the project's schema and demo scripts for the working year 2026 and
// the rules database (and, when asked, the previous year's database), and the
// demo court code tables in the court-tables folder beside the rules
// database.

#include "AppInstallation.h"

#include <QDir>
#include <QFile>

class DemoInstallation : public marovia::test::AppInstallation {
public:
    // `base`: a folder of the temporary root that holds the whole installation.
    explicit DemoInstallation(const QString& base = {}, bool previousYear = false)
        : AppInstallation(under(base, previousYear)) {
        const QDir demo(marovia::test::sourceDir() + QStringLiteral("/db/demo/tabdef"));
        for (const QString& nome : demo.entryList({QStringLiteral("*.XML")}, QDir::Files))
            QFile::copy(demo.filePath(nome), tabdef() + nome);
        // The run keeps its error list in the current folder.
        QDir::setCurrent(root());
    }
    ~DemoInstallation() { QDir::setCurrent(previousFolder_); }

private:
    static Layout under(const QString& base, bool previousYear) {
        Layout l = Layout::demo(previousYear);
        l.dataFolder.prepend(base);
        l.tabdefFolder.prepend(base);
        return l;
    }

    QString previousFolder_ = QDir::currentPath();
};
