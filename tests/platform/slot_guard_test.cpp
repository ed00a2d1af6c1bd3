// The slot guard's connect: what a handler throws goes to the installed sink
// with the receiver, never back through the signal's emitter; the handler
// gets the signal's leading arguments it declares; the connection ends with
// its receiver.

#include "QtTestApplication.h"
#include "platform/Error.h"
#include "platform/ui/SlotGuard.h"

#include <QObject>
#include <QStringListModel>

#include <memory>
#include <stdexcept>

namespace {

::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

class Emissor : public QObject {
    Q_OBJECT
signals:
    void pronto();
    void linha(int numero, const QString& texto);
};

class Formulario : public QObject {
    Q_OBJECT
public:
    QStringList chamadas;
    void semArgumento() { chamadas << QStringLiteral("sem"); }
    void comNumero(int numero) { chamadas << QString::number(numero); }
    void falha() { throw marovia::Error(QStringLiteral("Falha do formulário")); }
};

// While it lives, the guarded slots' failures are recorded here.
class Falhas {
public:
    Falhas() {
        anterior_ = marovia::ui::setSlotFailureSink([this](QObject* receptor, std::exception_ptr erro) {
            receptores << receptor;
            try {
                std::rethrow_exception(erro);
            } catch (const marovia::Error& e) {
                textos << e.message();
            } catch (const std::exception& e) {
                textos << QString::fromUtf8(e.what());
            }
        });
    }
    ~Falhas() { marovia::ui::setSlotFailureSink(std::move(anterior_)); }

    QList<QObject*> receptores;
    QStringList textos;

private:
    marovia::ui::SlotFailureSink anterior_;
};

}  // namespace

TEST(SlotGuard, WhatAHandlerThrowsGoesToTheSinkWithItsReceiver) {
    Falhas falhas;
    Emissor emissor;
    Formulario form;
    marovia::ui::connectGuarded(&emissor, &Emissor::pronto, &form, &Formulario::falha);
    marovia::ui::connectGuarded(&emissor, &Emissor::linha, &form,
                                [](int, const QString& texto) { throw std::runtime_error(texto.toStdString()); });
    EXPECT_NO_THROW(emit emissor.pronto());
    EXPECT_NO_THROW(emit emissor.linha(7, QStringLiteral("sem espaço")));
    EXPECT_EQ(falhas.textos, (QStringList{QStringLiteral("Falha do formulário"), QStringLiteral("sem espaço")}));
    EXPECT_EQ(falhas.receptores, (QList<QObject*>{&form, &form}));
}

// A handler takes as many of the signal's leading arguments as it declares,
// as Qt's own connect does.
TEST(SlotGuard, HandlerTakesTheLeadingArgumentsItDeclares) {
    Falhas falhas;
    Emissor emissor;
    Formulario form;
    QStringList lambdas;
    marovia::ui::connectGuarded(&emissor, &Emissor::linha, &form, &Formulario::semArgumento);
    marovia::ui::connectGuarded(&emissor, &Emissor::linha, &form, &Formulario::comNumero);
    marovia::ui::connectGuarded(&emissor, &Emissor::linha, &form, [&] { lambdas << QStringLiteral("sem"); });
    marovia::ui::connectGuarded(&emissor, &Emissor::linha, &form,
                                [&](int n, const QString& t) { lambdas << QString::number(n) + t; });
    emit emissor.linha(3, QStringLiteral("x"));
    EXPECT_EQ(form.chamadas, (QStringList{QStringLiteral("sem"), QStringLiteral("3")}));
    EXPECT_EQ(lambdas, (QStringList{QStringLiteral("sem"), QStringLiteral("3x")}));

    // A Qt signal with a private tag, such as a model's reset.
    QStringListModel modelo;
    marovia::ui::connectGuarded(&modelo, &QAbstractItemModel::modelReset, &form, &Formulario::semArgumento);
    modelo.setStringList({QStringLiteral("a")});
    EXPECT_EQ(form.chamadas.size(), 3);
    EXPECT_TRUE(falhas.textos.isEmpty());
}

TEST(SlotGuard, ConnectionEndsWithItsReceiver) {
    Emissor emissor;
    int chamadas = 0;
    auto form = std::make_unique<Formulario>();
    marovia::ui::connectGuarded(&emissor, &Emissor::pronto, form.get(), [&] { ++chamadas; });
    emit emissor.pronto();
    form.reset();
    emit emissor.pronto();
    EXPECT_EQ(chamadas, 1);
}

#include "slot_guard_test.moc"
