/*
 * Paints the suite's icons with QPainter from point lists on a 16 by 16 grid. drawingOf picks the
 * strokes of a glyph, render paints them on a transparent pixmap, and iconOf joins the two;
 * productPicture hands render its own strokes and a filled background. The points are written for
 * a grid of 16, so changing gridSize alone would not rescale them.
 */
#include "platform/ui/icons.hpp"

#include <QLabel>
#include <QPainter>

namespace nomina {
namespace {

constexpr int gridSize = 16;
// Pixmaps come out 16 * 4 = 64 pixels a side, more than the 36 that productPicture shows.
constexpr int pixelsPerUnit = 4;
constexpr QRgb slate = 0x33475b;
constexpr QRgb green = 0x1e8449;
constexpr QRgb red = 0xc0392b;
constexpr QRgb blue = 0x1f5fa8;

/// Strokes on a square of `gridSize` units.
struct Drawing {
    // Each inner list is one unbroken stroke. A closed shape repeats its first point at the end,
    // since drawPolyline does not close it.
    QList<QList<QPointF>> lines;
    QRectF circle;
    QRgb colour = slate;
};

Drawing drawingOf(Glyph glyph) {
    switch (glyph) {
    case Glyph::first: return {{{{4, 3}, {4, 13}}, {{12, 3}, {7, 8}, {12, 13}}}};
    case Glyph::prior: return {{{{10.5, 3}, {5.5, 8}, {10.5, 13}}}};
    case Glyph::next: return {{{{5.5, 3}, {10.5, 8}, {5.5, 13}}}};
    case Glyph::last: return {{{{12, 3}, {12, 13}}, {{4, 3}, {9, 8}, {4, 13}}}};
    case Glyph::insert: return {{{{8, 3}, {8, 13}}, {{3, 8}, {13, 8}}}};
    case Glyph::remove: return {{{{2, 4}, {14, 4}}, {{6, 2}, {10, 2}}, {{4, 4}, {4.5, 14}, {11.5, 14}, {12, 4}}}};
    case Glyph::edit: return {{{{2, 14}, {3, 10}, {11, 2}, {14, 5}, {6, 13}, {2, 14}}}};
    case Glyph::post: return {{{{2.5, 8.5}, {6, 12}, {13.5, 4}}}, {}, green};
    case Glyph::cancel: return {{{{4, 4}, {12, 12}}, {{12, 4}, {4, 12}}}, {}, red};
    // The circle spans 2 to 11, so its centre is 6.5 and its radius 4.5; its lower right edge lies
    // near 9.7, and the handle starts beside it at 10.
    case Glyph::search: return {{{{10, 10}, {14, 14}}}, {2, 2, 9, 9}};
    case Glyph::clock: return {{{{8, 4.5}, {8, 8}, {10.5, 9.5}}}, {1.5, 1.5, 13, 13}};
    case Glyph::calendar:
        return {
            {{{2, 3}, {14, 3}, {14, 14}, {2, 14}, {2, 3}}, {{2, 7}, {14, 7}}, {{5, 1}, {5, 4}}, {{11, 1}, {11, 4}}}};
    case Glyph::filter: return {{{{2, 3}, {14, 3}, {9.5, 8.5}, {9.5, 14}, {6.5, 12}, {6.5, 8.5}, {2, 3}}}};
    case Glyph::print:
        return {{{{4, 6}, {4, 2}, {12, 2}, {12, 6}},
                 {{4, 12}, {1, 12}, {1, 6}, {15, 6}, {15, 12}, {12, 12}},
                 {{4, 10}, {12, 10}, {12, 15}, {4, 15}, {4, 10}}}};
    case Glyph::notes:
        return {{{{2, 2}, {14, 2}, {14, 10}, {10, 14}, {2, 14}, {2, 2}},
                 {{14, 10}, {10, 10}, {10, 14}},
                 {{5, 5.5}, {11, 5.5}},
                 {{5, 8.5}, {8, 8.5}}}};
    case Glyph::page: break;
    }
    return {{{{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}, {3, 1}}, {{6, 7}, {10, 7}}, {{6, 11}, {10, 11}}}};
}

QPixmap render(const Drawing& drawing, const QBrush& background = Qt::NoBrush) {
    QPixmap pixmap(gridSize * pixelsPerUnit, gridSize * pixelsPerUnit);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates and pen width are in grid units: the pen of 1.6 comes out 6.4
    // pixels thick.
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    // With the default NoBrush this paints nothing and the pixmap stays transparent around the
    // strokes.
    painter.drawRoundedRect(0, 0, gridSize, gridSize, 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(drawing.colour), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& line : drawing.lines)
        painter.drawPolyline(line);
    if (!drawing.circle.isNull())
        painter.drawEllipse(drawing.circle);
    return pixmap;
}

} // namespace

QIcon iconOf(Glyph glyph) {
    return render(drawingOf(glyph));
}

QLabel* productPicture() {
    auto* picture = new QLabel;
    picture->setObjectName("ImgZentav");
    picture->setToolTip("Acerca de ZentaV");
    picture->setPixmap(render({{{{5, 4.5}, {11, 4.5}, {5, 11.5}, {11, 11.5}}}, {}, 0xffffff}, QColor(blue)));
    picture->setScaledContents(true);
    picture->setFixedSize(36, 36);
    return picture;
}

} // namespace nomina
