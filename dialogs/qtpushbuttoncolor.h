#ifndef QTPUSHBUTTONCOLOR_H
#define QTPUSHBUTTONCOLOR_H

#include <QColor>
#include <QPushButton>

// A text-less push button showing one colour on its face; any mouse press on it
// lets the user pick another in a colour dialog.
class QtPushButtonColor : public QPushButton
{
    Q_OBJECT

public:
    QtPushButtonColor(const QColor &color, QWidget *parent = nullptr);
    ~QtPushButtonColor() override;

    // The margin in pixels between the button's edge and its colour, at dpi dots per inch.
    static int inset(int dpi);

signals:
    void colorChanged(const QColor &_cPushButton);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor color;
};

#endif // QTPUSHBUTTONCOLOR_H
