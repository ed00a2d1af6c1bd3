#pragma once

#include "app/uDm_Base.h"
#include "platform/sheet/Sheet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <vector>

// The rows of a preparation held column by column, each column in its
// values' own type: texts as numbers into the column's distinct texts (a
// creditor, an entity, a history repeat over many rows), dates as day
// numbers, amounts as their units, whole numbers as they are. A year of a
// large municipality is a hundred thousand rows and more; a list of values
// per row held about ten times what the values need. A value reads back as
// the query gave it (type, scale, null).
class LinhasDespesa {
public:
    // A row: its position, read through the table.
    struct Linha {
        const LinhasDespesa* tabela = nullptr;
        qsizetype indice = 0;
        QVariant value(qsizetype coluna) const { return tabela->value(indice, coluna); }
    };
    class const_iterator {
    public:
        const_iterator(const LinhasDespesa* t, qsizetype i) : linha_{t, i} {}
        const Linha& operator*() const { return linha_; }
        const Linha* operator->() const { return &linha_; }
        const_iterator& operator++() {
            ++linha_.indice;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return linha_.indice == o.linha_.indice; }

    private:
        Linha linha_;
    };

    explicit LinhasDespesa(qsizetype colunas = 0);

    qsizetype size() const { return linhas_; }
    bool isEmpty() const { return linhas_ == 0; }
    qsizetype columnCount() const { return qsizetype(colunas_.size()); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, linhas_}; }

    // Appends a row of `columnCount()` values.
    void append(const QVariantList& linha);
    QVariant value(qsizetype linha, qsizetype coluna) const;

    void clear();
    // Keeps the first `n` rows (n no more than size()).
    void resize(qsizetype n);
    // `n` rows from `inicio` (as far as there are).
    LinhasDespesa mid(qsizetype inicio, qsizetype n) const;
    // Drops what only appending needs (the look-up of texts already held).
    void squeeze();

private:
    class Coluna {
    public:
        void append(const QVariant& v);
        QVariant value(qsizetype linha) const;
        void resize(qsizetype n);
        void squeeze();

    private:
        enum class Forma { Nenhuma, Texto, Data, Decimal, Inteiro, Variante };
        // The values so far as variants, for a column whose values are of
        // more than one type or of one this table does not pack.
        void paraVariantes();
        bool cabe(const QVariant& v) const;
        quint32 texto(const QString& s);

        Forma forma_ = Forma::Nenhuma;
        int tipo_ = 0;    // the whole numbers' type
        int escala_ = 0;  // the amounts' scale
        std::vector<bool> nulos_;
        std::vector<qint64> numeros_;  // day numbers, units, whole numbers
        std::vector<quint32> textos_;  // positions in distintos_
        QList<QString> distintos_;
        QHash<QStringView, quint32> busca_;  // views of distintos_' own texts
        QVariantList variantes_;
    };

    std::vector<Coluna> colunas_;
    qsizetype linhas_ = 0;
};

// The data of the expense spreadsheet: every commitment, liquidation,
// payment (with its deductions) and annulment of a period, one row each.
class TdmPlanilhaExcel : public TdmBase {
    Q_OBJECT
public:
    explicit TdmPlanilhaExcel(QObject* owner = nullptr);

    // cdsDESPESA: the rows of the last preparation, fields by name.
    QStringList campos;
    LinhasDespesa cdsDESPESA;
    QVariant valor(const LinhasDespesa::Linha& linha, const QString& campo) const;

    // Reads the rows of the period for the entity (empty: all; a text that is
    // not a whole number selects nothing).
    void preparaDadosPlanilha(const QString& empresa, const QDate& dtIni, const QDate& dtFim, bool restos,
                              bool somentePagamentos);

    // Writes the rows into the workbook's first sheet: headings in bold, the
    // widths, an "ENTIDADE: " row in bold before each entity's rows, in
    // blocks of rows. progress(n) after each block, n the dataset's rows
    // written so far.
    void preenchePlanilha(marovia::sheet::Workbook& planilha, const std::function<void(int)>& progress = {}) const;

    // The statement as built by the last preparation (for the bench).
    QString ultimaSql;
};
