/*
 * Builds the terminal page by hand, without a Qt layout: the character display on the left, and a
 * command table under a header strip of its own on the right. The TTerm is created last because it
 * takes references to both widgets. As a member it is destroyed before the QWidget base deletes
 * its children, so those references hold for its whole life.
 */
#include "views/TerminalSheet.h"

#include "views/Term.h"
#include "views/TermBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

namespace {

QLabel* HeaderLabel(QWidget* header, const QString& text, int x) {
    auto* label = new QLabel(text, header);
    // Keeps a translated text from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->move(x, 3);
    label->adjustSize();
    return label;
}

} // namespace

TTerminalSheet::TTerminalSheet(TPortList& ports, QWidget* parent) : QWidget(parent) {
    TermBox = new TTermBox(this);
    TermBox->setGeometry(16, 16, 265, 278);

    const int gridWidth = TextColumnWidth + MarkColumnWidth + 2;
    Header = new QWidget(this);
    QPalette palette = Header->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    Header->setPalette(palette);
    Header->setAutoFillBackground(true);
    Header->resize(gridWidth, HeaderHeight);
    HeaderLabel(Header, tr("Gefilterte Befehle"), 4);
    HeaderLabel(Header, tr("verarbeitet"), TextColumnWidth - 40);

    CommandList = new QTableWidget(1, 2, this);
    CommandList->horizontalHeader()->hide();
    CommandList->verticalHeader()->hide();
    CommandList->setColumnWidth(0, TextColumnWidth);
    CommandList->setColumnWidth(1, MarkColumnWidth);
    CommandList->verticalHeader()->setDefaultSectionSize(20);
    CommandList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommandList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CommandList->setSelectionMode(QAbstractItemView::NoSelection);
    CommandList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CommandList->setFocusPolicy(Qt::NoFocus);
    // The vertical bar is always shown, so its width is added for good and the columns keep their
    // room. The header is then widened to match.
    CommandList->resize(gridWidth + CommandList->verticalScrollBar()->sizeHint().width(), 278);
    Header->resize(CommandList->width(), HeaderHeight);

    TheTerm = std::make_unique<TTerm>(*TermBox, *CommandList, ports);
}

// Defined here, where TTerm is a complete type; the header only declares it, and unique_ptr could
// not delete it there.
TTerminalSheet::~TTerminalSheet() = default;

void TTerminalSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int gridWidth = CommandList->width();
    // The table keeps its width and the display takes the rest, less three gaps of 16. With a
    // table of 343 in a sheet of 800 the display gets 409, the table starts at 441 and ends at
    // 784. The lower bounds keep the sizes positive in a small window.
    TermBox->setGeometry(16, 16, std::max(width() - gridWidth - 48, 14),
                         std::max(height() - 32, 30));
    const int left = TermBox->x() + TermBox->width() + 16;
    Header->move(left, 16);
    CommandList->setGeometry(left, 16 + HeaderHeight, gridWidth,
                             std::max(height() - 32 - HeaderHeight, 20));
}
