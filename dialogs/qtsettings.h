#ifndef QTSETTINGS_H
#define QTSETTINGS_H

#include <QDialog>

class QtOrvane;

// The settings dialog: system information, a live preview, the dot colour, a link
// to a recommended tune and the About dialog. Destroying it saves the colour.
class QtSettings : public QDialog
{
    Q_OBJECT

public:
    explicit QtSettings(QWidget *parent = nullptr);
    ~QtSettings() override;

    QtOrvane *livePreview() const { return preview; }

    static QString informationText();
    static QString tuneLink();

private:
    QtOrvane *preview = nullptr;
};

#endif // QTSETTINGS_H
