#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

// A list of glyphs of one size that forms take for their buttons and menus
// by index.
class ImageList : public QObject {
    Q_OBJECT
public:
    ImageList(const QString& name, int size, QObject* owner);

    int size() const { return size_; }
    int count() const { return int(images_.size()); }
    void add(const QIcon& icon) { images_.append(icon); }
    // A null icon for an index the list does not hold.
    QIcon icon(int index) const;

private:
    int size_;
    QList<QIcon> images_;
};

// The image data module: the glyph lists shared by the forms of every
// subsystem, named by size.
class TDMImg : public QObject {
    Q_OBJECT
public:
    explicit TDMImg(QObject* owner = nullptr);
    ~TDMImg() override;

    ImageList* Img16x16;
    ImageList* ImgImpressao;
    ImageList* ImgCadastro32x32;
    ImageList* Img24x24;
    ImageList* ImgCadastro26x26;
    ImageList* ImgGeral32x32;
    ImageList* ImgGeral26x26;
    ImageList* ImgGeral48x48;
    ImageList* imgTCE;
    ImageList* ImgPopMenu;
    ImageList* ImgBan16;
    ImageList* ImgPneu26x26;
    ImageList* IMG;
};

extern TDMImg* DMImg;
