// The licence list against what the build really links: every shared library the executable and
// the application library need must belong to a listed component, and every component must come
// with its version and full licence text.
#include "opensourcelicenses.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace quorvel;

namespace {

// The C and C++ runtimes of the platform, not shipped with the application.
const QStringList systemRuntime {QStringLiteral("c"), QStringLiteral("m"), QStringLiteral("stdc++"),
    QStringLiteral("gcc_s"), QStringLiteral("pthread"), QStringLiteral("dl"), QStringLiteral("rt"),
    QStringLiteral("ld-linux-x86-64")};

// The application's own library.
const QString ownLibrary = QStringLiteral("app");

// "libQt6Core.so.6" -> "Qt6Core"; "ld-linux-x86-64.so.2" -> "ld-linux-x86-64".
QString stem(const QString &soname)
{
    // section(".so", 0, 0) keeps the text before the first ".so", so a name without ".so" comes
    // back whole. "lib" is stripped only as a prefix, which turns "libfoo.so" into "foo".
    QString name = soname.section(QStringLiteral(".so"), 0, 0);
    if (name.startsWith(QLatin1String("lib")))
        name = name.mid(3);
    return name;
}

// Runs objdump -p and collects each NEEDED entry in output order. It returns an empty list if
// objdump fails to finish within 30 s or exits non-zero, and the caller's non-empty check then
// fails the test.
QStringList neededLibraries(const QString &binary)
{
    QProcess objdump;
    objdump.start(QStringLiteral("objdump"), {QStringLiteral("-p"), binary});
    if (!objdump.waitForFinished(30000) || objdump.exitCode() != 0)
        return {};
    QStringList needed;
    // MultilineOption makes ^ and $ match at each line, so each NEEDED line is one match and
    // capture 1 is its soname.
    const QRegularExpression line(
        QStringLiteral(R"(^\s*NEEDED\s+(\S+)\s*$)"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromLocal8Bit(objdump.readAllStandardOutput())); it.hasNext();)
        needed.append(it.next().captured(1));
    return needed;
}

} // namespace

class TestOpenSourceLicenses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row per built binary, with paths that come from build-time macros.
    void everyLinkedLibraryIsListed_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::newRow("executable") << QStringLiteral(QUORVEL_HOST_BINARY);
        QTest::newRow("application library") << QStringLiteral(QUORVEL_APP_BINARY);
    }

    void everyLinkedLibraryIsListed()
    {
        QFETCH(QString, binary);
        // Components are matched by their "libraries" entries against stems, so an entry has to
        // read like "Qt6Core", not "libQt6Core.so.6".
        const QVariantList components
            = OpenSourceLicenses::readComponents(QStringLiteral(QUORVEL_COMPONENTS_JSON));
        QVERIFY(!components.isEmpty());
        QStringList listed;
        for (const QVariant &component : components)
            listed += component.toMap().value(QStringLiteral("libraries")).toStringList();

        const QStringList needed = neededLibraries(binary);
        QVERIFY2(!needed.isEmpty(), qPrintable(QStringLiteral("objdump reads no NEEDED entry of ") + binary));
        QStringList missing;
        for (const QString &soname : needed) {
            const QString name = stem(soname);
            // A soname counts as missing only if its stem is not a platform runtime, not "app" and
            // not listed. "libQt6Core.so.6" passes once some component lists "Qt6Core".
            if (!systemRuntime.contains(name) && name != ownLibrary && !listed.contains(name))
                missing.append(soname);
        }
        QVERIFY2(missing.isEmpty(),
            qPrintable(
                QStringLiteral("Linked but not on the licence page: ") + missing.join(QStringLiteral(", "))));
    }

    void everyComponentHasVersionAndLicenceText()
    {
        const QVariantList components
            = OpenSourceLicenses::readComponents(QStringLiteral(QUORVEL_COMPONENTS_JSON));
        for (const QVariant &entry : components) {
            const QVariantMap component = entry.toMap();
            const QString name = component.value(QStringLiteral("name")).toString();
            const QString version = component.value(QStringLiteral("version")).toString();
            // A component with an empty version, or one that contains '@', fails, and the failure
            // message is the component's name.
            QVERIFY2(!version.isEmpty() && !version.contains(u'@'), qPrintable(name));
            QVERIFY2(!component.value(QStringLiteral("license")).toString().isEmpty(), qPrintable(name));
            QFile text(QStringLiteral(QUORVEL_LICENSES_DIR "/")
                + component.value(QStringLiteral("licenseFile")).toString());
            // The licence file is looked up under the licences directory. It must open and be
            // larger than 500 bytes, so a short stub does not pass as full licence text.
            QVERIFY2(text.open(QIODevice::ReadOnly) && text.size() > 500, qPrintable(name));
        }
    }
};

// The GUI-less main runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestOpenSourceLicenses)
#include "tst_opensourcelicenses.moc"
