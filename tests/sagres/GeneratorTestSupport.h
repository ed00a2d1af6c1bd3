#pragma once

// What the court-file generator tests share: the expected bytes of a file,
// and a fixture with one installation per suite, a fresh export module per
// test set up for a month as the run leaves it, and readers of the written
// file and of the error list.

#include "ExportSeed.h"
#include "platform/dataset/ClientDataSet.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QDir>
#include <QFile>

#include <initializer_list>
#include <memory>

// Expected bytes: each record framed by "000000" and ended by CR LF.
inline QByteArray registros(const QStringList& linhas) {
    QByteArray r;
    for (const QString& l : linhas) r += ("000000" + l + "000000\r\n").toLatin1();
    return r;
}
inline QString campo(const QString& t, int n) {
    return t.leftJustified(n, u' ', true);
}
inline QString num(const QString& t, int n) {
    return t.rightJustified(n, u'0');
}

class GeneratorFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        inst = new ExportInstallation();
        QDir::setCurrent(inst->root());
    }
    static void TearDownTestSuite() {
        delete inst;
        inst = nullptr;
    }
    void TearDown() override { m.reset(); }

    // Entity 1, unit 98 of 2021, the month "MM - Name" as the month list
    // gives it; the entry checks have run and the error list is new.
    void preparaMes(const QString& mes) {
        m->Mexer = QStringLiteral("2021");
        m->defineMes(mes);
        m->camposValidacao.MesSagresIndex = mes.left(2).toInt() - 1;
        m->camposValidacao.Empresa = QStringLiteral("1");
        m->camposValidacao.Unidade = QStringLiteral("98");
        ASSERT_TRUE(m->verificaCamposObrigatorios()) << m->MsgErro().toStdString();
        ASSERT_TRUE(m->verificaTipoEntidade());
        m->verificaPagtoChequeConta();
        m->recriaListaErros(inst->root());
        m->zeros = QStringLiteral("000000");
        m->CaminhoTXT = saida() + CourtFileWriter::prefix(QStringLiteral("98"), m->sDtFim);
        m->ARQUIVOEXPORTAR = false;
        m->ComErro = false;
    }

    QByteArray arquivo(const QString& assunto) const {
        QFile f(CourtFileWriter::path(m->CaminhoTXT, assunto));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << assunto.toStdString();
        return f.readAll();
    }

    // The error rows as "ID|ERRO", or "SEQ|ID|ERRO".
    QStringList erros() const { return linhasDeErro(false); }
    QStringList errosComSeq() const { return linhasDeErro(true); }

    static QString saida() { return inst->root() + QStringLiteral("saida/"); }

    static inline ExportInstallation* inst = nullptr;
    std::unique_ptr<TdmGeraArquivoTxt> m;

private:
    QStringList linhasDeErro(bool comSeq) const {
        QStringList r;
        auto& l = *m->cdsXML_Erros;
        for (l.first(); !l.eof(); l.next())
            r << (comSeq ? l.fieldByName(QStringLiteral("SEQ")).asString() + u'|' : QString()) +
                     l.fieldByName(QStringLiteral("ID")).asString() + u'|' +
                     l.fieldByName(QStringLiteral("ERRO")).asString();
        return r;
    }
};

// March of 2021 for entity 1 and unit 98 without the entry checks, the files
// written under the unit's prefix in the installation's folder: how the
// carried-over payables and reversal file tests run a generator.
class MarchRunTest : public GeneratorFileTest {
protected:
    void SetUp() override {
        m = std::make_unique<TdmGeraArquivoTxt>();
        m->Mexer = QStringLiteral("2021");
        m->defineMes(QStringLiteral("03 - Março"));
        m->zeros = QStringLiteral("000000");
        m->FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1)) ");
        m->CaminhoTXT = inst->root() + QStringLiteral("000098032021");
        m->recriaListaErros(inst->root());
    }

    QByteArray file(const QString& subject) const {
        QFile f(m->CaminhoTXT + subject + QStringLiteral(".txt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << subject.toStdString();
        return f.readAll();
    }

    // The error rows, the columns given joined by '|'.
    QStringList errors(std::initializer_list<const char*> columns = {"SEQ", "TIPO", "ID", "ERRO"}) const {
        QStringList out;
        auto& l = *m->cdsXML_Erros;
        for (int r = 0; r < l.viewCount(); ++r) {
            QStringList row;
            for (const char* f : columns) row << l.valueAt(r, l.fieldByName(QString::fromLatin1(f)).index()).toString();
            out << row.join(u'|');
        }
        return out;
    }
};
