/*
 * Renders a named SVG resource into a square image, or gives a null image when name, size or file
 * is unusable.
 */
#include "Pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

QImage Picture(const QString& name, int size) {
    if (size <= 0 || name.isEmpty())
        return {};
    const QString file = QStringLiteral(":/pictures/%1.svg").arg(name);
    if (!QFile::exists(file))
        return {};
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the SVG need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}
