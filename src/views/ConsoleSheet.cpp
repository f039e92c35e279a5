/*
 * Lays out a read-only text widget inside a grey frame on a coloured ground and ties a TCons to
 * it, which fills it with text. The positions are set by hand in resizeEvent.
 */
#include "views/ConsoleSheet.h"

#include "views/Cons.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

void Fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TConsoleSheet::TConsoleSheet(QWidget* parent) : QWidget(parent) {
    Fill(this, QColor(209, 220, 233));
    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    auto* ground = new QWidget;
    Fill(ground, QColor(209, 220, 233));
    ScrollBox->setWidget(ground);
    FrameShape = new QWidget(ground);
    Fill(FrameShape, QColor(0x6C, 0x6C, 0x6C));
    Memo1 = new QPlainTextEdit(ground);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, QColor(0x47, 0x47, 0x47));
    palette.setColor(QPalette::Text, QColor(255, 255, 236));
    Memo1->setPalette(palette);
    QFont font(QStringLiteral("Lucida Console"));
    font.setPixelSize(17);
    Memo1->setFont(font);
    // TCons keeps a reference to the memo. As a member it is destroyed before the QWidget base
    // deletes the child widgets, so the reference outlasts its use.
    TheCons = std::make_unique<TCons>(*Memo1);
}

// Defined here because the unique_ptr needs the complete TCons, which the header only declares.
TConsoleSheet::~TConsoleSheet() = default;

void TConsoleSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ScrollBox->setGeometry(rect());
    // The memo lies 8 pixels inside the frame: at a width of 600 they are 552 and 568 wide.
    FrameShape->setGeometry(16, 16, std::max(width() - 32, 1), std::max(height() - 32, 1));
    Memo1->setGeometry(24, 24, std::max(width() - 48, 1), std::max(height() - 48, 1));
}

void TConsoleSheet::ScrollToEnd() {
    QScrollBar* bar = Memo1->verticalScrollBar();
    bar->setValue(bar->maximum());
}
