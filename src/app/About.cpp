/*
 * Builds the whole about dialog in its constructor: icon, title, version and licence notes stacked
 * in one column, then the licence text, then a row of buttons. Signals do the rest: the checkable
 * button shows and hides the text, the other one closes the dialog. The widgets are children of
 * the dialog and are deleted with it.
 */
#include "About.h"

#include "AppIcon.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Über Quindra"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(64, 64));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("<b>Quindra</b>"), this);
    QFont font = title->font();
    font.setPixelSize(20);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(tr("Version %1").arg(QStringLiteral(QUINDRA_VERSION)), this), 0,
                      Qt::AlignHCenter);
    layout->addWidget(new QLabel(tr("Schalttafeln für Mikrocontroller über serielle "
                                    "Schnittstellen und UDP"),
                                 this),
                      0, Qt::AlignHCenter);
    auto* licence = new QLabel(tr("Freie Software unter der GNU General Public "
                                  "License, Version 3 oder später\n"
                                  "(GPL-3.0-or-later), ohne jede Gewährleistung."),
                               this);
    licence->setAlignment(Qt::AlignHCenter);
    // Object names let other code find these widgets with findChild, as the dialog has no members
    // for them.
    licence->setObjectName(QStringLiteral("licence"));
    layout->addWidget(licence, 0, Qt::AlignHCenter);
    auto* copyright = new QLabel(QStringLiteral("Copyright © 2026 The Quindra developers"), this);
    copyright->setObjectName(QStringLiteral("copyright"));
    layout->addWidget(copyright, 0, Qt::AlignHCenter);

    auto* licenceText = new QPlainTextEdit(this);
    licenceText->setObjectName(QStringLiteral("licenceText"));
    licenceText->setReadOnly(true);
    licenceText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The licence is read from the resources built into the program, so no installed file is
    // needed. If it cannot be opened, the text field just stays empty.
    QFile file(QStringLiteral(":/licence/LICENSE"));
    if (file.open(QIODevice::ReadOnly))
        licenceText->setPlainText(QString::fromUtf8(file.readAll()));
    licenceText->setFixedSize(600, 360);
    // Hidden at first, which matches the unchecked button below; the toggled signal keeps the two
    // in step from then on.
    licenceText->hide();
    layout->addWidget(licenceText);

    // Created without a parent: addLayout below hands it to the column, which then owns it.
    auto* buttons = new QHBoxLayout;
    auto* showLicence = new QPushButton(tr("Lizenz anzeigen"), this);
    showLicence->setObjectName(QStringLiteral("showLicence"));
    showLicence->setCheckable(true);
    connect(showLicence, &QPushButton::toggled, licenceText, &QWidget::setVisible);
    buttons->addWidget(showLicence);
    auto* close = new QPushButton(tr("Schließen"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Makes Enter close the dialog and not unfold the licence.
    close->setDefault(true);
    // The dialog takes the size of what it shows, with and without the licence text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
