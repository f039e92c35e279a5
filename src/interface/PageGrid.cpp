/*
 * Builds the plain widgets a settings page is made of; each one is created as a child of the given
 * parent, which owns and deletes it.
 */
#include "interface/PageGrid.h"

#include "interface/PortBox.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

QLabel* PageCaption(QWidget* parent, const QString& text, int y, bool bold, int x) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    // The extra 4 pixels bring the text level with a field given the same `y`: the caption of row
    // 40 sits at 44.
    label->move(x, y + 4);
    label->adjustSize();
    return label;
}

QWidget* PagePanel(QWidget* parent, const QString& title, int x, int width, int height) {
    auto* panel = new QWidget(parent);
    panel->setGeometry(x, 0, width, height);
    SetBackground(panel, QColor(0xF7, 0xF7, 0xF7));
    PageCaption(panel, title, 6, true);
    return panel;
}

QLineEdit* PageField(QWidget* parent, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(PageFieldLeft, y, PageFieldWidth, PageFieldHeight);
    return edit;
}
