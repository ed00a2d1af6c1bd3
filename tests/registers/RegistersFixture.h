#pragma once

// The register forms' tests run against a small installation in a temporary
// folder with a working-year database made from the project's schema
// scripts, the main data module `dm` on it, and every message box answered
// through a recorder. Seed rows: entity 1, three budget units with budget
// fichas (01001, 02001, 02002), a unit of power 99, and agent 900.

#include "AppInstallation.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

inline ::testing::Environment* const registersEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

class RegistersInstallation : public marovia::test::AppInstallation {
public:
    RegistersInstallation() {
        execute({
            QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', 'MUNICIPIO', 'PB')"),
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"),
            QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PODER) VALUES ('01001', 'CAMARA', '01')"),
            QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PODER) VALUES ('02001', 'GABINETE', '02')"),
            QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PODER) VALUES ('02002', 'FINANCAS', '02')"),
            QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PODER) VALUES ('99001', 'FORA', '99')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (1, 1, '01001', 'N')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (2, 1, '02001', 'N')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA) VALUES (3, 1, '02002', 'N')"),
            QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (900, '52998224725', "
                           "'AGENTE SEMENTE', '6')"),
        });
        dm = new Tdm();
    }
    ~RegistersInstallation() {
        delete dm;
        dm = nullptr;
    }

    int count(const QString& table, const QString& where = {}) const {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : u' ' + where))
            .toInt();
    }

    // A test trigger that refuses rows whose column holds the value.
    void refuse(const QString& table, const QString& column, const QString& value) const {
        execute({QStringLiteral("CREATE EXCEPTION E_TESTE_RECUSA 'Recusado pelo teste'"),
                 QStringLiteral("CREATE TRIGGER TESTE_RECUSA FOR %1 BEFORE INSERT OR UPDATE AS BEGIN "
                                "IF (NEW.%2 = '%3') THEN EXCEPTION E_TESTE_RECUSA; END")
                     .arg(table, column, value)});
    }
};

// Shows a form without a modal loop, so that focus and enabled states are real.
inline void mostra(QWidget& form) {
    form.show();
    form.activateWindow();
    QApplication::processEvents();
}

inline void tecla(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

inline void define(marovia::dataset::ClientDataSet* cds, const QString& field, const QVariant& value) {
    cds->fieldByName(field).setValue(value);
}
