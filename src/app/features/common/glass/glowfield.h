#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace quorvel {

/// @brief A page background: a solid `color` and soft radial glows over it, painted once into an
/// opaque picture at a quarter of the item's resolution and stretched smoothly (painted again only
/// when a colour, a glow or the size changes: every frame of a theme change or a resize).
///
/// Each glow is a map {color, strength, radius, alignX, alignY}: `color` at `strength` in the
/// centre, fading to transparent at `radius` x the shorter side; the centre in alignment
/// coordinates (-1,-1 top left ... 1,1 bottom right). An opaque picture is drawn without blending
/// and hides what lies under it from the renderer, which a layer of gradients cannot: on a software
/// rasteriser that is a third of each frame.
class GlowField : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QVariantList glows READ glows WRITE setGlows NOTIFY glowsChanged)

public:
    explicit GlowField(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return color_; }
    void setColor(const QColor &color);
    [[nodiscard]] QVariantList glows() const { return glows_; }
    void setGlows(const QVariantList &glows);

    /// The picture at `size` device pixels, `scale` device pixels per logical one.
    [[nodiscard]] QImage paint(QSize size, qreal scale) const;

Q_SIGNALS:
    void colorChanged();
    void glowsChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor color_;
    QVariantList glows_;
    bool dirty_ = true;
};

} // namespace quorvel
