#pragma once

#include "asynctesting.h"
#include "box.h"
#include "boxstore.h"

#include <QByteArray>
#include <QFile>

#include <memory>

namespace quorvel::test {

/// The message of the BoxError that `task` fails with, or an empty text when it succeeds.
template <class T> QString boxErrorOf(QCoro::Task<T> task)
{
    return messageOf<BoxError>(std::move(task));
}

inline std::shared_ptr<Box> openBox(BoxStore &store, const QString &name)
{
    return awaitTask(store.openBox(name));
}

/// Closes the box `name` if it is open and opens it from a fresh store on the same directory, as
/// after a restart.
inline std::shared_ptr<Box> reopenBox(std::unique_ptr<BoxStore> &store, const QString &name)
{
    if (auto open = store->box(name))
        awaitTask(open->close());
    const QString directory = store->directory();
    store = std::make_unique<BoxStore>();
    store->init(directory);
    return openBox(*store, name);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// @brief Counts the box store's "Recovering corrupted box." warnings while it lives; every other
/// message goes on to the handler before it. One at a time, made once the test run has begun
/// (initTestCase): QTest installs a handler of its own when it starts.
class RecoveryCounter {
public:
    RecoveryCounter();
    ~RecoveryCounter();
    RecoveryCounter(const RecoveryCounter &) = delete;
    RecoveryCounter &operator=(const RecoveryCounter &) = delete;

    [[nodiscard]] int count() const;
};

/// A frame built by hand from its fields, for files the application would not write.
QByteArray handFrame(const QByteArray &keyAndValue);

/// Little-endian bytes of a 32-bit number.
QByteArray le32(quint32 value);

} // namespace quorvel::test
