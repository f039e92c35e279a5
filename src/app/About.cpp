#include "About.h"

#include "AppIcon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Über Quindra"));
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
    layout->addWidget(
        new QLabel(QStringLiteral("Version %1").arg(QStringLiteral(QUINDRA_VERSION)), this), 0,
        Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Schalttafeln für Mikrocontroller über serielle "
                                                "Schnittstellen und UDP"),
                                 this),
                      0, Qt::AlignHCenter);
    auto* licence = new QLabel(QStringLiteral("Freie Software unter der GNU General Public "
                                              "License, Version 3 oder später\n"
                                              "(GPL-3.0-or-later), ohne jede Gewährleistung."),
                               this);
    licence->setAlignment(Qt::AlignHCenter);
    licence->setObjectName(QStringLiteral("licence"));
    layout->addWidget(licence, 0, Qt::AlignHCenter);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint());
}
