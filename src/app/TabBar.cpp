/*
 * Paints a row of page tabs from pictures rendered in advance and moves the active state from tab
 * to tab. Build turns the stored captions and widths into positions, bounds and two images per
 * tab, so painting a tab only copies an image. A left click reaches SelectPage, which shrinks the
 * old tab, enlarges the new one and then emits PageChanged. SetCaption and SetTabWidth only store
 * their values, which is why they have to come before Build.
 */
#include "TabBar.h"

#include "instruments/base/GuiColor.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor Gray(int level) {
    return QColor(level, level, level);
}

void DrawCentredCaption(QPainter& painter, const QFont& font, const QString& caption, int w,
                        int h) {
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int x = (w - metrics.horizontalAdvance(caption)) / 2;
    const int y = (h - metrics.height()) / 2;
    // drawText expects the baseline, so the ascent is added to the top edge of the centred text.
    painter.drawText(x, y + metrics.ascent(), caption);
}

} // namespace

TTabElement::TTabElement(TTabBar* bar, int index) : QWidget(bar), Bar(bar), TabIndex(index) {
    // Qt does not clear the area before painting, so the picture has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTabElement::PrepareBitmaps(const QString& caption, QSize normalSize) {
    const int w = normalSize.width();
    const int h = normalSize.height();
    const QColor line = ToQColor(TTabBar::LineColor);

    Normal = QImage(w, h, QImage::Format_RGB32);
    Normal.fill(Qt::white);
    {
        QPainter painter(&Normal);
        painter.setPen(line);
        painter.drawRect(0, 0, w - 1, h - 1);
        // The grey falls from 245 at row 2 to 221 at row 10, then from 220 at row 11 to 205 at row
        // h - 2. At h = 13 row 11 is still drawn and h - 13 is 0, hence the lower bound of 1 on
        // the divisor.
        for (int row = 2; row <= h - 2; ++row) {
            const int level =
                row <= 10 ? 245 - 3 * (row - 2) : 220 + (-15 * (row - 11)) / std::max(h - 13, 1);
            painter.setPen(Gray(level));
            painter.drawLine(1, row, w - 2, row);
        }
        DrawCentredCaption(painter, font(), caption, w, h);
    }

    // The same 4 pixels that ActiveBounds adds to InactiveBounds; the picture is drawn unscaled,
    // so both must change together.
    const int aw = w + 4;
    const int ah = h + 4;
    ActiveImage = QImage(aw, ah, QImage::Format_RGB32);
    ActiveImage.fill(Qt::white);
    {
        QPainter painter(&ActiveImage);
        painter.setPen(line);
        // No line at the bottom: the tab opens into the page below.
        painter.drawLine(0, ah - 1, 0, 0);
        painter.drawLine(0, 0, aw - 1, 0);
        painter.drawLine(aw - 1, 0, aw - 1, ah - 1);
        DrawCentredCaption(painter, font(), caption, aw, ah);
    }
}

void TTabElement::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, IsActive ? ActiveImage : Normal);
}

void TTabElement::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !IsActive &&
        rect().contains(event->position().toPoint()))
        Bar->SelectPage(TabIndex);
}

TTabBar::TTabBar(QWidget* parent, int count)
    : QWidget(parent), Widths(static_cast<std::size_t>(count), 100),
      Captions(static_cast<std::size_t>(count)), Positions(static_cast<std::size_t>(count), 0) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int i = 0; i < count; ++i) {
        // The bar is the Qt parent and deletes the tabs; Elements only refers to them.
        auto* element = new TTabElement(this, i);
        element->show();
        Elements.push_back(element);
    }
    RedrawBackground();
}

void TTabBar::SetCaption(int index, const QString& caption) {
    if (index >= 0 && index < Count())
        Captions[static_cast<std::size_t>(index)] = caption;
}

void TTabBar::SetTabWidth(int index, int width) {
    if (index >= 0 && index < Count())
        Widths[static_cast<std::size_t>(index)] = width;
}

void TTabBar::SetColor(TColor colour) {
    Colour = colour;
    RedrawBackground();
    update();
}

QRect TTabBar::InactiveBounds(int index) const {
    const auto i = static_cast<std::size_t>(index);
    return {Positions[i], 4, Widths[i], height() - 4};
}

QRect TTabBar::ActiveBounds(int index) const {
    const auto i = static_cast<std::size_t>(index);
    // With position 103, width 100 and bar height 30 the tab grows from (103, 4, 100, 26) to (101,
    // 0, 104, 30).
    return {Positions[i] - 2, 0, Widths[i] + 4, height()};
}

void TTabBar::Build() {
    // The active tab starts 2 pixels further left, so the first one still begins at 0. Widths of
    // 100 give positions 2, 103 and 204.
    int position = 2;
    for (int i = 0; i < Count(); ++i) {
        Positions[static_cast<std::size_t>(i)] = position;
        position += Widths[static_cast<std::size_t>(i)] + 1;
    }
    for (int i = 0; i < Count(); ++i) {
        TTabElement* element = Element(i);
        element->SetActive(false);
        element->setGeometry(InactiveBounds(i));
        element->PrepareBitmaps(Captions[static_cast<std::size_t>(i)], InactiveBounds(i).size());
    }
    if (Active >= 0 && Active < Count()) {
        Element(Active)->SetActive(true);
        Element(Active)->setGeometry(ActiveBounds(Active));
    }
}

void TTabBar::Deactivate(int index) {
    TTabElement* element = Element(index);
    // Hidden while it moves, so no half-moved tab is ever shown.
    element->hide();
    element->SetActive(false);
    element->setGeometry(InactiveBounds(index));
    element->show();
}

void TTabBar::ActivateTab(int index) {
    TTabElement* element = Element(index);
    element->hide();
    element->SetActive(true);
    element->setGeometry(ActiveBounds(index));
    element->show();
}

void TTabBar::SelectPage(int index) {
    if (index == Active || index >= Count() || index < 0)
        return;
    if (Active >= 0 && Active < Count())
        Deactivate(Active);
    ActivateTab(index);
    // Stored before the signal, so a slot that asks ActiveIndex already gets the new page.
    Active = index;
    emit PageChanged(index);
}

void TTabBar::RedrawBackground() {
    // A bar without area has no image to paint on; paintEvent skips the null image.
    if (width() <= 0 || height() <= 0) {
        Background = QImage();
        return;
    }
    Background = QImage(size(), QImage::Format_RGB32);
    Background.fill(ToQColor(Colour));
    QPainter painter(&Background);
    painter.setPen(ToQColor(LineColor));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!Background.isNull())
        painter.drawImage(0, 0, Background);
}

void TTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RedrawBackground();
}
