#include "app/funcoes.h"

#include "app/Caminhos.h"
#include "controls/ColorRef.h"
#include "controls/EDBDate.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/sys/System.h"
#include "platform/ui/ComponentTag.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/SlotGuard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetTableModel;
using marovia::dataset::IndexDef;

// ---- Grid sorting --------------------------------------------------------

void CriaIndicesColuna(ClientDataSet& cds, const QString& campo) {
    QList<IndexDef>& defs = cds.indexDefs();
    defs.clear();
    IndexDef asc;
    asc.name = QStringLiteral("idx") + campo + QStringLiteral("Asc");
    asc.fields = campo;
    IndexDef dec;
    dec.name = QStringLiteral("idx") + campo + QStringLiteral("Dec");
    dec.fields = campo;
    dec.descending = true;
    defs << asc << dec;
    cds.setIndexName(asc.name);
}

namespace {

const IndexDef* indiceSelecionado(ClientDataSet& cds) {
    if (cds.indexName().isEmpty()) return nullptr;
    for (const IndexDef& d : cds.indexDefs())
        if (d.name.compare(cds.indexName(), Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

}  // namespace

void OrdenaPelaColuna(ClientDataSet* /*cds*/, DataSetTableModel* fonte, int coluna) {
    if (!fonte) return;
    ClientDataSet* ds = fonte->dataSet();
    if (!ds || !ds->active()) return;
    const int indice = fonte->fieldIndex(coluna);
    if (indice < 0) return;
    const QString campo = ds->field(indice).name();

    if (ds->indexDefs().isEmpty()) {
        const QString atuais = ds->indexFieldNames();
        if (atuais.isEmpty() || atuais.compare(campo, Qt::CaseInsensitive) != 0) {
            CriaIndicesColuna(*ds, campo);
        } else {
            CriaIndicesColuna(*ds, campo);
            ds->setIndexName(QStringLiteral("idx") + campo + QStringLiteral("Dec"));
        }
    } else {
        if (!indiceSelecionado(*ds)) CriaIndicesColuna(*ds, campo);
        const IndexDef* atual = indiceSelecionado(*ds);
        if (!atual || atual->fields.compare(campo, Qt::CaseInsensitive) != 0) {
            CriaIndicesColuna(*ds, campo);
        } else {
            const bool descendente = atual->descending;
            ds->setIndexName(QStringLiteral("idx") + campo +
                             (descendente ? QStringLiteral("Asc") : QStringLiteral("Dec")));
        }
    }
    ds->first();
}

// ---- Help ---------------------------------------------------------------

void AbreAjuda(const QString& topico) {
    const QString pasta = PastaExe.isEmpty() ? IncluiBarraFinal(marovia::sys::programFolder()) : PastaExe;
    const QString arquivo = pasta + QStringLiteral("VOLM9.chm");
    if (QFileInfo::exists(arquivo)) {
        // A desktop viewer opens the file; the topic can only be carried by a
        // viewer that understands the "::/" suffix, which the desktop's does not.
        Q_UNUSED(topico);
        marovia::sys::openDocument(arquivo);
        return;
    }
    marovia::ui::messageBox(
        QStringLiteral("O Arquivo de Ajuda do VOLM 8.0 (VOLM9.chm), \r\nNão foi Encontrado, Faça uma "
                       "Atualização do Item \"Arquivo de Ajuda do VOLM 8.0\"."),
        QStringLiteral("Arquivo de Ajuda"), marovia::ui::MB_ICONWARNING);
}

// ---- Text ---------------------------------------------------------------

QString MaiusculasAZ(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return r;
}

namespace {
QString literal(QString texto) {
    return texto.replace(u'\'', QStringLiteral("''"));
}
}  // namespace

QString TrocaEspacos(const QString& texto) {
    QString r = texto;
    return r.replace(u' ', u'_');
}

QString FiltroCheckList(const QListWidget* lista, const QString& campo) {
    if (!lista) return {};
    QStringList termos;
    for (int i = 0; i < lista->count() && termos.size() < 15; ++i) {
        const QListWidgetItem* item = lista->item(i);
        if (item->checkState() != Qt::Checked) continue;
        const QString texto = item->text();
        termos << (texto.isEmpty() ? QStringLiteral(" ") + campo + QStringLiteral(" IS NULL")
                                   : QStringLiteral(" ") + campo + QStringLiteral(" = '") + literal(texto) + u'\'');
    }
    if (termos.isEmpty()) return {};
    QString r = QStringLiteral("(");
    for (int i = 0; i < termos.size(); ++i) {
        if (i > 0) r += QStringLiteral(" or ");
        r += u' ' + termos[i];
    }
    return r + u')';
}

QString SoNumeros(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

QString SemPontos(const QString& texto) {
    QString r = texto;
    return r.remove(u'.');
}

namespace {

// Adds one unit to the last digit of a digit string; true when it carried
// out of the first digit ("999" → "000").
bool somaUm(std::string& digitos) {
    for (auto i = digitos.size(); i-- > 0;) {
        if (digitos[i] == '9') {
            digitos[i] = '0';
            continue;
        }
        ++digitos[i];
        return false;
    }
    return true;
}

}  // namespace

double Arredonda(double valor, int casas) {
    if (!std::isfinite(valor)) return valor;
    casas = qBound(0, casas, 18);
    // The exact digits of the double, far beyond the 18 that count.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.40e", std::fabs(valor));
    const std::string texto(buf);
    const auto e = texto.find('e');
    std::string digitos = texto.substr(0, 1) + texto.substr(2, e - 2);
    int expoente = std::atoi(texto.c_str() + e + 1);

    // First the 18 significant digits, halves away from zero.
    const bool sobe18 = digitos[18] >= '5';
    digitos.resize(18);
    if (sobe18 && somaUm(digitos)) {
        digitos.insert(digitos.begin(), '1');
        digitos.pop_back();
        ++expoente;
    }
    // Then the decimals asked for: the digit string as integer part and fraction.
    const int inteiros = expoente + 1;    // digits before the point (may be <= 0)
    const int manter = inteiros + casas;  // significant digits kept
    std::string resultado;
    if (manter < 0) return 0.0;
    if (manter >= int(digitos.size())) {
        resultado = digitos;
    } else {
        const bool sobe = digitos[size_t(manter)] >= '5';
        resultado = digitos.substr(0, size_t(manter));
        if (sobe) {
            if (resultado.empty() || somaUm(resultado)) {
                resultado.insert(resultado.begin(), '1');
                ++expoente;
            }
        }
        if (resultado.empty()) return 0.0;
    }
    // Read back in the C form whatever the machine's language: the C
    // library's strtod would stop at the point under a comma locale.
    const std::string numero = "0." + resultado + "e" + std::to_string(expoente + 1);
    const double r = QByteArray::fromStdString(numero).toDouble();
    return valor < 0 ? -r : r;
}

QString FiltroLike(const QString& campo, const QString& texto) {
    QStringList partes = texto.split(u';');
    QString r;
    for (int i = 0; i < partes.size(); ++i) {
        QString parte = i < partes.size() - 1 ? partes[i].trimmed() : partes[i];
        parte = literal(MaiusculasAZ(parte));
        const QString padrao = i == 0 ? parte + u'%' : u'%' + parte + u'%';
        if (i > 0) r += QStringLiteral(" AND ");
        r += QStringLiteral(" (Upper(") + campo + QStringLiteral(") like '") + padrao + QStringLiteral("')");
    }
    return r;
}

bool SoEspacos(const QString& texto) {
    const QString inicio = texto.left(255);
    for (QChar c : inicio)
        if (c != u' ') return false;
    return true;
}

bool EhDigito(const QString& texto) {
    if (texto.isEmpty()) return false;
    return QStringLiteral("0123456789").contains(texto);
}

QString DireitaN(const QString& texto, int n) {
    n = qBound(0, n, 255);
    if (texto.size() <= n) return texto;
    return texto.right(n);
}

QString NumeroZerosEsquerda(const QString& texto, int n) {
    n = qBound(0, n, 255);
    QString digitos = SoNumeros(texto);
    if (digitos.size() < n) digitos = QString(n - digitos.size(), u'0') + digitos;
    return digitos.right(n);
}

QString RepeteCaractere(int n, QChar c) {
    return n <= 0 ? QString() : QString(n, c);
}

// ---- Messages -----------------------------------------------------------

void MostraMensagem(const QString& texto, TMsgDlgType tipo, marovia::ui::Buttons botoes) {
    using marovia::ui::Icon;
    marovia::ui::MessageRequest r;
    r.text = texto;
    r.buttons = botoes;
    switch (tipo) {
        case TMsgDlgType::mtWarning:
            r.icon = Icon::Warning;
            r.caption = QStringLiteral("Aviso");
            break;
        case TMsgDlgType::mtError:
            r.icon = Icon::Error;
            r.caption = QStringLiteral("Erro");
            break;
        case TMsgDlgType::mtInformation:
            r.icon = Icon::Information;
            r.caption = QStringLiteral("Informação");
            break;
        case TMsgDlgType::mtConfirmation:
            r.icon = Icon::Question;
            r.caption = QStringLiteral("Confirmação");
            break;
        case TMsgDlgType::mtCustom:
            r.caption = QGuiApplication::applicationDisplayName();
            break;
    }
    marovia::ui::MessageService::show(r);
}

void AvisaErroOperacao(const QString& erro) {
    marovia::ui::showMessage(QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + erro +
                             QStringLiteral("\r\rOperação Cancelada !!!"));
}

void AvisaErroOperacao(ClientDataSet& cds) {
    // The post action stays Fail: the post fails with its error.
    cds.onPostError = [](ClientDataSet&, const marovia::DatabaseError& e, marovia::dataset::PostErrorAction&) {
        AvisaErroOperacao(e.message());
    };
    cds.onReconcileError = [](ClientDataSet&, const marovia::DatabaseError& e, marovia::dataset::UpdateKind,
                              marovia::dataset::ReconcileAction& acao) {
        AvisaErroOperacao(e.message());
        acao = marovia::dataset::ReconcileAction::Skip;
    };
}

// ---- Form modes ---------------------------------------------------------

namespace {

QColor corJanela(QWidget* w) {
    return QApplication::palette(w).color(QPalette::Base);
}

void pinta(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

void bloqueia(QWidget* w) {
    w->setEnabled(false);
    pinta(w, colorFromRef(CorBloqueado));
}

void libera(QWidget* w) {
    w->setEnabled(true);
    pinta(w, corJanela(w));
}

bool ehEditDados(const QWidget* w) {
    return w->inherits("TDBEdit");
}
bool ehDataDados(const QWidget* w) {
    return qobject_cast<const TEvDBDateEdit*>(w) != nullptr;
}
bool ehCheckDados(const QWidget* w) {
    return w->inherits("TRzDBCheckBox");
}
bool ehComboDados(const QWidget* w) {
    return w->inherits("TRzDBComboBox");
}
// Memo, masked edit and plain edit: the data-aware ones and the date edits
// are of other kinds.
bool ehEditSimples(const QWidget* w) {
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) return !w->inherits("TDBMemo");
    if (!qobject_cast<const QLineEdit*>(w)) return false;
    return !ehEditDados(w) && !ehDataDados(w) && !w->inherits("DateEditBase");
}
bool ehCombo(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) && !ehComboDados(w);
}
bool ehCheck(const QWidget* w) {
    return qobject_cast<const QCheckBox*>(w) && !ehCheckDados(w);
}
bool ehSpeed(const QWidget* w) {
    return qobject_cast<const QToolButton*>(w) != nullptr;
}
bool ehBitmap(const QWidget* w) {
    return w->inherits("TBitBtn");
}
bool ehFlat(const QWidget* w) {
    return w->inherits("TRzBitBtn");
}
bool ehPush(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) && !ehFlat(w);
}

void limpa(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->clear();
    if (auto* e = qobject_cast<QTextEdit*>(w)) e->clear();
}

void somenteLeitura(QWidget* w, bool sim) {
    if (auto* e = qobject_cast<TEvDBDateEdit*>(w)) e->setReadOnly(sim);
}

bool nomeBitmapReservado(const QWidget* w) {
    static const QStringList nomes{QStringLiteral("BTNOK"),     QStringLiteral("BTNCANCELAR"),
                                   QStringLiteral("BTNPASTA"),  QStringLiteral("BTNPASTA1"),
                                   QStringLiteral("BTNPASTA2"), QStringLiteral("BTNPASTA3")};
    return nomes.contains(MaiusculasAZ(w->objectName()));
}

bool nomePushReservado(const QWidget* w) {
    return w->objectName() == QStringLiteral("btnOK") || w->objectName() == QStringLiteral("btncancelar");
}

// The controls of a form as the form owns them: the inner parts of composite
// controls (a combo's edit, a date edit's button, a grid's scroll bars) are
// not the form's.
void controlesDoForm(QWidget* pai, QList<QWidget*>& lista) {
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        lista << w;
        const bool composto = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                              qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                              qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                              qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabBar*>(w);
        if (!composto) controlesDoForm(w, lista);
    }
}

// The main window of a form shown as an MDI child; null for any other form.
QWidget* janelaPrincipalDoFilho(QWidget* form) {
    for (QWidget* p = form->parentWidget(); p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->mdiArea() ? sub->mdiArea()->window() : nullptr;
    }
    return nullptr;
}

QList<QAction*> itensDeMenu(QWidget* principal) {
    QList<QAction*> itens;
    for (QMenu* m : principal->findChildren<QMenu*>())
        for (QAction* a : m->actions()) itens << a;
    for (QMenuBar* b : principal->findChildren<QMenuBar*>())
        for (QAction* a : b->actions()) itens << a;
    return itens;
}

QList<QToolButton*> botoesRapidos(QWidget* principal) {
    QList<QToolButton*> botoes;
    for (QToolButton* b : principal->findChildren<QToolButton*>()) {
        bool dentroDoFilho = false;
        for (QWidget* p = b->parentWidget(); p && p != principal; p = p->parentWidget())
            if (qobject_cast<QMdiArea*>(p)) dentroDoFilho = true;
        if (!dentroDoFilho) botoes << b;
    }
    return botoes;
}

}  // namespace

void ModoConsulta(QWidget* form) {
    if (!form) return;
    if (QWidget* principal = janelaPrincipalDoFilho(form))
        for (QAction* a : itensDeMenu(principal)) a->setEnabled(true);

    QList<QWidget*> controles;
    controlesDoForm(form, controles);
    for (QWidget* w : controles) {
        const int tag = componentTag(w);
        if (ehEditDados(w)) bloqueia(w);
        if (ehDataDados(w)) {
            bloqueia(w);
            somenteLeitura(w, true);
        }
        if (ehSpeed(w) && tag == 99) w->setEnabled(true);
        if (ehEditSimples(w)) {
            bloqueia(w);
            limpa(w);
        }
        if (ehCombo(w)) {
            if (tag != 99) bloqueia(w);
            if (tag == 66) libera(w);
        }
        if (ehCheck(w) || ehCheckDados(w) || ehComboDados(w)) w->setEnabled(false);
        if (ehBitmap(w)) w->setEnabled(!nomeBitmapReservado(w));
        if (ehFlat(w)) w->setEnabled(!(tag == 66 || tag == 55));
        if (ehPush(w)) w->setEnabled(!nomePushReservado(w));
    }
}

void ModoEdicao(QWidget* form) {
    if (!form) return;
    if (QWidget* principal = janelaPrincipalDoFilho(form)) {
        for (QAction* a : itensDeMenu(principal)) a->setEnabled(false);
        for (QToolButton* b : botoesRapidos(principal)) b->setEnabled(false);
    }

    QList<QWidget*> controles;
    controlesDoForm(form, controles);
    for (QWidget* w : controles) {
        const int tag = componentTag(w);
        if (ehEditDados(w)) libera(w);
        if (ehDataDados(w)) {
            libera(w);
            somenteLeitura(w, false);
        }
        if (ehCheckDados(w)) w->setEnabled(true);
        if (ehComboDados(w)) w->setEnabled(true);
        if (ehEditSimples(w)) {
            libera(w);
            limpa(w);
        }
        if (ehCombo(w)) {
            if (tag == 66)
                bloqueia(w);
            else if (tag != 99)
                libera(w);
        }
        if (ehCheck(w) || ehSpeed(w)) w->setEnabled(true);
        if (ehBitmap(w)) w->setEnabled(nomeBitmapReservado(w));
        if (ehFlat(w)) w->setEnabled(tag == 55);
        if (ehPush(w)) w->setEnabled(nomePushReservado(w));
    }
}

// ---- Grid and key conventions -------------------------------------------

QColor CorZebrada(ZebraSet set, int recNo, bool selecionada) {
    struct Cores {
        unsigned impar, par, selecao;
    };
    static const Cores cores[] = {
        {0xE6EFEF, 0xEFF7F7, 0x9CDEF7}, {0xC5DADA, 0xF7F9F9, 0x6CB6FF}, {0xF1F1E2, 0xDCDCB8, 0x95B8FF}};
    const Cores& c = cores[int(set)];
    if (selecionada) return colorFromRef(c.selecao);
    return colorFromRef(recNo % 2 != 0 ? c.impar : c.par);
}

DesenhaCelulaZebrada::DesenhaCelulaZebrada(ZebraSet set, QObject* parent) : QStyledItemDelegate(parent), set_(set) {}

void DesenhaCelulaZebrada::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selecionada = opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor fundo = CorZebrada(set_, index.row() + 1, selecionada);
    painter->fillRect(opt.rect, fundo);
    opt.backgroundBrush = fundo;
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.palette.setColor(QPalette::Text, Qt::black);
    opt.palette.setColor(QPalette::HighlightedText, Qt::black);
    QStyledItemDelegate::paint(painter, opt, index);
}

void ConfiguraGradeConsulta(QTableView* grade, DataSetTableModel* modelo, ZebraSet set) {
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setItemDelegate(new DesenhaCelulaZebrada(set, grade));
    grade->verticalHeader()->setDefaultSectionSize(20);
    marovia::ui::fitColumnsToContents(grade);
    marovia::ui::connectGuarded(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                                [modelo](const QModelIndex& atual) {
                                    ClientDataSet* ds = modelo->dataSet();
                                    if (!ds || !ds->active() || !atual.isValid()) return;
                                    if (ds->recNo() != atual.row() + 1) ds->setRecNo(atual.row() + 1);
                                });
    marovia::ui::connectGuarded(modelo, &DataSetTableModel::currentRowChanged, grade, [grade, modelo](int linha) {
        if (linha < 0 || grade->currentIndex().row() == linha) return;
        grade->setCurrentIndex(modelo->index(linha, qMax(0, grade->currentIndex().column())));
    });
}

void MostraColunas(QTableView* grade, DataSetTableModel* modelo, const QStringList& campos,
                   const QStringList& titulos) {
    ClientDataSet* ds = modelo->dataSet();
    if (!ds) return;
    for (int i = 0; i < campos.size(); ++i) {
        if (auto* f = ds->findField(campos[i]); f && i < titulos.size() && !titulos[i].isEmpty())
            f->setDisplayLabel(titulos[i]);
    }
    QHeaderView* cabecalho = grade->horizontalHeader();
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        const int campo = modelo->fieldIndex(coluna);
        const bool mostra = campo >= 0 && campos.contains(ds->field(campo).name(), Qt::CaseInsensitive);
        grade->setColumnHidden(coluna, !mostra);
    }
    // Put the shown columns in the order given.
    int destino = 0;
    for (const QString& nome : campos) {
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            const int campo = modelo->fieldIndex(coluna);
            if (campo < 0 || ds->field(campo).name().compare(nome, Qt::CaseInsensitive) != 0) continue;
            cabecalho->moveSection(cabecalho->visualIndex(coluna), destino++);
        }
    }
    // Each column as wide as its texts need, the last one taking what is left.
    marovia::ui::fitColumnsToContents(grade);
    marovia::ui::refitColumns(grade);
}

bool NavegaCampos(QWidget* controle, int tecla) {
    if (!controle) return false;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
        if (QWidget* proximo = controle->nextInFocusChain()) {
            QWidget* w = proximo;
            while (w != controle &&
                   !(w->focusPolicy() & Qt::TabFocus && w->isEnabled() && w->isVisibleTo(controle->window())))
                w = w->nextInFocusChain();
            w->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    if (tecla == Qt::Key_Up) {
        QWidget* w = controle->previousInFocusChain();
        while (w && w != controle &&
               !(w->focusPolicy() & Qt::TabFocus && w->isEnabled() && w->isVisibleTo(controle->window())))
            w = w->previousInFocusChain();
        if (w) w->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

namespace {

class FiltroNavegaCampos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
        return NavegaCampos(qobject_cast<QWidget*>(alvo), tecla->key());
    }
};

}  // namespace

void LigaNavegaCampos(QWidget* controle) {
    if (controle) controle->installEventFilter(new FiltroNavegaCampos(controle));
}

// ---- Programs -----------------------------------------------------------

bool ExecutaPrograma(const QString& programa, const QStringList& argumentos) {
    if (programa.trimmed().isEmpty()) return false;
    return marovia::sys::startProgram(programa, argumentos);
}

bool ExecutaPrograma(const QString& linhaComando) {
    if (QFileInfo(linhaComando).isFile()) return ExecutaPrograma(linhaComando, {});
    QStringList partes = QProcess::splitCommand(linhaComando);
    if (partes.isEmpty()) return false;
    const QString programa = partes.takeFirst();
    return ExecutaPrograma(programa, partes);
}
