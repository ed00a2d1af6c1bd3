#pragma once

#include "reports/uDm_Relatorio.h"

#include <QDate>
#include <QDialog>
#include <QList>

#include <memory>

class QPushButton;
class TfrmAguardeVista;
namespace marovia::db {
class Query;
}  // namespace marovia::db

// What the regional tables' forms share with the report modules: the header
// pieces of the built-in layouts, the layout file rule and the reference
// month. These forms are not report modules, so they reach the frame's
// building helpers through this class only.
class PecasRegionais : public TdmRelatorio {
public:
    using TdmRelatorio::Campo;
    using TdmRelatorio::DefineTexto;
    using TdmRelatorio::Largura;
    using TdmRelatorio::Linha;
    using TdmRelatorio::MontaAssinaturas;
    using TdmRelatorio::MontaCabecalho;
    using TdmRelatorio::Rotulo;

    // The last day of month `tag` of the working year; a month outside 1 to
    // 12 is refused.
    static QDate UltimoDia(int tag, int ano);
    // "03/2021".
    static QString Referencia(int tag, int ano);
    // The client's field, the client record opened when needed.
    static QString Cliente(const QString& campo);
    // Loads the layout file of that name from the report-layout folder when
    // it is there.
    static void AplicaArquivo(marovia::report::Report& relatorio, const QString& arquivo);
    // The body of a table's print dialog: a bold title, the notes for the
    // user and the Imprimir / Fechar buttons; Fechar closes the dialog.
    static void MontaDialogo(QDialog& dialogo, const QString& titulo, const QString& aviso, QPushButton*& imprimir,
                             QPushButton*& fechar);

    // While a table is being prepared: the waiting form shown and the
    // dialog's buttons disabled, enabled again however the print ends.
    class Aguarde {
    public:
        explicit Aguarde(const QList<QPushButton*>& botoes = {});
        ~Aguarde();
        Aguarde(const Aguarde&) = delete;
        Aguarde& operator=(const Aguarde&) = delete;
        // The waiting form goes, before the preview opens.
        void fecha();

    private:
        QList<QPushButton*> botoes_;
        std::unique_ptr<TfrmAguardeVista> espera_;
    };

    // A table's rows printed: the entity's name and the reference month in
    // the header, the layout file `arquivo` when it is there, the waiting
    // form closed, then the preview.
    static void Imprime(marovia::report::Report& relatorio, const marovia::report::RowSet& linhas, int tag, int ano,
                        const QString& arquivo, Aguarde& aguarde);
};
