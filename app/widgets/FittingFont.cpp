#include "widgets/FittingFont.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr qreal SmallestPointSize = 6.0;
// Between a label's text and the control it names.
constexpr int LabelGap = 4;

int textWidth(const QWidget &widget, const QString &text)
{
    return QFontMetrics(widget.font()).horizontalAdvance(text);
}

bool buttonTextFits(const QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return textWidth(button, button.text()) <= contents.width();
}

bool labelEndsBeforeItsBuddy(const QLabel &label)
{
    const QWidget *buddy = label.buddy();
    if (!buddy || buddy->parentWidget() != label.parentWidget() || buddy->x() <= label.x())
        return true;
    return label.x() + textWidth(label, label.text()) + LabelGap <= buddy->x();
}

bool managedByLayout(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(&widget) >= 0;
}

bool textsFit(const QWidget &window)
{
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        if (!buttonTextFits(*button))
            return false;
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!labelEndsBeforeItsBuddy(*label))
            return false;
    }
    return true;
}

} // namespace

void fitFontToControls(QWidget &window)
{
    QFont font = window.font();
    while (!textsFit(window) && font.pointSizeF() - 0.5 >= SmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        window.setFont(font);
    }
    // A layout sizes its own labels; sizing them here is work it undoes.
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!managedByLayout(*label))
            label->adjustSize();
    }
    for (QCheckBox *box : window.findChildren<QCheckBox *>()) {
        const int needed = box->sizeHint().width();
        if (box->width() < needed)
            box->resize(needed, box->height());
    }
}
