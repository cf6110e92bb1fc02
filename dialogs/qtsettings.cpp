#include "dialogs/qtsettings.h"
#include "animation/qtorvane.h"
#include "dialogs/grouptitle.h"
#include "dialogs/qtabout.h"
#include "dialogs/qtpushbuttoncolor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedPointer>
#include <QStyle>
#include <QSysInfo>
#include <QThread>

QtSettings::QtSettings(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("Settings"));

    auto *group = new QGroupBox(groupTitle(), this);
    auto *information = new QLabel(informationText(), group);
    preview = new QtOrvane(this);
    auto *colorLabel = new QLabel(QStringLiteral("Color:"), group);
    auto *colorButton = new QtPushButtonColor(preview->color, group);
    // The preview's own timer shows the new colour at its next frame.
    connect(colorButton, &QtPushButtonColor::colorChanged, this,
            [this](const QColor &color) { preview->color = color; });

    auto *inner = new QGridLayout(group);
    inner->addWidget(information, 0, 0, 1, 2);
    inner->addWidget(preview, 1, 0, 1, 2);
    inner->addWidget(colorLabel, 2, 0);
    inner->addWidget(colorButton, 2, 1);

    auto *link = new QLabel(group);
    link->setText(tuneLink());
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(ok, &QAbstractButton::clicked, this, &QWidget::close);

    auto *about = new QPushButton(tr("About..."), buttons);
    about->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(about, &QAbstractButton::clicked, this, [this] {
        QScopedPointer<QtAbout> dialog(new QtAbout(this));
        dialog->exec();
    });
    buttons->addButton(about, QDialogButtonBox::NoRole);

    // Row 1 stays empty; the button box takes the next free cell, row 3.
    auto *outer = new QGridLayout(this);
    outer->addWidget(group);
    outer->addWidget(link, 2, 0, Qt::AlignCenter);
    outer->addWidget(buttons);

    adjustSize();
    setFixedSize(size());
}

QtSettings::~QtSettings()
{
    // Saved however the dialog was closed, while the preview still exists.
    preview->saveColor();
}

QString QtSettings::informationText()
{
    return tr("Running on ") + QSysInfo::prettyProductName()
        + tr(" using %1 threads.").arg(QThread::idealThreadCount());
}

QString QtSettings::tuneLink()
{
    // A public recording of a freely licensed piece. The address must hold no
    // percent sign followed by a digit: the whole text passes through arg().
    return QStringLiteral("<a href=\"https://en.wikipedia.org/wiki/Clair_de_lune_(Debussy)\">"
                          "%1 %2 Recommended tune %3 %4</a>")
        .arg(QChar(0x2669))
        .arg(QChar(0x266A))
        .arg(QChar(0x266B))
        .arg(QChar(0x266C));
}
