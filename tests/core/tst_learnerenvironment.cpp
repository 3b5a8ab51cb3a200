// The environment the learner's programs and terminal get: a locale the machine has, with a
// UTF-8 character type, whatever locale Kelva was started with.

#include "core/ownenvironment.h"

#include <QtTest>

#include <string>

namespace {

QStringList localeEntries()
{
    QStringList entries;
    for (const std::string &entry : kelva::core::learnerEnvironment()) {
        const QString text = QString::fromStdString(entry);
        if (text.startsWith("LC_ALL=") || text.startsWith("LC_CTYPE=") || text.startsWith("LANG="))
            entries << text;
    }
    entries.sort();
    return entries;
}

} // namespace

class TestLearnerEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void characterTypeIsUtf8_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("ctype");
        QTest::addColumn<QByteArray>("all");
        QTest::addColumn<QStringList>("expected");
        // A locale this machine never generated (the usual case of "tr_TR.UTF-8" on a
        // fresh install): a terminal taking the whole locale would fall back to plain C.
        QTest::newRow("missing language locale")
            << QByteArray("xx_XX.UTF-8") << QByteArray() << QByteArray()
            << QStringList{"LANG=xx_XX.UTF-8", "LC_ALL=C.UTF-8"};
        QTest::newRow("nothing set")
            << QByteArray() << QByteArray() << QByteArray() << QStringList{"LC_ALL=C.UTF-8"};
        QTest::newRow("plain C") << QByteArray("C") << QByteArray() << QByteArray()
                                 << QStringList{"LANG=C", "LC_ALL=C.UTF-8"};
        QTest::newRow("missing character type over a good language")
            << QByteArray("C.UTF-8") << QByteArray("xx_XX.UTF-8") << QByteArray()
            << QStringList{"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "LC_CTYPE=xx_XX.UTF-8"};
        QTest::newRow("good character type over a missing language")
            << QByteArray("xx_XX.UTF-8") << QByteArray("C.UTF-8") << QByteArray()
            << QStringList{"LANG=xx_XX.UTF-8", "LC_ALL=C.UTF-8", "LC_CTYPE=C.UTF-8"};
        QTest::newRow("plain LC_ALL")
            << QByteArray("C.UTF-8") << QByteArray() << QByteArray("POSIX")
            << QStringList{"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
        QTest::newRow("UTF-8 already")
            << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << QStringList{"LANG=C.UTF-8"};
        QTest::newRow("UTF-8 LC_ALL over a missing language")
            << QByteArray("xx_XX.UTF-8") << QByteArray() << QByteArray("C.UTF-8")
            << QStringList{"LANG=xx_XX.UTF-8", "LC_ALL=C.UTF-8"};
    }
    void characterTypeIsUtf8()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, ctype);
        QFETCH(QByteArray, all);
        QFETCH(QStringList, expected);
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("LANG", lang);
        set("LC_CTYPE", ctype);
        set("LC_ALL", all);
        QCOMPARE(localeEntries(), expected);
        // Kelva's own environment is left as it was.
        QCOMPARE(qgetenv("LC_CTYPE"), ctype);
        QCOMPARE(qgetenv("LC_ALL"), all);
    }
};

QTEST_GUILESS_MAIN(TestLearnerEnvironment)
#include "tst_learnerenvironment.moc"
