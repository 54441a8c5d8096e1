#include "glowfield.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>

namespace quorvel {

namespace {

// The glows change over hundreds of pixels: a picture at a quarter of the window's size, sampled
// smoothly, differs from a full one by a level or two and holds and paints a sixteenth of it
// (about 10 ms less at start-up, and on every frame of a theme change or a resize).
constexpr int pictureDivisor = 4;

} // namespace

GlowField::GlowField(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void GlowField::setColor(const QColor &color)
{
    if (color_ == color)
        return;
    color_ = color;
    dirty_ = true;
    update();
    Q_EMIT colorChanged();
}

void GlowField::setGlows(const QVariantList &glows)
{
    if (glows_ == glows)
        return;
    glows_ = glows;
    dirty_ = true;
    update();
    Q_EMIT glowsChanged();
}

void GlowField::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        dirty_ = true;
        update();
    }
}

QImage GlowField::paint(QSize size, qreal scale) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color_.rgb());
    QPainter painter(&image);
    painter.scale(scale, scale);
    const QRectF area(0, 0, size.width() / scale, size.height() / scale);
    const qreal side = qMin(area.width(), area.height());
    for (const QVariant &entry : glows_) {
        const QVariantMap glow = entry.toMap();
        const QPointF centre((glow.value(QStringLiteral("alignX")).toReal() + 1) / 2 * area.width(),
            (glow.value(QStringLiteral("alignY")).toReal() + 1) / 2 * area.height());
        const qreal radius = glow.value(QStringLiteral("radius")).toReal() * side;
        if (radius <= 0)
            continue;
        QColor inner = glow.value(QStringLiteral("color")).value<QColor>();
        inner.setAlphaF(float(inner.alphaF() * glow.value(QStringLiteral("strength")).toReal()));
        QColor outer = inner;
        outer.setAlpha(0);
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(1, outer);
        // Past its radius a glow adds nothing: paint only the square around its circle.
        painter.fillRect(
            area.intersected(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)),
            gradient);
    }
    return image;
}

QSGNode *GlowField::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    QQuickWindow *shown = window();
    const qreal scale = shown ? shown->effectiveDevicePixelRatio() / pictureDivisor : 1.0;
    const QSize size(qCeil(width() * scale), qCeil(height() * scale));
    if (size.isEmpty() || !shown) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = shown->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        dirty_ = true;
    }
    if (dirty_ || node->texture()->textureSize() != size) {
        // RGB32 has no alpha: the texture is opaque, and so is the node.
        node->setTexture(shown->createTextureFromImage(paint(size, scale)));
        dirty_ = false;
    }
    node->setRect(QRectF(0, 0, width(), height()));
    return node;
}

} // namespace quorvel
