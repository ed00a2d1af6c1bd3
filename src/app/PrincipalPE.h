#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBox;
class QToolButton;
class QAction;
class QStatusBar;
class TEvFocusColor;
class TEvXPStyle;

// Month names by number, 1 = "Janeiro"; filled when the main window is created.
extern QString NomesMeses[13];
// The annex menu's period, kept here for it.
extern QString DtaInicioPeriodo;
extern QString DtaFimPeriodo;

// The program file's version, four numbers joined by points.
QString VersaoExecutavel();

// The main window: an MDI frame with the top band, the navigation bar of
// commands, and the status bar with year, client, user and version.
class TFrmPrincipalPE2018 : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipalPE2018(QWidget* parent = nullptr);
    ~TFrmPrincipalPE2018() override;

    // Caption, launch contract, status panels, month names. False when the
    // launch token is wrong: the program then ends without this window.
    bool FormCreate(const QStringList& arguments);
    // The one-off conversions and the year and client panels.
    void FormShow();

    QString panelText(int panel) const;
    QMdiArea* mdiArea() const { return ClientArea; }

    // Opens a registered command's form the way the command says.
    void openCommand(const QString& name);
    // The text of the button or menu item that runs a command.
    QString legendaDoComando(const QString& name) const;

    void spSairClick();
    void spUnidadeOrcClick();
    void BitHelpClick();
    // Starts the family's duplicate-register fixer "Ostrel.exe" from the
    // program's folder, or says where to get it.
    void AcertaCadastrosDuplicadorFornecedores1Click();

    QWidget* painel2 = nullptr;
    QToolButton* spSair = nullptr;
    QWidget* Barra = nullptr;
    QToolBox* RzGroupBar1 = nullptr;
    QToolButton* BitHelp = nullptr;
    QMenu* popRelacionameto = nullptr;
    QMenu* popUtil = nullptr;
    QMenu* popAnexos = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TEvXPStyle* EvXPStyle1 = nullptr;
    TEvFocusColor* EvFocusColor1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopBand();
    void buildNavigation();
    void buildMenus();
    void buildStatusBar();
    QToolButton* navButton(QWidget* group, const QString& name, const QString& caption, const QString& hint);
    QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, int glyph, const QString& command,
                      bool visible = true);
    void bindButton(QToolButton* button, const QString& command);
    void bindMenuButton(QToolButton* button, QMenu* menu);
    template <typename F>
    void guarded(F&& handler);

    QMdiArea* ClientArea = nullptr;
    QList<QLabel*> panels_;
    bool shown_ = false;
};

extern TFrmPrincipalPE2018* FrmPrincipalPE2018;
