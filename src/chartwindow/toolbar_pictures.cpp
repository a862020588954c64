/*
 * Draws the toolbar's button faces and keeps each one once drawn. A face is a pixmap of the
 * toolbar button size: a pale bordered background, a small line symbol in a 32 by 32 box at the
 * top middle, and the caption in a band below. A key that IsOffKey reports as off gets a grey
 * background and a red slash across the symbol. Faces::face caches the result under its key, so
 * later requests for that key reuse the pixmap rather than painting again.
 */
#include "chartwindow/toolbar_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace ToolbarPictures {

namespace {

// Paints one symbol centred in `r` with a dark-blue 2-pixel pen and no fill. A symbol name it does
// not know, "frame" among them, falls through to a rounded rectangle.
void drawSymbol(QPainter& p, const QString& symbol, const QRectF& r)
{
    const QPointF c = r.center();
    // Half the shorter side, so every shape scales from the centre. For the 32 by 32 box that
    // Picture passes, s is 16 and the shapes span at most plus or minus 16 pixels.
    const double s = std::min(r.width(), r.height()) / 2.0;
    p.setPen(QPen(QColor(20, 40, 110), 2));
    p.setBrush(Qt::NoBrush);
    if (symbol == QLatin1String("streams")) {
        // Three arrows pointing right, spaced s/2 apart: at 8-pixel steps for s = 16.
        for (int i = -1; i <= 1; ++i) {
            const double y = c.y() + i * s * 0.5;
            p.drawLine(QPointF(c.x() - s, y), QPointF(c.x() + s, y));
            p.drawLine(QPointF(c.x() + s, y), QPointF(c.x() + s * 0.6, y - s * 0.25));
            p.drawLine(QPointF(c.x() + s, y), QPointF(c.x() + s * 0.6, y + s * 0.25));
        }
    } else if (symbol == QLatin1String("ports")) {
        p.drawEllipse(QPointF(c.x(), c.y() - s * 0.6), s * 0.25, s * 0.25);
        p.drawLine(QPointF(c.x(), c.y() - s * 0.35), QPointF(c.x(), c.y() + s));
        // Qt measures arcs in sixteenths of a degree. It starts at 180 degrees, the left side, and
        // sweeps 180 more, which draws the lower half of the 1.4s by 1.2s box.
        p.drawArc(QRectF(c.x() - s * 0.7, c.y() - s * 0.2, s * 1.4, s * 1.2), 180 * 16, 180 * 16);
    } else if (symbol == QLatin1String("waypoints")) {
        QPainterPath t;
        t.moveTo(c.x(), c.y() - s);
        t.lineTo(c.x() + s * 0.9, c.y() + s * 0.7);
        t.lineTo(c.x() - s * 0.9, c.y() + s * 0.7);
        t.closeSubpath();
        p.drawPath(t);
    } else if (symbol == QLatin1String("wind")) {
        p.drawLine(QPointF(c.x() - s, c.y() + s * 0.5), QPointF(c.x() + s, c.y() - s * 0.5));
        p.drawLine(QPointF(c.x() + s, c.y() - s * 0.5), QPointF(c.x() + s * 0.7, c.y() - s));
        p.drawLine(QPointF(c.x() + s * 0.6, c.y() - s * 0.3), QPointF(c.x() + s * 0.3, c.y() - s * 0.8));
    } else if (symbol == QLatin1String("dividers")) {
        p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x() - s * 0.7, c.y() + s));
        p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x() + s * 0.7, c.y() + s));
    } else if (symbol == QLatin1String("wreck")) {
        QPainterPath hull;
        hull.moveTo(c.x() - s, c.y());
        hull.lineTo(c.x() + s, c.y() - s * 0.4);
        hull.lineTo(c.x() + s * 0.6, c.y() + s * 0.5);
        hull.lineTo(c.x() - s * 0.7, c.y() + s * 0.6);
        hull.closeSubpath();
        p.drawPath(hull);
    } else if (symbol.startsWith(QLatin1String("magnifier"))) {
        p.drawEllipse(QPointF(c.x() - s * 0.2, c.y() - s * 0.2), s * 0.6, s * 0.6);
        p.drawLine(QPointF(c.x() + s * 0.25, c.y() + s * 0.25), QPointF(c.x() + s, c.y() + s));
        p.drawLine(QPointF(c.x() - s * 0.5, c.y() - s * 0.2), QPointF(c.x() + s * 0.1, c.y() - s * 0.2));
        // Only a name ending in '+' gets the vertical stroke that turns the bar into a plus.
        // "magnifier-" keeps the single bar.
        if (symbol.endsWith(QLatin1Char('+')))
            p.drawLine(QPointF(c.x() - s * 0.2, c.y() - s * 0.5), QPointF(c.x() - s * 0.2, c.y() + s * 0.1));
    } else if (symbol == QLatin1String("clock")) {
        p.drawEllipse(c, s * 0.9, s * 0.9);
        p.drawLine(c, QPointF(c.x(), c.y() - s * 0.7));
        p.drawLine(c, QPointF(c.x() + s * 0.5, c.y()));
    } else if (symbol == QLatin1String("route")) {
        p.drawLine(QPointF(c.x() - s, c.y() + s * 0.6), QPointF(c.x(), c.y() - s * 0.6));
        p.drawLine(QPointF(c.x(), c.y() - s * 0.6), QPointF(c.x() + s, c.y() + s * 0.3));
        p.setBrush(QColor(20, 40, 110));
        // The three dots are filled, because the brush was set just above. They sit on the two
        // segments' end and corner points.
        for (const QPointF& q : {QPointF(c.x() - s, c.y() + s * 0.6), QPointF(c.x(), c.y() - s * 0.6),
                                 QPointF(c.x() + s, c.y() + s * 0.3)})
            p.drawEllipse(q, 2.5, 2.5);
    } else {
        p.drawRoundedRect(QRectF(c.x() - s * 0.8, c.y() - s * 0.6, s * 1.6, s * 1.2), 3, 3);
    }
}

}  // namespace

// Tells whether a key is an "off" face. That holds for a name ending in "hidden" or "off"
// ("portshidden", "windoff") or for one of the listed names. "dividerson" and "ptsnapon" end in
// neither, so they count as on faces.
bool IsOffKey(const QString& key)
{
    static const QSet<QString> offKeys = {
        QStringLiteral("dividers"),         QStringLiteral("ptsnap"),         QStringLiteral("ptdrag"),
        QStringLiteral("configinputtouch"), QStringLiteral("configengps"),    QStringLiteral("configenais"),
        QStringLiteral("configenaisgps"),
    };
    return key.endsWith(QLatin1String("hidden")) || key.endsWith(QLatin1String("off")) || offKeys.contains(key);
}

QPixmap Picture(const QString& key, const QString& caption, const QString& symbol)
{
    QPixmap pm(kWidth, kHeight);
    const bool off = IsOffKey(key);
    // The off/on choice sets the background: grey for off, light blue for on.
    pm.fill(off ? QColor(214, 214, 214) : QColor(232, 240, 255));
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
        drawSymbol(p, symbol, QRectF(24, 4, 32, 32));
        if (off) {
            p.setPen(QPen(QColor(200, 0, 0), 2.5));
            // The slash runs from the symbol box's lower-left corner (24, 36) to its upper-right
            // (56, 4).
            p.drawLine(QPointF(24, 36), QPointF(56, 4));
        }
        QFont f = p.font();
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(Qt::black);
        // The caption band starts at y 38, just below the symbol box. An empty caption, as on the
        // Zoom group's two magnifier buttons, leaves the face with the symbol alone.
        p.drawText(QRectF(1, 38, kWidth - 2, 20), Qt::AlignCenter, caption);
    }
    return pm;
}

// The cache is keyed by `key` alone. `caption` and `symbol` are used only the first time a key is
// asked for; later calls return that first pixmap whatever they pass.
QPixmap Faces::face(const QString& key, const QString& caption, const QString& symbol)
{
    auto it = kept_.constFind(key);
    if (it != kept_.constEnd())
        return *it;
    return *kept_.insert(key, Picture(key, caption, symbol));
}

}  // namespace ToolbarPictures
