// Where a help id leads: the page and anchor inside the help folder, and nowhere else.

#include "snippets/helpurl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva::snippets;

class TestHelpUrl : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_help; // the help folder, ending in "/"

private slots:
    void initTestCase()
    {
        m_help = m_root.filePath(QStringLiteral("help")) + '/';
        // This makes the help folder along with "K", as mkpath creates missing parents.
        QVERIFY(QDir().mkpath(m_help + "K"));
        // Opening for writing is enough to create the two files. They stay empty, because the
        // tests look at paths and not at contents.
        QFile page(m_help + "K/f.html");
        QVERIFY(page.open(QIODevice::WriteOnly));
        QFile secret(m_root.filePath(QStringLiteral("secret.html")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        // By its path the link lies inside the help folder, but its target lies beside that
        // folder. It serves the rows that need links to be followed before the place is judged.
        QVERIFY(QFile::link(secret.fileName(), m_help + "K/link.html"));
    }

    void helpPageUrl_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("file");     // relative to the help folder; "-" refused
        QTest::addColumn<QString>("fragment"); // "-" for none
        QTest::newRow("page and anchor") << "K/f.html#a"
                                         << "K/f.html"
                                         << "a";
        QTest::newRow("only the first anchor") << "K/f.html#a#b"
                                               << "K/f.html"
                                               << "a";
        QTest::newRow("no anchor") << "K/f.html"
                                   << "K/f.html"
                                   << "-";
        // A page that does not exist still gets a URL. A missing file and a refused path are
        // different results, and the caller must handle the first one itself.
        QTest::newRow("missing page inside") << "K/yok.html#a"
                                             << "K/yok.html"
                                             << "a";
        // The path is judged after its dots are resolved: "K/../K/f.html" becomes "K/f.html" and
        // is accepted.
        QTest::newRow("dots that stay inside") << "K/../K/f.html#a"
                                               << "K/f.html"
                                               << "a";
        // Nothing stands before "#", so the path is the help folder, which relativeFilePath gives
        // as ".".
        QTest::newRow("the folder itself") << "#a"
                                           << "."
                                           << "a";
        QTest::newRow("dots that leave") << "../../etc/passwd#x"
                                         << "-"
                                         << "-";
        QTest::newRow("dots to a sibling") << "../secret.html"
                                           << "-"
                                           << "-";
        QTest::newRow("link that leaves") << "K/link.html#a"
                                          << "-"
                                          << "-";
    }

    void helpPageUrl()
    {
        QFETCH(QString, id);
        QFETCH(QString, file);
        QFETCH(QString, fragment);
        const std::optional<QUrl> url = kelva::snippets::helpPageUrl(m_help, id);
        if (file == QLatin1String("-")) {
            // A refused id gives an empty optional, so there is no URL to examine further.
            QVERIFY(!url);
            return;
        }
        QVERIFY(url);
        QVERIFY(url->isLocalFile());
        QCOMPARE(QDir(m_help).relativeFilePath(url->toLocalFile()), file);
        // hasFragment separates a URL without an anchor from one whose anchor is empty; fragment()
        // returns an empty string for both.
        QCOMPARE(url->hasFragment() ? url->fragment() : QStringLiteral("-"), fragment);
    }

    // Data functions run after initTestCase, so m_help is already filled when these URLs are
    // built.
    void navigationStaysInTheFolder_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("inside");
        QTest::newRow("a page") << QUrl::fromLocalFile(m_help + "K/f.html#b") << true;
        QTest::newRow("outside") << QUrl::fromLocalFile(m_root.filePath("secret.html")) << false;
        QTest::newRow("a link out") << QUrl::fromLocalFile(m_help + "K/link.html") << false;
        // An address that is not a local file is refused whatever its path.
        QTest::newRow("the web") << QUrl(QStringLiteral("https://example.org/")) << false;
    }

    void navigationStaysInTheFolder()
    {
        QFETCH(QUrl, url);
        QTEST(isInsideHelpFolder(m_help, url), "inside");
    }
};

// Paths and URLs need no display, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestHelpUrl)
#include "tst_helpurl.moc"
