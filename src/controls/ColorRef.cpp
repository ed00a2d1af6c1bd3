#include "controls/ColorRef.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor systemColor(TColor ref) {
    const QPalette pal = QGuiApplication::palette();
    switch (ref) {
        case syscolor::clBtnFace:
            return pal.color(QPalette::Button);
        case syscolor::clWindow:
            return pal.color(QPalette::Base);
        case syscolor::clWindowFrame:
            return QColor(Qt::black);
        case syscolor::clMenuText:
            return pal.color(QPalette::WindowText);
        case syscolor::clWindowText:
            return pal.color(QPalette::Text);
        case syscolor::clBtnShadow:
            return pal.color(QPalette::Dark);
        case syscolor::clGrayText:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case syscolor::clBtnText:
            return pal.color(QPalette::ButtonText);
        case syscolor::clBtnHighlight:
            return pal.color(QPalette::Light);
        default:
            return pal.color(QPalette::Window);
    }
}

}  // namespace

QColor colorFromRef(TColor ref) {
    if (ref & 0x80000000u) return systemColor(ref);
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}
