// The snippet tree closes branches as others open. Each row: a category fixture (with '
// for "), then opens (+path) and closes (-path) in the view, then the nodes left open and
// the open line.

#include "snippettestutil.h"

#include "snippets/treeaccordion.h"

#include <QTreeView>
#include <QtTest>

using namespace kelva::snippets;
using kelva::test::indexAt;
using kelva::test::pathOf;

namespace {

// Lists open nodes depth first, each parent before its children. It also descends into closed
// nodes, so a sub-topic still marked open under a closed topic is reported; a result of just "T"
// therefore proves that the sub-topics are closed as well.
QStringList openNodes(const QTreeView &view, const QModelIndex &parent = {})
{
    QStringList open;
    const QAbstractItemModel *model = view.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (view.isExpanded(index))
            open << pathOf(index);
        open << openNodes(view, index);
    }
    return open;
}

// An index whose model is gone is invalid, and pathOf() turns it into an empty string, so a stale
// entry shows up in the comparison.
QStringList paths(const QList<QPersistentModelIndex> &indexes)
{
    QStringList out;
    for (const QPersistentModelIndex &index : indexes)
        out << pathOf(index);
    return out;
}

} // namespace

// Drives a real QTreeView and passes its signals to the accordion by hand, then compares both the
// nodes open in the view and the accordion's own list, since the two could drift apart.
class TestAccordion : public QObject
{
    Q_OBJECT

private slots:
    void accordion_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("line");

        // A topic shows the part of its key after the blank, so the steps name "T1", not "f#a T1".
        const QString twoTopics =
            "{'f#a T1': {'A': {'x': 's1'}, 'B': 's2'}, 'f#b T2': {'C': 's3'}}";
        QTest::newRow("a top row closes the other and its sub-topics")
            << twoTopics << QStringList{"+T1", "+T1/A", "+T2"} << QStringList{"T2"}
            << QStringList{"T2"};
        QTest::newRow("reopened top row shows its sub-topics closed")
            << twoTopics << QStringList{"+T1", "+T1/A", "+T2", "+T1"} << QStringList{"T1"}
            << QStringList{"T1"};

        // A and B hold their snippet directly here, while objectSubTopics below puts a named
        // level, x or y, in between. That alone changes the outcome of the same steps: opening T/B
        // closes T/A here but leaves it open there.
        const QString snippetSubTopics = "{'f#a T': {'A': 's1', 'B': 's2'}}";
        QTest::newRow("first sub-topic on the first way closes nothing")
            << snippetSubTopics << QStringList{"+T", "+T/A"} << QStringList{"T", "T/A"}
            << QStringList{"T", "T/A"};
        QTest::newRow("a sibling closes the sub-topic before it")
            << snippetSubTopics << QStringList{"+T", "+T/A", "+T/B"} << QStringList{"T", "T/B"}
            << QStringList{"T", "T/B"};

        const QString objectSubTopics = "{'f#a T': {'A': {'x': 's1'}, 'B': {'y': 's2'}}}";
        QTest::newRow("no way shorter than the line: nothing closes")
            << objectSubTopics << QStringList{"+T", "+T/A", "+T/B"}
            << QStringList{"T", "T/A", "T/B"} << QStringList{"T", "T/A", "T/B"};
        // After +T/B the line is T, T/A, T/B. Opening T/B/y drops T/A, the one entry that is not
        // an ancestor of y, and adds T/B/y.
        QTest::newRow("a deeper node closes what is off its way")
            << objectSubTopics << QStringList{"+T", "+T/A", "+T/B", "+T/B/y"}
            << QStringList{"T", "T/B", "T/B/y"} << QStringList{"T", "T/B", "T/B/y"};

        // T/A was open when T was closed by hand, and it must not come back open with T.
        QTest::newRow("a top row closed by hand, then reopened")
            << snippetSubTopics << QStringList{"+T", "+T/A", "-T", "+T"} << QStringList{"T"}
            << QStringList{"T"};

        // Names shared between topics must not make a node close itself.
        QTest::newRow("sub-topics sharing a name")
            << "{'f#a T0': 's0', 'f#b T1': {'Örnek': {'x': 's1'}}, 'f#c T2': {'Örnek': {'y': "
               "'s2'}}}"
            << QStringList{"+T1", "+T2", "+T2/Örnek"} << QStringList{"T2", "T2/Örnek"}
            << QStringList{"T2", "T2/Örnek"};
        // "U" is both a child of T and a top row, so matching nodes by text alone would mix them
        // up.
        QTest::newRow("a sub-topic named like a top row")
            << "{'f#a T': {'U': {'x': 's1'}}, 'f#b U': 's2'}" << QStringList{"+T", "+T/U"}
            << QStringList{"T", "T/U"} << QStringList{"T", "T/U"};
    }

    void accordion()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, open);
        QFETCH(QStringList, line);

        // JSON needs double quotes, so every apostrophe is swapped; a fixture text cannot contain
        // one of its own.
        SnippetTree tree = SnippetTreeBuilder(QFont(), QStringLiteral("/nonexistent/"))
                               .build(parseJsonObject(fixture.toUtf8().replace('\'', '"'),
                                                      QStringLiteral("fixture")));
        QTreeView view;
        // setModel() takes no ownership: the tree keeps the model, and being declared before the
        // view it is destroyed after it.
        view.setModel(tree.model.get());
        TreeAccordion accordion(&view, tree.ways);
        // These connections are direct, so the accordion runs inside expand() and collapse() and
        // has finished before the next step looks up its index.
        connect(&view, &QTreeView::expanded, this,
                [&](const QModelIndex &i) { accordion.expandTreeView(i); });
        connect(&view, &QTreeView::collapsed, this,
                [&](const QModelIndex &i) { accordion.collapseTreeView(i); });

        for (const QString &step : steps) {
            // Drops the leading sign, leaving the path. A path that matches no node fails the row
            // with the step's text instead of silently doing nothing.
            const QModelIndex index = indexAt(view.model(), step.mid(1));
            QVERIFY2(index.isValid(), qPrintable(step));
            if (step.startsWith(QLatin1Char('+')))
                view.expand(index);
            else
                view.collapse(index);
        }
        QCOMPARE(openNodes(view), open);
        QCOMPARE(paths(accordion.expandedChildData), line);
    }

    void replacedTreeLeavesInertEntries()
    {
        SnippetTree first = SnippetTreeBuilder(QFont(), QString())
                                .build(parseJsonObject("{\"f#a T\": {\"A\": \"s\"}}", "a"));
        // The list handed to the accordion is a variable of its own, which receives the second
        // tree's ways later while the accordion object stays the same.
        QList<Way> ways = first.ways;
        QTreeView view;
        view.setModel(first.model.get());
        TreeAccordion accordion(&view, ways);
        connect(&view, &QTreeView::expanded, this,
                [&](const QModelIndex &i) { accordion.expandTreeView(i); });
        view.expand(indexAt(view.model(), "T"));
        view.expand(indexAt(view.model(), "T/A"));

        SnippetTree second = SnippetTreeBuilder(QFont(), QString())
                                 .build(parseJsonObject("{\"f#b U\": {\"B\": \"t\"}}", "b"));
        ways = second.ways;
        // The view has to move to the new model before the old one is deleted, or it would be left
        // pointing at a dead model. Deleting the old model also invalidates the persistent indexes
        // taken from it.
        view.setModel(second.model.get());
        first.model.reset();
        view.expand(indexAt(view.model(), "U"));
        view.expand(indexAt(view.model(), "U/B"));
        QCOMPARE(openNodes(view), QStringList({"U", "U/B"}));
        // Entries for T and T/A must be gone from the line by now; leftovers would appear as empty
        // strings.
        QCOMPARE(paths(accordion.expandedChildData), QStringList({"U", "U/B"}));
    }
};

QTEST_MAIN(TestAccordion)
#include "tst_accordion.moc"
