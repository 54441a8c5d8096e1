/*
 * Applies keyboard rules to every window through one application-wide event filter, created on
 * first use. The filter holds the focus-visible flag and a stack of modal layers, each with the
 * focus to restore when it closes. Key presses on a window pass through it: keys aimed outside the
 * top layer of that window are dropped and focus is pulled into the layer, and Tab or Backtab
 * walks the focus chain, limited to that layer. Each KeyboardNavigation instance forwards the
 * filter's signals and edits its stack, so every QML engine sees the same state.
 */
#include "keyboardnavigation.h"

#include <QCoreApplication>

#include <algorithm>
#include <QKeyEvent>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvel {

namespace {

bool isInside(const QQuickItem *item, const QQuickItem *scope)
{
    // A null item or scope is never inside; the scope counts as inside itself.
    return item && scope && (item == scope || scope->isAncestorOf(item));
}

QQuickWindow *windowOf(QObject *object)
{
    if (auto *window = qobject_cast<QQuickWindow *>(object))
        return window;
    if (auto *item = qobject_cast<QQuickItem *>(object))
        return item->window();
    return nullptr;
}

bool isTabKey(const QKeyEvent *event)
{
    // Shift stays allowed because Shift+Tab arrives as Backtab; Ctrl, Alt or Meta combinations are
    // left to shortcuts.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
}

// The state of all windows of the process; parented to the application, so it lives as long as
// the event loop whichever engines come and go.
class NavigationFilter : public QObject {
    Q_OBJECT

public:
    static NavigationFilter *instance()
    {
        static QPointer<NavigationFilter> filter;
        // The QPointer goes null if the application deletes the filter, and the next call then
        // makes a new one. A QCoreApplication must already exist.
        if (!filter) {
            filter = new NavigationFilter(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(filter);
        }
        return filter;
    }

    bool focusVisible = false;

    struct Layer {
        QPointer<QQuickItem> item;
        QPointer<QQuickItem> previousFocus;
    };
    // Stack order, last entry on top. Entries whose item died stay until prune() removes them.
    QList<Layer> layers;

    QQuickItem *topModal(const QQuickWindow *window)
    {
        // The top layer is per window: a dialog in one window does not capture keys in another.
        for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer) {
            if (layer->item && layer->item->window() == window)
                return layer->item;
        }
        return nullptr;
    }

    void setFocusVisible(bool visible)
    {
        if (focusVisible == visible)
            return;
        focusVisible = visible;
        Q_EMIT focusVisibleChanged();
    }

    void prune()
    {
        const auto before = layers.size();
        layers.removeIf([](const Layer &layer) { return layer.item.isNull(); });
        // modalChanged fires only when something was removed.
        if (layers.size() != before)
            Q_EMIT modalChanged();
    }

    // The first tab stop after `from` that `accept` takes, going round the window's chain once.
    template <typename Accept> static QQuickItem *nextStop(QQuickItem *from, bool forward, Accept accept)
    {
        QQuickItem *first = nullptr;
        for (QQuickItem *candidate = from->nextItemInFocusChain(forward); candidate && candidate != from;
             candidate = candidate->nextItemInFocusChain(forward)) {
            // If `from` is not in the chain, the walk might cycle without meeting it again.
            // Meeting the first candidate a second time ends the walk after one round, and null is
            // returned.
            if (candidate == first)
                break;
            if (!first)
                first = candidate;
            if (accept(candidate))
                return candidate;
        }
        return nullptr;
    }

    static void focusFirst(QQuickItem *scope)
    {
        if (!scope)
            return;
        // The walk starts at scope and stops before coming back to it, so the scope itself is
        // never chosen here; it gets focus only as a fallback.
        if (QQuickItem *stop
            = nextStop(scope, true, [scope](QQuickItem *item) { return isInside(item, scope); }))
            stop->forceActiveFocus(Qt::TabFocusReason);
        else
            scope->forceActiveFocus(Qt::OtherFocusReason);
    }

    bool moveFocus(QQuickWindow *window, QQuickItem *from, bool forward)
    {
        QQuickItem *scope = topModal(window);
        // With no focused item, the walk starts from the window's content item.
        QQuickItem *stop = nextStop(from ? from : window->contentItem(), forward,
            [scope](QQuickItem *item) { return !scope || isInside(item, scope); });
        if (!stop)
            return false;
        stop->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

Q_SIGNALS:
    void focusVisibleChanged();
    void modalChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // The filter also sees the press as it is delivered on to items. Counting it only at
            // the window clears the flag once per press.
            if (watched->isWindowType())
                setFocusVisible(false);
            break;
        case QEvent::ShortcutOverride:
            // Claimed for the focused control: no shortcut of the page behind a modal layer fires.
            if (QQuickWindow *window = windowOf(watched); window && topModal(window)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto *window = qobject_cast<QQuickWindow *>(watched);
            if (!window)
                break;
            // Dead layers are removed first so a destroyed dialog cannot keep the keys.
            prune();
            auto *key = static_cast<QKeyEvent *>(event);
            QQuickItem *focus = window->activeFocusItem();
            QQuickItem *modal = topModal(window);
            // With no focused item at all, focus also counts as outside the layer.
            if (modal && !isInside(focus, modal)) {
                // A key meant for something behind the layer is dropped; focus goes into it.
                focusFirst(modal);
                return true;
            }
            if (isTabKey(key)) {
                setFocusVisible(true);
                const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                moveFocus(window, focus, forward);
                // Consumed even when no stop was found, so Tab never reaches a text editor.
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

KeyboardNavigation::KeyboardNavigation(QObject *parent)
    : QObject(parent)
{
    // Every instance shares the one filter and only forwards its signals.
    NavigationFilter *filter = NavigationFilter::instance();
    connect(filter, &NavigationFilter::focusVisibleChanged, this, &KeyboardNavigation::focusVisibleChanged);
    connect(filter, &NavigationFilter::modalChanged, this, &KeyboardNavigation::modalChanged);
}

bool KeyboardNavigation::focusVisible() const
{
    return NavigationFilter::instance()->focusVisible;
}

bool KeyboardNavigation::modalActive() const
{
    // Counts live layers in every window without pruning, since this getter is const and may run
    // from bindings.
    NavigationFilter *filter = NavigationFilter::instance();
    return std::any_of(filter->layers.cbegin(), filter->layers.cend(),
        [](const auto &layer) { return !layer.item.isNull(); });
}

void KeyboardNavigation::enterModal(QQuickItem *layer)
{
    if (!layer)
        return;
    NavigationFilter *filter = NavigationFilter::instance();
    filter->prune();
    // Entering the same layer twice keeps the first entry and its saved focus.
    for (const auto &existing : std::as_const(filter->layers)) {
        if (existing.item == layer)
            return;
    }
    QQuickItem *previous = layer->window() ? layer->window()->activeFocusItem() : nullptr;
    // Focus already inside the layer is not saved, since there is nothing outside to go back to.
    filter->layers.append(NavigationFilter::Layer {layer, isInside(previous, layer) ? nullptr : previous});
    // Removed from the stack when it goes, even if nobody says so.
    connect(layer, &QObject::destroyed, filter, [filter] { filter->prune(); });
    if (!isInside(previous, layer))
        NavigationFilter::focusFirst(layer);
    Q_EMIT filter->modalChanged();
}

void KeyboardNavigation::leaveModal(QQuickItem *layer)
{
    NavigationFilter *filter = NavigationFilter::instance();
    // Searched from the top. Only the topmost matching entry is removed, and any layers above it
    // stay. A null `layer` matches the topmost dead entry.
    for (qsizetype i = filter->layers.size() - 1; i >= 0; --i) {
        if (filter->layers[i].item != layer)
            continue;
        const QPointer<QQuickItem> previous = filter->layers[i].previousFocus;
        // Focus is moved only when the closing layer held it, so closing a layer that focus
        // already left does not pull focus anywhere.
        const bool hadFocus = layer && layer->window() && isInside(layer->window()->activeFocusItem(), layer);
        filter->layers.removeAt(i);
        // Focus goes back where it was, or into the layer below when that one is gone.
        if (hadFocus) {
            // Example: the page opens dialog A, and A opens dialog B with focus on A's button.
            // Closing B brings focus back to that button, but if B's saved focus lay outside A,
            // focus goes to A's first control instead.
            if (QQuickItem *below = layer->window() ? filter->topModal(layer->window()) : nullptr;
                below && !isInside(previous, below))
                NavigationFilter::focusFirst(below);
            else if (previous && previous->isVisible() && previous->isEnabled())
                previous->forceActiveFocus(Qt::OtherFocusReason);
        }
        Q_EMIT filter->modalChanged();
        return;
    }
}

// Works on any item, whether or not a modal layer is open.
void KeyboardNavigation::focusFirst(QQuickItem *scope)
{
    NavigationFilter::focusFirst(scope);
}

bool KeyboardNavigation::moveFocus(QQuickItem *from, bool forward)
{
    // Needs an item shown in a window, since the chain and the modal lookup are per window.
    if (!from || !from->window())
        return false;
    return NavigationFilter::instance()->moveFocus(from->window(), from, forward);
}

} // namespace quorvel

#include "keyboardnavigation.moc"
