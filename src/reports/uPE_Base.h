#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QTreeWidget;

// A line of the two small report menus: the columns, whether it needs a
// month, and its action (empty: not available in this version). The action
// gets the month number (0 for none) and the month picker's text; it returns
// true when it ended normally, false when it stopped without running.
struct LinhaMenuMes {
    const char* anexo;
    const char* demonstrativo;
    bool precisaMes;
    std::function<bool(QWidget* menu, int mes, const QString& mesTexto)> acao;
};

// A menu line as the title of the previews it opens, for reports that print
// no title of their own: its two columns joined by " - ", leaving out the
// placeholders "...".
QString TextoLinhaMenu(const char* anexo, const char* demonstrativo);

// Gives every line of a report menu an empty picture of the size of the mark
// a line takes once it has run, so that a row is as high and its text as far
// in before the mark as after: the list does not shift under the mouse.
void ReservaLugarDaMarca(QTreeWidget* lista);

// What the fiscal-responsibility and regional menus share: the month picker
// (an empty item first) and the list of lines, whose mark tells which ran.
class TfrmPE_Base : public QWidget {
    Q_OBJECT
public:
    // The state image of a line: none, the printed mark, or checked.
    enum class Estado { Nenhum, Impresso, Marcado };

    TfrmPE_Base(const QString& nome, const QString& titulo, const QString& nomeLista,
                const std::vector<LinhaMenuMes>& linhas, bool marcaSemMes, QWidget* parent = nullptr);

    QComboBox* cbMesRef;
    QTreeWidget* lista;

    // The click on a line: the month rule, the action, the mark.
    void Clique(int linha);
    Estado EstadoLinha(int linha) const;

private:
    void defineEstado(int linha, Estado estado);

    const std::vector<LinhaMenuMes>& linhas_;
    // Without a month, the regional menu first checks the clicked line.
    bool marcaSemMes_;
};
