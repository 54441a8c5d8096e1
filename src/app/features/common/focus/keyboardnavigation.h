#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

namespace quorvel {

/// @brief Keyboard use of every window, as one rule instead of one per control.
///
/// - Tab and Shift+Tab always move focus along the tab chain (also out of text editors: a tab
///   character can still be pasted).
/// - `focusVisible` is true once focus moved by keyboard and false again after a mouse press,
///   so focus rings show for keyboard users only.
/// - A modal layer (a dialog, a sheet) keeps every key while it is open: focus starts inside
///   it, Tab cycles inside it, no key and no shortcut reaches what is behind it. Layers stack;
///   leaving one gives focus back to where it was before.
///
/// One process-wide application event filter holds the state; the QML singleton only shows it.
class KeyboardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool focusVisible READ focusVisible NOTIFY focusVisibleChanged)
    Q_PROPERTY(bool modalActive READ modalActive NOTIFY modalChanged)
    // How long the pointer rests on a control before its tooltip shows, as desktop toolkits wait.
    Q_PROPERTY(int toolTipDelay MEMBER toolTipDelay_ CONSTANT)

public:
    explicit KeyboardNavigation(QObject *parent = nullptr);

    [[nodiscard]] bool focusVisible() const;
    [[nodiscard]] bool modalActive() const;

    /// `layer` keeps the keys of its window until leaveModal(layer) or its destruction.
    Q_INVOKABLE void enterModal(QQuickItem *layer);
    Q_INVOKABLE void leaveModal(QQuickItem *layer);
    /// Focuses the first control of `scope` in tab order, or `scope` itself when it has none.
    Q_INVOKABLE void focusFirst(QQuickItem *scope);
    /// Moves focus to the next (or previous) tab stop after `from`, inside the top modal layer
    /// when one is open; false when there is none.
    Q_INVOKABLE bool moveFocus(QQuickItem *from, bool forward);

Q_SIGNALS:
    void focusVisibleChanged();
    void modalChanged();

private:
    int toolTipDelay_ = 700;
};

} // namespace quorvel
