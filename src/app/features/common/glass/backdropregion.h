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
    /// The ancestor that published the backdrop (null for a `backdrop` set by hand): it may offer
    /// a ready-blurred copy of it (`blurredBackdrop(sigma)`).
    Q_PROPERTY(QQuickItem *backdropOwner READ backdropOwner NOTIFY effectiveBackdropChanged)
    /// The owner says its backdrop has nothing a blur would change (`glassBackdropSmooth`).
    Q_PROPERTY(bool backdropSmooth READ backdropSmooth NOTIFY effectiveBackdropChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
    /// In the backdrop's coordinates.
    Q_PROPERTY(QRectF sourceRect READ sourceRect NOTIFY regionChanged)
    /// This item's bounds inside `sourceRect` (relative to its top left), in backdrop pixels.
    Q_PROPERTY(QRectF innerRect READ innerRect NOTIFY regionChanged)
    /// This item's bounds in the backdrop's coordinates.
    Q_PROPERTY(QRectF itemRect READ itemRect NOTIFY regionChanged)
    /// Whether any of it is inside the window: a panel scrolled out of sight needs no blur.
    Q_PROPERTY(bool inWindow READ inWindow NOTIFY regionChanged)

public:
    explicit BackdropRegion(QQuickItem *parent = nullptr);

    [[nodiscard]] QQuickItem *backdrop() const { return backdrop_; }
    void setBackdrop(QQuickItem *backdrop);
    [[nodiscard]] QQuickItem *effectiveBackdrop() const { return effective_; }
    [[nodiscard]] QQuickItem *backdropOwner() const { return owner_; }
    [[nodiscard]] bool backdropSmooth() const
    {
        return owner_ && owner_->property("glassBackdropSmooth").toBool();
    }
    [[nodiscard]] qreal margin() const { return margin_; }
    void setMargin(qreal margin);
    [[nodiscard]] QRectF sourceRect() const { return sourceRect_; }
    [[nodiscard]] QRectF innerRect() const { return innerRect_; }
    [[nodiscard]] QRectF itemRect() const { return itemRect_; }
    [[nodiscard]] bool inWindow() const { return inWindow_; }

    /// The nearest ancestor of `item` that publishes a `glassBackdrop`, else null.
    [[nodiscard]] static QQuickItem *findBackdropOwner(const QQuickItem *item);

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
    QPointer<QQuickItem> owner_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection frameConnection_;
    qreal margin_ = 0.0;
    QRectF sourceRect_;
    QRectF innerRect_;
    QRectF itemRect_;
    bool inWindow_ = false;
};

} // namespace quorvel
