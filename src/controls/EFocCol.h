#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>

class QWidget;

enum TEvFocusControl { fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit, fcTreeView, fcListView };
using TEvFocusControls = QSet<TEvFocusControl>;
// Sender, the control about to be highlighted, and whether to highlight it.
using TEvFocusChangingEvent = std::function<void(QObject* sender, QWidget* newControl, bool& change)>;

// The platform's money green, the main window's highlight.
inline const QColor clMoneyGreen{0xC0, 0xDC, 0xC0};

// Paints the input control holding the focus, anywhere in the application, in
// a highlight colour (and optionally font), and gives the previous control its
// own colour and font back when the focus moves on. At most one control is
// highlighted in the whole application; the last instance created is the one
// that follows the focus.
class TEvFocusColor : public QObject {
    Q_OBJECT
public:
    explicit TEvFocusColor(QObject* owner = nullptr);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return FChangeColor; }
    void setChangeColor(bool value);
    bool ChangeFont() const { return FChangeFont; }
    void setChangeFont(bool value);
    QColor Color() const { return FColor; }
    void setColor(const QColor& value);
    TEvFocusControls Controls() const { return FControls; }
    void setControls(const TEvFocusControls& value) { FControls = value; }
    QFont Font() const { return FFont; }
    void setFont(const QFont& value);
    int SkipTag() const { return FSkipTag; }
    void setSkipTag(int value) { FSkipTag = value; }
    QStringList SpecialControls() const { return FSpecialControls; }
    void setSpecialControls(const QStringList& value);

    TEvFocusChangingEvent OnChangeControl;

    // Restores the highlighted control and highlights the focus widget.
    void ActiveControlChange();
    bool IsWatchedControl(QWidget* control) const;

    // The control highlighted now, in the whole application.
    static QWidget* HighlightedControl();

private:
    void refresh();

    bool FChangeColor = true;
    bool FChangeFont = true;
    QColor FColor;
    TEvFocusControls FControls{fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit};
    QFont FFont;
    int FSkipTag = 0;
    QStringList FSpecialControls;
};
