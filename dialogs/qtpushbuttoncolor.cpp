#include "dialogs/qtpushbuttoncolor.h"

#include <QColorDialog>
#include <QPainter>
#include <QScopedPointer>

QtPushButtonColor::QtPushButtonColor(const QColor &color, QWidget *parent)
    : QPushButton(parent), color(color)
{
}

QtPushButtonColor::~QtPushButtonColor() = default;

int QtPushButtonColor::inset(int dpi)
{
    return qRound(dpi / 20.0) + 1;
}

void QtPushButtonColor::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);

    // Every mouse button opens the dialog, not just the left one. The scoped owner
    // deletes the dialog on every way out, a listener's exception included.
    QScopedPointer<QColorDialog> dialog(new QColorDialog(color, this));
    dialog->adjustSize();
    if (dialog->exec()) {
        color = dialog->currentColor();
        emit colorChanged(color);
    }
}

void QtPushButtonColor::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);

    const int h = inset(logicalDpiX());
    const int v = inset(logicalDpiY());
    const QRect face = rect().adjusted(h, v, -h, -v);
    // A button too small for its insets shows no colour rather than a flipped rectangle.
    if (face.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(face, color);
}
