#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief Where this item lies on its backdrop: the rectangle of the backdrop item to sample for
/// a frosted panel, kept current while the item or any ancestor moves, scales or scrolls.
///
/// The backdrop is `backdrop` when set, otherwise the `glassBackdrop` item published by the
/// nearest ancestor that has one (the page background, or the page behind a dialog). The sampled
/// rectangle reaches `margin` beyond the item, within the backdrop's bounds, so a blur near the
/// panel's edges sees what really lies there.
class BackdropRegion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(QQuickItem *effectiveBackdrop READ effectiveBackdrop NOTIFY effectiveBackdropChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
    /// In the backdrop's coordinates.
    Q_PROPERTY(QRectF sourceRect READ sourceRect NOTIFY regionChanged)
    /// This item's bounds inside `sourceRect` (relative to its top left), in backdrop pixels.
    Q_PROPERTY(QRectF innerRect READ innerRect NOTIFY regionChanged)

public:
    explicit BackdropRegion(QQuickItem *parent = nullptr);

    [[nodiscard]] QQuickItem *backdrop() const { return backdrop_; }
    void setBackdrop(QQuickItem *backdrop);
    [[nodiscard]] QQuickItem *effectiveBackdrop() const { return effective_; }
    [[nodiscard]] qreal margin() const { return margin_; }
    void setMargin(qreal margin);
    [[nodiscard]] QRectF sourceRect() const { return sourceRect_; }
    [[nodiscard]] QRectF innerRect() const { return innerRect_; }

    /// The `glassBackdrop` of the nearest ancestor of `item` that publishes one, else null.
    [[nodiscard]] static QQuickItem *findBackdrop(const QQuickItem *item);

Q_SIGNALS:
    void backdropChanged();
    void effectiveBackdropChanged();
    void marginChanged();
    void regionChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void watchWindow(QQuickWindow *window);
    void resolveBackdrop();
    void updateRegion();

    QPointer<QQuickItem> backdrop_;
    QPointer<QQuickItem> effective_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection frameConnection_;
    qreal margin_ = 0.0;
    QRectF sourceRect_;
    QRectF innerRect_;
};

} // namespace quorvel
