#pragma once

#include <QProxyStyle>

// The flat skin's painters: an application-wide style that draws the skin's
// look for the widgets the skin has taken in, and defers to the platform's
// style for every other widget (and for all of them once the skin is gone).
class XPProxyStyle : public QProxyStyle {
    Q_OBJECT
public:
    XPProxyStyle();

    void polish(QWidget* widget) override;
    void polish(QPalette& palette) override;
    void unpolish(QWidget* widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

private:
    bool skinned(const QWidget* widget) const;
    bool menuSkinned(const QWidget* widget) const;
};
