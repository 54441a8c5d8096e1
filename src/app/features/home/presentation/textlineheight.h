#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace quorvel {

/// @brief Gives every paragraph of a text editor's document a proportional line height (the
/// editors have no such property). Only paragraphs touched by a change are looked at, so
/// appending to a long text stays cheap.
///
///   TextLineHeight { document: editor.textDocument; factor: 1.5 }
class TextLineHeight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal factor READ factor WRITE setFactor NOTIFY factorChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QQuickTextDocument *document() const { return quickDocument_; }
    void setDocument(QQuickTextDocument *document);
    [[nodiscard]] qreal factor() const { return factor_; }
    void setFactor(qreal factor);

Q_SIGNALS:
    void documentChanged();
    void factorChanged();

private:
    void apply(int from, int length);

    QPointer<QQuickTextDocument> quickDocument_;
    QPointer<QTextDocument> document_;
    QMetaObject::Connection connection_;
    qreal factor_ = 1.0;
    bool applying_ = false;
};

} // namespace quorvel
