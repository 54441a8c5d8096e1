/*
 * Computes where this item lies on a backdrop item so a frosted panel can sample it. The backdrop
 * is the explicitly set one, or the item published by the nearest ancestor. resolveBackdrop()
 * picks it after property, parent or window changes, and updateRegion() maps this item's bounds
 * into backdrop coordinates after geometry changes and on every animation tick of the window.
 * regionChanged fires only when a computed rectangle or the in-window flag really changed, so
 * per-frame calls stay cheap for bindings.
 */
#include "backdropregion.h"

#include <QQuickWindow>

namespace quorvel {

BackdropRegion::BackdropRegion(QQuickItem *parent)
    : QQuickItem(parent)
{ }

void BackdropRegion::setBackdrop(QQuickItem *backdrop)
{
    if (backdrop_ == backdrop)
        return;
    backdrop_ = backdrop;
    Q_EMIT backdropChanged();
    // An explicit backdrop overrides any ancestor's, so the choice is made again.
    resolveBackdrop();
}

void BackdropRegion::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin_, margin))
        return;
    margin_ = margin;
    Q_EMIT marginChanged();
    updateRegion();
}

QQuickItem *BackdropRegion::findBackdropOwner(const QQuickItem *item)
{
    for (QQuickItem *ancestor = item ? item->parentItem() : nullptr; ancestor;
         ancestor = ancestor->parentItem()) {
        const QVariant published = ancestor->property("glassBackdrop");
        // An ancestor with no such property gives an invalid variant; one that publishes null is
        // passed over too.
        if (published.isValid() && published.value<QQuickItem *>())
            return ancestor;
    }
    return nullptr;
}

void BackdropRegion::componentComplete()
{
    QQuickItem::componentComplete();
    // Before completion updateRegion() leaves the rectangles empty; now they can be computed.
    watchWindow(window());
    resolveBackdrop();
}

void BackdropRegion::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // The new window is null when the item leaves its scene, which drops the frame hook.
    if (change == ItemSceneChange)
        watchWindow(value.window);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        resolveBackdrop();
}

void BackdropRegion::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    updateRegion();
}

void BackdropRegion::watchWindow(QQuickWindow *window)
{
    if (window == window_)
        return;
    // Frames of the previous window must stop driving this item.
    disconnect(frameConnection_);
    window_ = window;
    if (!window)
        return;
    // Every frame, after animations advanced and before the scene is synchronised: ancestors may
    // have moved, scrolled or been transformed without telling this item.
    frameConnection_ = connect(window, &QQuickWindow::afterAnimating, this, [this] {
        // While nothing is found, the ancestors are searched again every frame, since one may
        // publish its backdrop later.
        if (!effective_ && !backdrop_)
            resolveBackdrop();
        else
            updateRegion();
    });
}

void BackdropRegion::resolveBackdrop()
{
    // A hand-set backdrop has no owner, so no ready-blurred copy is offered.
    QQuickItem *owner = backdrop_ ? nullptr : findBackdropOwner(this);
    QQuickItem *next = backdrop_ ? backdrop_.data()
                                 : (owner ? owner->property("glassBackdrop").value<QQuickItem *>() : nullptr);
    // One signal covers both the backdrop and the owner, and backdropSmooth reads from the owner
    // too.
    if (next != effective_ || owner != owner_) {
        effective_ = next;
        owner_ = owner;
        Q_EMIT effectiveBackdropChanged();
    }
    updateRegion();
}

void BackdropRegion::updateRegion()
{
    QRectF source;
    QRectF inner;
    QRectF mine;
    if (effective_ && isComponentComplete()) {
        const QRectF bounds(0, 0, effective_->width(), effective_->height());
        mine = mapRectToItem(effective_, QRectF(0, 0, width(), height()));
        // Example: item at (10, 10), size 100×50, on a 200×200 backdrop with margin 20. This gives
        // mine (10, 10, 100, 50), widened to (−10, −10, 140, 90), clipped to (0, 0, 130, 80);
        // innerRect is then (10, 10, 100, 50).
        source = mine.adjusted(-margin_, -margin_, margin_, margin_).intersected(bounds);
        if (source.isEmpty())
            source = QRectF();
        inner = QRectF(mine.topLeft() - source.topLeft(), mine.size());
    }
    bool inWindow = false;
    if (const QQuickWindow *shown = window()) {
        const QRectF scene = mapRectToScene(QRectF(0, 0, width(), height()));
        // Worked out from scene coordinates against the window size, independent of whether a
        // backdrop exists.
        inWindow = scene.intersects(QRectF(0, 0, shown->width(), shown->height()));
    }
    if (source == sourceRect_ && inner == innerRect_ && mine == itemRect_ && inWindow == inWindow_)
        return;
    sourceRect_ = source;
    innerRect_ = inner;
    itemRect_ = mine;
    inWindow_ = inWindow;
    Q_EMIT regionChanged();
}

} // namespace quorvel
