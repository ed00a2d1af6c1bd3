#include "app/DMImg.h"

TDMImg* DMImg = nullptr;

ImageList::ImageList(const QString& name, int size, QObject* owner) : QObject(owner), size_(size) {
    setObjectName(name);
}

QIcon ImageList::icon(int index) const {
    return index >= 0 && index < images_.size() ? images_.at(index) : QIcon();
}

TDMImg::TDMImg(QObject* owner)
    : QObject(owner),
      Img16x16(new ImageList(QStringLiteral("Img16x16"), 16, this)),
      ImgImpressao(new ImageList(QStringLiteral("ImgImpressao"), 24, this)),
      ImgCadastro32x32(new ImageList(QStringLiteral("ImgCadastro32x32"), 32, this)),
      Img24x24(new ImageList(QStringLiteral("Img24x24"), 24, this)),
      ImgCadastro26x26(new ImageList(QStringLiteral("ImgCadastro26x26"), 24, this)),
      ImgGeral32x32(new ImageList(QStringLiteral("ImgGeral32x32"), 32, this)),
      ImgGeral26x26(new ImageList(QStringLiteral("ImgGeral26x26"), 24, this)),
      ImgGeral48x48(new ImageList(QStringLiteral("ImgGeral48x48"), 48, this)),
      imgTCE(new ImageList(QStringLiteral("imgTCE"), 32, this)),
      ImgPopMenu(new ImageList(QStringLiteral("ImgPopMenu"), 16, this)),
      ImgBan16(new ImageList(QStringLiteral("ImgBan16"), 16, this)),
      ImgPneu26x26(new ImageList(QStringLiteral("ImgPneu26x26"), 26, this)),
      IMG(new ImageList(QStringLiteral("IMG"), 16, this)) {
    setObjectName(QStringLiteral("DMImg"));
}

TDMImg::~TDMImg() {
    if (DMImg == this) DMImg = nullptr;
}
