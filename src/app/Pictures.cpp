#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// The palette of all pictures.
const QColor Ink(60, 72, 88);
const QColor Blue(38, 110, 200);
const QColor Green(40, 150, 70);
const QColor Red(205, 55, 50);
const QColor Amber(230, 160, 30);
const QColor Paper(252, 252, 250);
const QColor Shade(210, 220, 232);

// Everything is drawn on a 24 x 24 grid and scaled to the asked size.
using TDraw = std::function<void(QPainter&)>;

QPen Line(const QColor& colour, double width = 1.6) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Sheet(QPainter& p, double x, double y, double w, double h) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 5, y);
    path.lineTo(x + w, y + 5);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(Line(Ink, 1.3));
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - 5, y), QPointF(x + w - 5, y + 5));
    p.drawLine(QPointF(x + w - 5, y + 5), QPointF(x + w, y + 5));
}

void Disk(QPainter& p) {
    p.setPen(Line(Ink, 1.3));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 3.5, 10, 6));
    p.setBrush(Shade);
    p.drawRect(QRectF(6.5, 13, 11, 7.5));
}

void Plug(QPainter& p, double dx, const QColor& colour) {
    p.setPen(Line(Ink, 1.3));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(6 + dx, 8, 7, 8), 1.5, 1.5);
    p.setPen(Line(Ink, 1.6));
    p.drawLine(QPointF(13 + dx, 10), QPointF(16 + dx, 10));
    p.drawLine(QPointF(13 + dx, 14), QPointF(16 + dx, 14));
    p.drawLine(QPointF(6 + dx, 12), QPointF(2, 12));
}

void Socket(QPainter& p, double dx) {
    p.setPen(Line(Ink, 1.3));
    p.setBrush(Shade);
    p.drawRoundedRect(QRectF(15 + dx, 7, 6, 10), 1.5, 1.5);
    p.setPen(Line(Ink, 1.6));
    p.drawLine(QPointF(21 + dx, 12), QPointF(23, 12));
}

void Frame(QPainter& p, const QRectF& r) {
    p.setPen(Line(Ink, 1.3));
    p.setBrush(Paper);
    p.drawRect(r);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width = 2.0) {
    p.setPen(Line(colour, width));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << to + u * 1.5 << to - u * 4 + n * 3.5 << to - u * 4 - n * 3.5;
    p.setPen(Line(colour, 1));
    p.setBrush(colour);
    p.drawPolygon(head);
}

void Cross(QPainter& p, double cx, double cy, double r, const QColor& colour) {
    p.setPen(Line(colour, 2.4));
    p.drawLine(QPointF(cx - r, cy - r), QPointF(cx + r, cy + r));
    p.drawLine(QPointF(cx - r, cy + r), QPointF(cx + r, cy - r));
}

const std::map<QString, TDraw>& Drawings() {
    static const std::map<QString, TDraw> drawings = {
        {"neu",
         [](QPainter& p) {
             Sheet(p, 5, 2.5, 14, 19);
             p.setPen(Line(Amber, 1.8));
             p.drawLine(QPointF(17, 14), QPointF(17, 22));
             p.drawLine(QPointF(13, 18), QPointF(21, 18));
         }},
        {"oeffnen",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(Amber.lighter(130));
             QPolygonF back;
             back << QPointF(2.5, 5) << QPointF(9, 5) << QPointF(11, 7) << QPointF(19, 7)
                  << QPointF(19, 19.5) << QPointF(2.5, 19.5);
             p.drawPolygon(back);
             p.setBrush(Amber);
             QPolygonF front;
             front << QPointF(2.5, 19.5) << QPointF(6, 10.5) << QPointF(22, 10.5)
                   << QPointF(19, 19.5);
             p.drawPolygon(front);
         }},
        {"speichern", [](QPainter& p) { Disk(p); }},
        {"speichernunter",
         [](QPainter& p) {
             Disk(p);
             p.setPen(Line(Ink, 1.2));
             p.setBrush(Amber);
             QPolygonF pen;
             pen << QPointF(13, 22) << QPointF(14, 18) << QPointF(21.5, 10.5) << QPointF(24, 13)
                 << QPointF(16.5, 20.5);
             p.drawPolygon(pen);
         }},
        {"info",
         [](QPainter& p) {
             p.setPen(Line(Blue.darker(130), 1.3));
             p.setBrush(Blue);
             p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
             p.setPen(Line(Paper, 2.6));
             p.drawLine(QPointF(12, 11), QPointF(12, 17.5));
             p.setPen(Qt::NoPen);
             p.setBrush(Paper);
             p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
         }},
        {"verbinden",
         [](QPainter& p) {
             Plug(p, 1.5, Green);
             Socket(p, 0);
         }},
        {"trennen",
         [](QPainter& p) {
             Plug(p, -2, Red);
             Socket(p, 0);
             p.setPen(Line(Red, 1.4));
             p.drawLine(QPointF(14.5, 4), QPointF(12.5, 7));
             p.drawLine(QPointF(14.5, 20), QPointF(12.5, 17));
         }},
        {"werteloeschen",
         [](QPainter& p) {
             Frame(p, QRectF(2.5, 5.5, 15, 11));
             p.setPen(Line(Ink, 1.3));
             p.setFont(QFont(QStringLiteral("DejaVu Sans"), 6, QFont::Bold));
             p.drawText(QRectF(2.5, 5.5, 15, 11), Qt::AlignCenter, QStringLiteral("12"));
             p.setPen(Line(Blue, 1.8));
             p.drawArc(QRectF(11, 11, 10, 10), 30 * 16, 280 * 16);
             Arrow(p, QPointF(20.2, 13.2), QPointF(20.8, 11.4), Blue, 1.4);
         }},
        {"vollfenster",
         [](QPainter& p) {
             Frame(p, QRectF(2.5, 3.5, 19, 17));
             p.setPen(Qt::NoPen);
             p.setBrush(Blue);
             p.drawRect(QRectF(3, 4, 18, 3));
             Arrow(p, QPointF(9, 14), QPointF(5.5, 17.5), Ink, 1.5);
             Arrow(p, QPointF(15, 12), QPointF(18.5, 8.5), Ink, 1.5);
         }},
        {"vollbild",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(Ink);
             p.drawRoundedRect(QRectF(2.5, 4.5, 19, 13), 1, 1);
             p.setBrush(Shade);
             p.drawRect(QRectF(4, 6, 16, 10));
             p.setPen(Line(Ink, 1.6));
             p.drawLine(QPointF(12, 17.5), QPointF(12, 20.5));
             p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
             p.setPen(Line(Blue, 1.6));
             for (const QPointF c : {QPointF(5.5, 7.5), QPointF(18.5, 7.5), QPointF(5.5, 14.5),
                                     QPointF(18.5, 14.5)}) {
                 const double sx = c.x() < 12 ? 1 : -1;
                 const double sy = c.y() < 11 ? 1 : -1;
                 p.drawLine(c, c + QPointF(sx * 3, 0));
                 p.drawLine(c, c + QPointF(0, sy * 2));
             }
         }},
        {"zurueck",
         [](QPainter& p) {
             p.setPen(Line(Blue, 2.2));
             QPainterPath path;
             path.moveTo(19, 19);
             path.lineTo(19, 12);
             path.quadTo(19, 8, 15, 8);
             path.lineTo(8, 8);
             p.setBrush(Qt::NoBrush);
             p.drawPath(path);
             Arrow(p, QPointF(9, 8), QPointF(5, 8), Blue, 2.2);
         }},
        {"beenden",
         [](QPainter& p) {
             p.setPen(Line(Red.darker(120), 1.3));
             p.setBrush(Red);
             p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
             Cross(p, 12, 12, 4.5, Paper);
         }},
        {"entfernen",
         [](QPainter& p) {
             Frame(p, QRectF(3.5, 3.5, 13, 13));
             Cross(p, 16.5, 16.5, 4.2, Red);
         }},
        {"analog",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(Paper);
             p.drawPie(QRectF(2.5, 5, 19, 19), 0, 180 * 16);
             p.setPen(Line(Ink, 1.0));
             for (int i = 0; i <= 4; ++i) {
                 const double a = 3.14159265 * (1 - i / 4.0);
                 const QPointF c(12, 14.5);
                 const QPointF d(std::cos(a), -std::sin(a));
                 p.drawLine(c + d * 7.5, c + d * 9.0);
             }
             p.setPen(Line(Red, 1.6));
             p.drawLine(QPointF(12, 14.5), QPointF(16.5, 8.5));
             p.setPen(Line(Ink, 1.2));
             p.setBrush(Shade);
             p.drawRect(QRectF(7, 17.5, 10, 5));
         }},
        {"diagramme",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.4));
             p.drawLine(QPointF(3, 3), QPointF(3, 21));
             p.drawLine(QPointF(3, 21), QPointF(22, 21));
             p.setPen(Line(Blue, 1.8));
             QPolygonF curve;
             curve << QPointF(4, 16) << QPointF(8, 10) << QPointF(12, 14) << QPointF(16, 6)
                   << QPointF(21, 9);
             p.drawPolyline(curve);
             p.setPen(Line(Green, 1.6));
             QPolygonF second;
             second << QPointF(4, 19) << QPointF(9, 17) << QPointF(14, 18) << QPointF(21, 14);
             p.drawPolyline(second);
         }},
        {"text",
         [](QPainter& p) {
             Frame(p, QRectF(2.5, 4.5, 19, 15));
             p.setPen(Ink);
             QFont font(QStringLiteral("DejaVu Serif"));
             font.setPixelSize(13);
             font.setBold(true);
             p.setFont(font);
             p.drawText(QRectF(2.5, 4.5, 19, 15), Qt::AlignCenter, QStringLiteral("Ab"));
         }},
        {"schalter",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(Green);
             p.drawRoundedRect(QRectF(2.5, 7.5, 19, 10), 5, 5);
             p.setBrush(Paper);
             p.drawEllipse(QRectF(12.5, 8.5, 8, 8));
         }},
        {"optisch",
         [](QPainter& p) {
             QRadialGradient glow(QPointF(10, 9), 9);
             glow.setColorAt(0, QColor(255, 240, 150));
             glow.setColorAt(1, Amber);
             p.setPen(Line(Ink, 1.3));
             p.setBrush(glow);
             p.drawEllipse(QRectF(4.5, 3.5, 15, 15));
             p.setPen(Line(Ink, 1.6));
             p.drawLine(QPointF(9, 18.5), QPointF(9, 22));
             p.drawLine(QPointF(15, 18.5), QPointF(15, 22));
         }},
        {"erweitert",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(Shade);
             QPainterPath gear;
             const QPointF c(12, 12);
             for (int i = 0; i < 16; ++i) {
                 const double a = i * 3.14159265 / 8;
                 const double r = (i % 2 == 0) ? 9.5 : 7.0;
                 const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
                 if (i == 0)
                     gear.moveTo(pt);
                 else
                     gear.lineTo(pt);
             }
             gear.closeSubpath();
             p.drawPath(gear);
             p.setBrush(Paper);
             p.drawEllipse(c, 3, 3);
         }},
        {"kanalliste",
         [](QPainter& p) {
             Frame(p, QRectF(3.5, 2.5, 17, 19));
             p.setPen(Line(Ink, 1.0));
             for (int i = 0; i < 4; ++i) {
                 const double y = 6.5 + i * 4;
                 p.setPen(Line(Blue, 1.6));
                 p.drawLine(QPointF(6, y), QPointF(8, y));
                 p.setPen(Line(Ink, 1.2));
                 p.drawLine(QPointF(10, y), QPointF(18, y));
             }
         }},
        {"hintergrund",
         [](QPainter& p) {
             Frame(p, QRectF(2.5, 3.5, 19, 17));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(170, 210, 240));
             p.drawRect(QRectF(3, 4, 18, 16));
             p.setBrush(Green);
             QPolygonF hills;
             hills << QPointF(3, 20) << QPointF(9, 11) << QPointF(13, 16) << QPointF(16, 13)
                   << QPointF(21, 20);
             p.drawPolygon(hills);
             p.setBrush(Amber);
             p.drawEllipse(QRectF(14, 5.5, 4.5, 4.5));
         }},
        {"anzeigeloeschen",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(QColor(71, 71, 71));
             p.drawRect(QRectF(2.5, 3.5, 17, 14));
             p.setPen(Line(QColor(236, 255, 255), 1.2));
             p.drawLine(QPointF(5, 7), QPointF(13, 7));
             p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
             p.setPen(Line(Ink, 1.2));
             p.setBrush(Amber);
             QPolygonF eraser;
             eraser << QPointF(12, 19) << QPointF(18, 13) << QPointF(22.5, 17.5)
                    << QPointF(18.5, 21.5) << QPointF(14.5, 21.5);
             p.drawPolygon(eraser);
         }},
        {"seriell",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(Shade);
             QPolygonF shell;
             shell << QPointF(2.5, 6.5) << QPointF(21.5, 6.5) << QPointF(19, 16.5)
                   << QPointF(5, 16.5);
             p.drawPolygon(shell);
             p.setPen(Qt::NoPen);
             p.setBrush(Ink);
             for (int i = 0; i < 5; ++i)
                 p.drawEllipse(QPointF(6 + i * 3, 9.5), 0.9, 0.9);
             for (int i = 0; i < 4; ++i)
                 p.drawEllipse(QPointF(7.5 + i * 3, 13.5), 0.9, 0.9);
             p.setPen(Line(Blue, 1.8));
             p.drawLine(QPointF(12, 16.5), QPointF(12, 22));
         }},
        {"udp",
         [](QPainter& p) {
             p.setPen(Line(Ink, 1.3));
             p.setBrush(Shade);
             p.drawRoundedRect(QRectF(3.5, 13.5, 17, 7), 1.5, 1.5);
             p.setPen(Qt::NoPen);
             p.setBrush(Green);
             p.drawEllipse(QPointF(7, 17), 1.2, 1.2);
             p.setBrush(Qt::NoBrush);
             p.setPen(Line(Blue, 1.6));
             for (int i = 0; i < 3; ++i) {
                 const double r = 3 + i * 3;
                 p.drawArc(QRectF(16 - r, 11 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
             }
         }},
        {"verbindungstest",
         [](QPainter& p) {
             Plug(p, 0, Shade);
             Socket(p, 1);
             p.setPen(Line(Green, 2.2));
             p.drawLine(QPointF(6, 20), QPointF(9, 23));
             p.drawLine(QPointF(9, 23), QPointF(15, 17));
         }},
    };
    return drawings;
}

// The simulate pictures: an arrow into or out of a device box on the $DDDDDD ground, which
// the buttons make transparent.
QImage SimulatePicture(bool incoming, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(0xDD, 0xDD, 0xDD));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(Line(Ink, 1.3));
    p.setBrush(Shade);
    p.drawRoundedRect(QRectF(incoming ? 11.5 : 2.5, 4.5, 10, 15), 2, 2);
    if (incoming)
        Arrow(p, QPointF(2, 12), QPointF(15, 12), Green, 2.6);
    else
        Arrow(p, QPointF(9, 12), QPointF(21.5, 12), Blue, 2.6);
    return image;
}

} // namespace

QImage Picture(const QString& name, int size) {
    if (size <= 0)
        return {};
    if (name == QStringLiteral("eingang"))
        return SimulatePicture(true, size);
    if (name == QStringLiteral("ausgang4"))
        return SimulatePicture(false, size);
    const auto found = Drawings().find(name);
    if (found == Drawings().end())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 24.0, size / 24.0);
    found->second(painter);
    return image;
}
