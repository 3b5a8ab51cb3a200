// Rows of a category file, the ways recorded for the accordion, and what a drag carries.

#include "snippettestutil.h"

#include "snippets/snippettree.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva::snippets;
using kelva::test::indexAt;

namespace {

// Fixtures are written with ' for " to keep them readable.
Json parse(const char *text)
{
    // Each apostrophe is replaced, even inside a value, so fixture texts must not contain one:
    // {'A': 's1'} parses as {"A": "s1"}, while an apostrophe within s1 would end the string early.
    return parseJsonObject(QByteArray(text).replace('\'', '"'), QStringLiteral("fixture"));
}

// Turns each way into one string of item texts, outermost first, so tests compare "T>A>B" instead
// of item pointers. The snippet itself is not part of its way.
QStringList wayTexts(const QList<Way> &ways)
{
    QStringList out;
    for (const Way &way : ways) {
        QStringList texts;
        for (const QStandardItem *item : way)
            texts << item->text();
        out << texts.join(QLatin1Char('>'));
    }
    return out;
}

} // namespace

// Each test builds its own tree from inline JSON through build() and finds rows by their texts
// with indexAt(). Only the help folder is shared; initTestCase() puts its single page there.
class TestSnippetTree : public QObject
{
    Q_OBJECT

    QTemporaryDir m_help;
    // Expected back on snippet rows; a sub-topic row must leave its font role unset.
    QFont m_font{QStringLiteral("DejaVu Sans"), 13};

    SnippetTree build(const char *json)
    {
        // QTemporaryDir::path() has no trailing slash, so the folder prefix gets one here.
        return SnippetTreeBuilder(m_font, m_help.path() + "/").build(parse(json));
    }

private slots:
    void initTestCase()
    {
        // The page stays empty because only its existence matters to the help cell.
        QVERIFY(QDir(m_help.path()).mkpath(QStringLiteral("K")));
        QFile page(m_help.filePath(QStringLiteral("K/f.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }

    void nestedRowsAndWays()
    {
        // A key holds page, anchor, a space and the title, so 'K/f.html#a T' shows as "T". The
        // doubled backslash leaves \n for the JSON parser, which makes it a line break.
        const SnippetTree tree = build("{'K/f.html#a T': {'A': {'B': 's1', 'C': 's2'},"
                                       "                  'D': 's3\\nikinci'},"
                                       " 'K/f.html#b Boş': null,"
                                       " 'K/f.html#c Tek': 's4'}");
        const QAbstractItemModel *model = tree.model.get();
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(tree.rootTexts, QStringList({"T", "Boş", "Tek"}));
        // Ways and snippets run in parallel: ways[2], "T>D", leads to snippets[2]. The null topic
        // "Boş" has a row but adds to neither list, and "Tek", a string directly under its key,
        // gets a way of one item.
        QCOMPARE(wayTexts(tree.ways), QStringList({"T>A>B", "T>A>C", "T>D", "Tek"}));
        QCOMPARE(tree.snippets, QStringList({"s1", "s2", "s3\nikinci", "s4"}));

        const QModelIndex top = indexAt(model, "T");
        QCOMPARE(top.data(Qt::ToolTipRole).toString(), QStringLiteral("T"));
        QCOMPARE(model->rowCount(top), 2);
        QCOMPARE(model->rowCount(indexAt(model, "Boş")), 0);
        const QModelIndex sub = indexAt(model, "T/A");
        QCOMPARE(sub.data(Qt::ToolTipRole).toString(), QStringLiteral("A"));
        QCOMPARE(sub.data(Qt::FontRole), QVariant()); // the view's font

        // The snippet is a row of its own below its title, so its text, line break included, is
        // the last step of the path.
        const QModelIndex leaf = indexAt(model, "T/D/s3\nikinci");
        QVERIFY(leaf.isValid());
        QCOMPARE(leaf.data(Qt::ToolTipRole).toString(), SnippetToolTip);
        QCOMPARE(leaf.data(Qt::FontRole).value<QFont>(), m_font);
        // The second column exists only at the top level, where the help cell sits.
        QCOMPARE(model->columnCount(sub), 1);
    }

    void helpCellWhenThePageExists_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("cell");
        QTest::newRow("page exists") << "K/f.html#a Var" << true;
        QTest::newRow("page missing") << "K/yok.html#a Yok" << false;
        // Without a hash nothing separates page from title, so "K/f.html Yok" is looked up as a
        // file name and not found.
        QTest::newRow("no hash: whole key as page") << "K/f.html Yok" << false;
        // The page part is empty, which leaves the help folder itself, and that exists.
        QTest::newRow("leading hash: the help folder") << "#a Klasör" << true;
    }

    void helpCellWhenThePageExists()
    {
        QFETCH(QString, key);
        QFETCH(bool, cell);
        const QByteArray json = "{'" + key.toUtf8() + "': 'x'}";
        const SnippetTree tree = build(json.constData());
        const QModelIndex help = tree.model->index(0, 1);
        QCOMPARE(help.data(Qt::DecorationRole).isValid(), cell);
        QCOMPARE(help.data(Qt::DisplayRole), QVariant());
    }

    void valuesOutsideTheFormatAreSkipped()
    {
        const SnippetTree tree =
            build("{'K/f.html#a T': {'A': 3, 'B': [1], 'C': true, 'D': 'ok'}}");
        // All four titles keep their rows. Only 'D' gives a way; the number, the list and the
        // boolean are counted in skipped.
        QCOMPARE(tree.model->rowCount(indexAt(tree.model.get(), "T")), 4);
        QCOMPARE(wayTexts(tree.ways), QStringList({"T>D"}));
        QCOMPARE(tree.skipped.size(), 3);
    }

    void dragCarriesOnlySnippets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text"); // "" for no format at all
        QTest::newRow("snippet, line breaks kept") << "T/A/a = 1\nprint(a)"
                                                   << "a = 1\nprint(a)";
        QTest::newRow("topic") << "T"
                               << "";
        QTest::newRow("sub-topic") << "T/A"
                                   << "";
        // Rows are matched by text against childNodes(), so this sub-topic is carried once
        // "print(1)" is registered there.
        QTest::newRow("sub-topic named like an earlier snippet") << "T/print(1)"
                                                                 << "print(1)";
    }

    void dragCarriesOnlySnippets()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        const SnippetTree tree =
            build("{'K/f.html#a T': {'A': 'a = 1\\nprint(a)', 'print(1)': 'x = 2'}}");
        // The set lives outside the tree, and nothing here removes entries again, so they stay for
        // later data rows.
        childNodes() += QSet<QString>(tree.snippets.cbegin(), tree.snippets.cend());
        childNodes().insert(QStringLiteral("print(1)"));

        const QModelIndex index = indexAt(tree.model.get(), path);
        QVERIFY(index.isValid());
        // The caller owns what mimeData() returns. A topic also has to yield an object, only
        // without formats, since it is dereferenced below.
        std::unique_ptr<QMimeData> data(tree.model->mimeData({index}));
        if (text.isEmpty()) {
            QCOMPARE(data->formats(), QStringList());
        } else {
            QCOMPARE(data->formats(), QStringList({"text/plain"}));
            QCOMPARE(data->text(), text);
        }
        QCOMPARE(tree.model->supportedDropActions(), Qt::CopyAction);
        QCOMPARE(tree.model->supportedDragActions(), Qt::CopyAction);
    }
};

// Creates the application before the test object, whose QFont member needs it.
QTEST_MAIN(TestSnippetTree)
#include "tst_snippettree.moc"
