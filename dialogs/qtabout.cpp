/*
 * Builds the fixed-size About dialog. A titled group box stacks a bold credit, a rich-text link
 * that opens in the system browser, a sunken rule, an italic quotation and its attribution. A
 * button box below holds a single OK button wired to close.
 */
#include "dialogs/qtabout.h"
#include "dialogs/grouptitle.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// Every label in the group is centred through this helper, and its parent, the group box, owns it.
QLabel *centredLabel(const QString &text, QWidget *parent)
{
    auto label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Title and system menu only: no context help, and no close button hint, so OK,
// Escape and Enter are the ways out.
QtAbout::QtAbout(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("About"));

    auto group = new QGroupBox(groupTitle(), this);

    auto credit = centredLabel(QStringLiteral("The Orvane authors"), group);
    // The weight is set on a copy of the label's inherited font, so its family and size stay the
    // dialog's own.
    QFont bold = credit->font();
    bold.setWeight(QFont::Bold);
    credit->setFont(bold);

    auto link = centredLabel(QString(), group);
    link->setText(QStringLiteral(
        "<a href=\"https://en.wikipedia.org/wiki/Throbber\">Throbber</a>"));
    // With rich text, browser-style interaction and external links on, a click opens the address
    // itself instead of only emitting a signal.
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);

    auto separator = new QFrame(group);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto quotation = centredLabel(tr("\"Adopt the pace of nature:\nher secret is patience.\""), group);
    QFont italic = quotation->font();
    italic.setStyle(QFont::StyleItalic);
    quotation->setFont(italic);

    auto attribution = centredLabel(QStringLiteral("(Ralph Waldo Emerson)"), group);

    // Single-argument addWidget puts each widget in the next free row, so the call order is the
    // top-to-bottom order.
    auto inner = new QGridLayout(group);
    inner->addWidget(credit);
    inner->addWidget(link);
    inner->addWidget(separator);
    inner->addWidget(quotation);
    inner->addWidget(attribution);

    auto buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    // close() rejects a dialog, so exec() reports Rejected however it ends.
    connect(ok, &QAbstractButton::clicked, this, &QWidget::close);

    auto outer = new QGridLayout(this);
    outer->addWidget(group);
    outer->addWidget(buttons);

    // The size is fixed only after adjustSize has laid out every child, so the dialog cannot be
    // resized.
    adjustSize();
    setFixedSize(size());
}

QtAbout::~QtAbout() = default;
