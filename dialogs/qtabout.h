#ifndef QTABOUT_H
#define QTABOUT_H

#include <QDialog>

// The About dialog: credits, a link and a quotation, closed with OK, Escape or Enter.
class QtAbout : public QDialog
{
    Q_OBJECT

public:
    explicit QtAbout(QWidget *parent = nullptr);
    ~QtAbout() override;
};

#endif // QTABOUT_H
