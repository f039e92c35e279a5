#include "MainForm.h"

#include "instruments/GuiColor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quindra"));
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    StatusLabel = new QLabel(central);
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setFixedSize(120, 24);
    StatusLabel->setAutoFillBackground(true);
    Alive = new QLabel(central);
    Alive->setFixedSize(12, 12);
    Alive->setAutoFillBackground(true);
    Alive->hide();
    layout->addWidget(StatusLabel);
    layout->addWidget(Alive);
    layout->addStretch();
    layout->setAlignment(Qt::AlignTop);
    setCentralWidget(central);

    RefreshTimer.setInterval(TTerminal::RefreshIntervalMs);
    PollTimer.setInterval(TTerminal::PollIntervalMs);
    connect(&RefreshTimer, &QTimer::timeout, this, [this] { TheTerminal.RefreshTick(); });
    connect(&PollTimer, &QTimer::timeout, this, [this] { TheTerminal.PollConnection(); });

    TheTerminal.SetPorts(&ThePorts);
    TheTerminal.SetView(this);
    ShowConnectState("Getrennt", clSilver);
}

TMainForm::~TMainForm() {
    TheTerminal.Disconnect();
    TheTerminal.SetView(nullptr);
}

void TMainForm::ShowConnectState(const std::string& caption, TColor colour) {
    StatusLabel->setText(QString::fromStdString(caption));
    QPalette palette = StatusLabel->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    palette.setColor(QPalette::WindowText, Qt::black);
    StatusLabel->setPalette(palette);
}

void TMainForm::SetAliveVisible(bool visible) {
    Alive->setVisible(visible);
}

void TMainForm::SetAliveColor(TColor colour) {
    QPalette palette = Alive->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    Alive->setPalette(palette);
}

void TMainForm::SetConnectedTimers(bool enabled) {
    if (enabled) {
        RefreshTimer.start();
        PollTimer.start();
    } else {
        RefreshTimer.stop();
        PollTimer.stop();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    TheTerminal.Disconnect();
    event->accept();
}
