/*
 * Checks the rows a learner sees when the type checker's findings and the error of a run are
 * brought together. rows() feeds explainRows() with findings, error output and source text, and
 * compares order, wording and origin of the result. checkerTexts() tests the rewording of single
 * findings, oneFaultReadsAlikeOnBothRoads() holds both ways against each other, and closestName()
 * tests the search for a misspelt name. The helpers at the top build the findings and tracebacks;
 * findings count lines from 0, tracebacks and shown rows from 1.
 */
#include "run/explanation.h"
#include "run/sourcehints.h"
#include "run/typecheckreport.h"

#include <QtTest>

using namespace kelva::run;

namespace {

// Findings, tracebacks and the calls of explainRows() share this path, so that the line a
// traceback names can be found among the findings.
const QString kFile = QStringLiteral("/home/ogrenci/prog.py");

// A small table made by hand, so these cases do not depend on the wording of the shipped one. A
// quoted capital word in the English template stands for a value that is put into the Turkish
// text: "'(' was never closed" gives "'(' kapanmamış."
RuntimeErrorTexts table()
{
    RuntimeErrorTexts t;
    t.push_back(
        makeRuntimeErrorText("ZeroDivisionError: division by zero", "zero", "Sıfıra bölünmez."));
    t.push_back(
        makeRuntimeErrorText("SyntaxError: 'P' was never closed", "closed", "'P' kapanmamış."));
    // This row has nothing but general words. Several cases below expect something more exact in
    // its place, and one expects it as the last resort.
    t.push_back(makeRuntimeErrorText("SyntaxError: invalid syntax", "invalid_syntax",
                                     "Genel yazım hatası."));
    t.push_back(makeRuntimeErrorText("NameError: name 'AD' is not defined", "name_not_defined",
                                     "'AD' yok."));
    t.push_back(makeRuntimeErrorText("ValueError: invalid literal for int() with base #: 'METİN'",
                                     "int_literal", "'METİN' sayı değil."));
    return t;
}

// The line counts from 0, so finding(2, ...) stands on the line a traceback calls 3. Without a
// rule name the rule stays unset, which is how the cases below write the checker's syntax
// findings.
Diagnostic finding(int line, const QString &message, const QString &rule = QString())
{
    Diagnostic d;
    d.file = kFile;
    d.severity = Severity::Error;
    d.message = message;
    d.range = {{line, 2}, {line, 5}};
    if (!rule.isEmpty())
        d.rule = rule;
    return d;
}

// Builds what Python prints for an error while the program runs; the line counts from 1. The last
// arg() fills two places in one pass, so a percent sign in the source line is not taken for a
// place to fill.
QString runtime(int line, const QString &source, const QString &last)
{
    return QStringLiteral("Traceback (most recent call last):\n  File \"%1\", line %2, in "
                          "<module>\n    %3\n%4\n")
        .arg(kFile)
        .arg(line)
        .arg(source, last);
}

// An error found before the program starts has no "Traceback" heading and shows a caret under the
// source line. This form is what tells a syntax error apart from a run-time one in the cases
// below.
QString syntax(int line, const QString &source, const QString &last)
{
    return QStringLiteral("  File \"%1\", line %2\n    %3\n    ^\n%4\n")
        .arg(kFile)
        .arg(line)
        .arg(source, last);
}

// "line: text" of every row, for comparing.
QStringList rowsOf(const ExplainedRows &r)
{
    QStringList out;
    // Adds 1 to the line so the expected strings carry the numbers the learner sees.
    for (const Diagnostic &d : r.rows)
        out << QStringLiteral("%1: %2").arg(d.range.start.line + 1).arg(d.message);
    return out;
}

} // namespace

// Lets addColumn() and QFETCH carry a list of findings; it has to stand outside any namespace and
// before the first use.
Q_DECLARE_METATYPE(DiagnosticList)

class TestExplanation : public QObject
{
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<DiagnosticList>("checker");
        QTest::addColumn<QString>("runError");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("shown");
        // Index of the row that tells the run's error, or -1 when no row comes from the run.
        QTest::addColumn<int>("runRow");

        const QString division = runtime(3, "print(a / b)", "ZeroDivisionError: division by zero");
        const QString divisionSource = "a = 1\nb = 0\nprint(a / b)\n";
        // Findings no row knows, in Turkish: shown as the checker wrote them.
        const QString one = QStringLiteral("şu bulgu"), other = QStringLiteral("öteki bulgu"),
                      third = QStringLiteral("üçüncü bulgu");
        // With no run error the findings keep their order. The first is reworded, the second has
        // no known wording and stays as it is.
        QTest::newRow("no run error: findings only, told in the learner's words")
            << DiagnosticList{finding(0, "Beklenmeyen girinti"), finding(1, one)} << QString()
            << QString()
            << QStringList{"1: Bu satır gereksiz yere içeri girintili yazılmış; üstündeki satırla "
                           "aynı hizadan "
                           "başlatın.",
                           "2: şu bulgu"}
            << -1;
        QTest::newRow("harmless findings are not shown")
            << DiagnosticList{finding(0, "Wildcard import from a library not allowed",
                                      "reportWildcardImportFromLibrary"),
                              finding(1, "Dize sabit değerinde desteklenmeyen kaçış dizisi",
                                      "reportInvalidStringEscapeSequence")}
            << QString() << QString() << QStringList{} << -1;
        // The run's row comes first, whatever line the checker's findings stand on.
        QTest::newRow("the finding on the failing line takes the explanation, first")
            << DiagnosticList{finding(0, one), finding(2, other), finding(2, third)} << division
            << divisionSource
            << QStringList{"3: Sıfıra bölünmez.", "1: şu bulgu", "3: üçüncü bulgu"} << 0;
        QTest::newRow("without a finding there the run's row comes first")
            << DiagnosticList{finding(0, one), finding(4, other)} << division << divisionSource
            << QStringList{"3: print(a / b)\nSıfıra bölünmez.", "1: şu bulgu", "5: öteki bulgu"}
            << 0;
        QTest::newRow("alone") << DiagnosticList{} << division << divisionSource
                               << QStringList{"3: print(a / b)\nSıfıra bölünmez."} << 0;
        QTest::newRow("a syntax error takes the syntax finding before its line")
            << DiagnosticList{finding(0, one, "reportUndefinedVariable"),
                              finding(1, "İfade bekleniyor"), finding(5, other)}
            << syntax(4, "toplam = (a +", "SyntaxError: '(' was never closed") << QString()
            << QStringList{"4: '(' kapanmamış.", "1: şu bulgu", "6: öteki bulgu"} << 0;
        // What the parser's recovery found after a bracket never closed follows from it;
        // a fault before it stands on its own.
        QTest::newRow("a dictionary over several lines, never closed")
            << DiagnosticList{finding(0, one, "reportUndefinedVariable"),
                              finding(3, "Sözlük girdileri anahtar/değer "
                                         "çiftleri içermelidir"),
                              finding(1, "\"{\" kapatılmadı"),
                              finding(5, "Deyimler yeni satırlarla veya noktalı virgüllerle "
                                         "ayrılarak belirtilmelidir"),
                              finding(6, other, "reportUndefinedVariable")}
            << syntax(2, "notlar = {", "SyntaxError: '{' was never closed")
            << "x = yok\nnotlar = {\n    \"ali\": 70,\n    \"ayşe\" 85\n\nfor ad in notlar:\n    "
               "print(ad)\n"
            << QStringList{"2: '{' kapanmamış.", "1: şu bulgu"} << 0;
        QTest::newRow("a conditional expression in a bracket never closed")
            << DiagnosticList{finding(2, "\"else\" bekleniyordu"),
                              finding(1, "\"(\" ifadesi kapatılmadı"),
                              finding(3, "Deyimler yeni satırlarla veya noktalı virgüllerle "
                                         "ayrılarak belirtilmelidir")}
            << syntax(2, "sonuc = (\"genç\" if yas < 18", "SyntaxError: '(' was never closed")
            << "yas = 15\nsonuc = (\"genç\" if yas < 18\nprint(sonuc)\n"
            << QStringList{"2: '(' kapanmamış."} << 0;
        QTest::newRow("a fault after the broken statement stays")
            << DiagnosticList{finding(0, "\":\" bekleniyordu"), finding(1, third),
                              finding(2, one, "reportUndefinedVariable")}
            << syntax(1, "if x = 5:", "SyntaxError: invalid syntax")
            << "if x = 5:\n    print(x)\nprint(yok)\n"
            << QStringList{"1: Karşılaştırma için = değil == kullanılır; tek = bir değişkene değer "
                           "verir.",
                           "3: şu bulgu"}
            << 0;
        QTest::newRow("a broken definition takes the calls of its name along")
            << DiagnosticList{finding(0, "Parametre adı bekleniyordu"),
                              finding(2, other, "reportCallIssue"),
                              finding(3, one, "reportUndefinedVariable")}
            << syntax(1, "def alan(class, boy):", "SyntaxError: invalid syntax")
            << "def alan(class, boy):\n    return 1\nprint(alan(2, 3))\nprint(yok)\n"
            << QStringList{"1: 'class' Python'un kendine ayırdığı bir sözcük; değişken ya da "
                           "parametre adı olarak "
                           "kullanılamaz. Başka bir ad seçin (örneğin 'class_').",
                           "4: şu bulgu"}
            << 0;
        QTest::newRow("the checker's fix wins over the table's general words")
            << DiagnosticList{finding(0, "\"(\" bekleniyordu")}
            << syntax(1, "a b c", "SyntaxError: invalid syntax") << "a b c\n"
            << QStringList{"1: Bu satırda '(' işareti eksik."} << 0;
        // The source line shows the bracket closed, so the checker's claim does not hold there and
        // is not repeated. With nothing better at hand, the general row is used.
        QTest::newRow("a bracket the checker calls open, closed on the line: the table's words")
            << DiagnosticList{finding(0, "\"(\" ifadesi kapatılmadı")}
            << syntax(1, "a b (c)", "SyntaxError: invalid syntax") << "a b (c)\n"
            << QStringList{"1: Genel yazım hatası."} << 0;
        QTest::newRow("a run-time error never takes a finding of another line")
            << DiagnosticList{finding(1, "İfade bekleniyor")} << division << divisionSource
            << QStringList{"3: print(a / b)\nSıfıra bölünmez.",
                           "2: Burada bir değer ya da ifade bekleniyordu; satırda eksik ya da "
                           "fazla bir işaret var."}
            << 0;
        // The table has no row for WeirdError. The finding on that line says more than the raw
        // message, so it stays and the run adds no row.
        QTest::newRow("an unexplained traceback leaves the finding on its line")
            << DiagnosticList{finding(2, one)} << runtime(3, "f()", "WeirdError: boom") << QString()
            << QStringList{"3: şu bulgu"} << -1;
        // Here nothing else would tell the learner that the run failed, so the last line of the
        // traceback is shown untranslated and counts as the run's row.
        QTest::newRow("an unexplained traceback alone: its last line on its line")
            << DiagnosticList{} << runtime(3, "f()", "WeirdError: boom") << QString()
            << QStringList{"3: f()\nWeirdError: boom"} << 0;
        // Text on the error output need not be an error. With no line to put it on and findings to
        // show, it is left out.
        QTest::newRow("error output without a line beside findings adds nothing")
            << DiagnosticList{finding(0, one)} << QStringLiteral("uyarı: bir şey\n") << QString()
            << QStringList{"1: şu bulgu"} << -1;
        // The traceback would be translated if it stood alone; the ^C at its end marks a run the
        // learner stopped, and then even a known error is passed over.
        QTest::newRow("an interrupted run explains nothing")
            << DiagnosticList{finding(2, one)} << division + "^C" << divisionSource
            << QStringList{"3: şu bulgu"} << -1;
        // The misspelt keyword can be found because the source is given. The row about = in a
        // condition and this one show the same general message ending in different advice.
        QTest::newRow("the table's general words give way to the source line")
            << DiagnosticList{} << syntax(2, "whlie x < 3:", "SyntaxError: invalid syntax")
            << "x = 0\nwhlie x < 3:\n"
            << QStringList{"2: whlie x < 3:\n'whlie' yerine 'while' yazılmalı. Python'un anahtar "
                           "sözcükleri tam "
                           "olarak doğru yazılmalıdır."}
            << 0;
        // The value comes from the message itself, which is why no source is needed. The comma is
        // read as a decimal sign and the advice shows the number with a point: 3,5 becomes 3.5.
        QTest::newRow("a decimal comma")
            << DiagnosticList{}
            << runtime(1, "sayi = int(\"3,5\")",
                       "ValueError: invalid literal for int() with base 10: '3,5'")
            << QString()
            << QStringList{"1: sayi = int(\"3,5\")\n'3,5' bir tam sayı değil, ondalıklı bir sayı. "
                           "int() ondalıklı "
                           "sayıları çeviremez: float() kullanın ve ondalık ayırıcı olarak virgül "
                           "değil nokta yazın (3.5)."}
            << 0;
        // Three digits after the point make this a thousands separator, so the advice is 1000 and
        // not float() as in the case before.
        QTest::newRow("a thousands point")
            << DiagnosticList{}
            << runtime(1, "n = int(\"1.000\")",
                       "ValueError: invalid literal for int() with base 10: '1.000'")
            << QString()
            << QStringList{"1: n = int(\"1.000\")\n'1.000' bir tam sayıya çevrilemiyor: Python "
                           "sayılarda binlik "
                           "ayırıcı kullanmaz. Sayıyı ayırıcısız yazın (1000)."}
            << 0;
        QTest::newRow("a name spelt with a Turkish letter")
            << DiagnosticList{} << runtime(2, "print(yaş)", "NameError: name 'yaş' is not defined")
            << "yas = 12\nprint(yaş)\n"
            << QStringList{"2: print(yaş)\n'yaş' adında bir değişken ya da fonksiyon yok. Bunu mu "
                           "demek istediniz: "
                           "'yas'? Python büyük-küçük harfi ve Türkçe harfleri (ı, i, ş, ğ...) "
                           "ayrı sayar."}
            << 0;
        // No name in the program comes near kırmızı, so instead of a suggestion the text offers
        // quotes, with the word already set in them.
        QTest::newRow("text without its quotes")
            << DiagnosticList{}
            << runtime(1, "renk = kırmızı", "NameError: name 'kırmızı' is not defined")
            << "renk = kırmızı\n"
            << QStringList{"1: renk = kırmızı\n'kırmızı' adında bir değişken ya da fonksiyon "
                           "tanımlanmamış. Adı doğru "
                           "yazdığınızdan ve kullanmadan önce ona bir değer verdiğinizden emin "
                           "olun; bir metin yazmak "
                           "istediyseniz onu tırnak içine alın: \"kırmızı\"."}
            << 0;
        // The table has no row for AssertionError, yet the row is an explained one with the
        // learner's message at its end. The apostrophe in 18'den must not cut that message short.
        QTest::newRow("an assert with the learner's own message")
            << DiagnosticList{}
            << runtime(2, "assert yas > 18, \"Yaş 18'den büyük olmalı\"",
                       "AssertionError: Yaş 18'den büyük olmalı")
            << "yas = 10\nassert yas > 18, \"Yaş 18'den büyük olmalı\"\n"
            << QStringList{"2: assert yas > 18, \"Yaş 18'den büyük olmalı\"\nassert ile kontrol "
                           "ettiğiniz koşul doğru "
                           "çıkmadı; programın iletisi: Yaş 18'den büyük olmalı"}
            << 0;
        // The counterpart of the two number cases: 'on' looks like neither form, so the table's
        // text is used with the value in place of 'METİN'.
        QTest::newRow("other text keeps the table's words")
            << DiagnosticList{}
            << runtime(1, "n = int(\"on\")",
                       "ValueError: invalid literal for int() with base 10: 'on'")
            << QString() << QStringList{"1: n = int(\"on\")\n'on' sayı değil."} << 0;
    }
    void rows()
    {
        QFETCH(DiagnosticList, checker);
        QFETCH(QString, runError);
        QFETCH(QString, source);
        QFETCH(QStringList, shown);
        QFETCH(int, runRow);
        const ExplainedRows r = explainRows(checker, runError, kFile, source, table());
        QCOMPARE(rowsOf(r), shown);
        // Origins run parallel to the rows, and the checks below index both with runRow.
        QCOMPARE(r.origins.size(), r.rows.size());
        QCOMPARE(r.runRow, runRow);
        if (runRow >= 0) {
            // Either origin will do, since the run's row may be translated or, as for WeirdError,
            // shown in Python's words.
            QVERIFY(r.origins[runRow] == TextOrigin::RunExplained
                    || r.origins[runRow] == TextOrigin::RunUntranslated);
            // When the row took over a finding from another line, both ends of the range have to
            // move; otherwise the mark would stretch over several lines.
            QCOMPARE(r.rows[runRow].range.start.line, r.rows[runRow].range.end.line);
        }
    }

    // The type checker's words for the faults beginners meet, with their names and values.
    void checkerTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text"); // empty: the finding keeps its words
        // print appears nowhere in the source, so the built-in names must be among the candidates
        // along with the program's own.
        QTest::newRow("misspelt built-in")
            << "\"pirnt\" tanımlanmadı"
            << "pirnt(1)\n"
            << "'pirnt' adında bir değişken ya da fonksiyon yok. Bunu mu demek istediniz: 'print'? "
               "Python "
               "büyük-küçük harfi ve Türkçe harfleri (ı, i, ş, ğ...) ayrı sayar.";
        QTest::newRow("name spelt with a Turkish letter")
            << "\"yaş\" tanımlanmadı"
            << "yas = 12\nprint(yaş)\n"
            << "'yaş' adında bir değişken ya da fonksiyon yok. Bunu mu demek istediniz: 'yas'? "
               "Python "
               "büyük-küçük harfi ve Türkçe harfleri (ı, i, ş, ğ...) ayrı sayar.";
        // Python's own words True, False and None are looked up as well, and here letter case is
        // the one difference.
        QTest::newRow("keyword in other case")
            << "\"true\" tanımlanmadı"
            << "x = true\n"
            << "'true' adında bir değişken ya da fonksiyon yok. Bunu mu demek "
               "istediniz: 'True'? Python büyük-küçük harfi ve Türkçe harfleri "
               "(ı, i, ş, ğ...) ayrı sayar.";
        // The checker speaks of the literal values; the learner gets the kinds behind them, so
        // Literal['Yaş: '] becomes text and Literal[12] a whole number.
        QTest::newRow("text plus number")
            << "İşleç \"+\", \"Literal['Yaş: ']\" ve \"Literal[12]\" türleri için desteklenmiyor"
            << QString()
            << "'+' işlemi metin (str) ile tam sayı (int) arasında yapılamaz. Metni sayıya "
               "çevirmek için int() ya "
               "da float(), sayıyı metne çevirmek için str() kullanın.";
        // The message has a second line with the checker's reasoning. It is dropped, and so is the
        // parameter name obj, which the learner never wrote.
        QTest::newRow("len of a number")
            << "\"Literal[5]\" türünde bağımsız değişken, \"len\" işlevi içinde \"Sized\" "
               "türündeki \"obj\" "
               "parametresine atanamaz\n  \"Literal[5]\", \"Sized\" ile uyumlu değil"
            << QString()
            << "'len' fonksiyonuna tam sayı (int) türünde bir değer verilmiş; burada 'Sized' "
               "türünde bir değer "
               "bekleniyor.";
        QTest::newRow("attribute of None")
            << "Sınıf \"None\" için \"append\" özniteliğine erişilemiyor" << QString()
            << "boş değer (None) türündeki bir değerin 'append' adında bir özelliği ya da metodu "
               "yok.";
        // This finding speaks of a bracket left open. It must not be mixed up with "\"(\"
        // bekleniyordu" in rows_data(), where the bracket is missing altogether.
        QTest::newRow("unclosed bracket, normalised")
            << "\"(\" ifadesi kapatılmadı" << QString()
            << "Açtığınız '(' hiç kapatılmamış. Her açılan parantezin bir "
               "kapanışı olmalı.";
        // The colon the checker asks for, read from the line it stands on.
        QTest::newRow("colon missing")
            << "\":\" bekleniyordu"
            << "if sayı > 5\n"
            << "Bu satırın sonunda iki nokta (:) eksik. if, for, while, def ve else "
               "satırları : ile biter.";
        // The checker sends the same message as in the case before, but the line does end in a
        // colon. Saying that it is missing would mislead, so the = in the condition is blamed.
        QTest::newRow("colon there, = in the condition")
            << "\":\" bekleniyordu"
            << "if sayı = 5:\n"
            << "Karşılaştırma için = değil == kullanılır; tek = bir değişkene değer verir.";
        // The third reading of the same message: a semicolon stands where the colon belongs, so
        // the learner is told to replace it and not to add a sign.
        QTest::newRow("semicolon for the colon")
            << "\":\" bekleniyordu"
            << "while i < 3;\n"
            << "Satırın sonuna noktalı virgül (;) değil iki nokta (:) konur. if, "
               "for, while, def ve else satırları : ile biter.";
        // The checker's words it never put into Turkish.
        QTest::newRow("sublist parameters")
            << "Sublist parameters are not supported in Python 3.x" << QString()
            << "Fonksiyonun parametreleri parantez içinde gruplanamaz; her parametreye ayrı bir ad "
               "verin, örneğin "
               "def f(x, a, b):";
        // The name from the English message has to turn up in the Turkish text, here twice.
        QTest::newRow("nonlocal without a binding")
            << "No binding for nonlocal \"sayac\" found" << QString()
            << "nonlocal 'sayac' satırı dıştaki bir fonksiyonun değişkenini ister, ama dıştaki "
               "fonksiyonlarda "
               "'sayac' adında bir değişken yok. Programın ana bölümündeki bir değişken için "
               "global yazılır.";
        QTest::newRow("global twice")
            << "\"x\" was already declared global" << QString()
            << "'x' için global satırı iki kez yazılmış; bir kez yazmanız yeter.";
        // An English message must not reach the learner even when no row knows it, so a general
        // Turkish sentence takes its place.
        QTest::newRow("English words no row knows")
            << "Pyright comment must be followed by a directive" << QString()
            << "Tür denetleyicisi bu satırda Python'un kabul etmeyebileceği bir yazım buldu; "
               "satırı dikkatle gözden "
               "geçirin.";
        QTest::newRow("the assistant's indentation words stay")
            << "Girintisizlik beklenmiyor" << QString() << QString();
        // Unlike unknown English words, unknown Turkish ones can be read by the learner and are
        // left alone.
        QTest::newRow("unknown Turkish finding stays")
            << "Bambaşka bir bulgu" << QString() << QString();
    }
    void checkerTexts()
    {
        QFETCH(QString, message);
        QFETCH(QString, source);
        QFETCH(QString, text);
        const std::optional<QString> got = learnerCheckerText(finding(0, message), source);
        // No text and an empty text count as the same here, which is how the empty column stands
        // for a finding that keeps its words.
        QCOMPARE(got.value_or(QString()), text);
    }

    // The same fault reads the same after a Run (the traceback's row) and after a check
    // (the type checker's row on that line).
    void oneFaultReadsAlikeOnBothRoads_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("line"); // 1-based
        QTest::addColumn<QString>("runError");
        QTest::addColumn<QString>("finding");
        QTest::newRow("misspelt built-in")
            << "pirnt(1)\n"
            << 1 << runtime(1, "pirnt(1)", "NameError: name 'pirnt' is not defined")
            << "\"pirnt\" tanımlanmadı";
        QTest::newRow("a Turkish letter")
            << "yas = 12\nprint(yaş)\n"
            << 2 << runtime(2, "print(yaş)", "NameError: name 'yaş' is not defined")
            << "\"yaş\" tanımlanmadı";
        QTest::newRow("a keyword in other letter case")
            << "x = true\n"
            << 1 << runtime(1, "x = true", "NameError: name 'true' is not defined")
            << "\"true\" tanımlanmadı";
        QTest::newRow("text without its quotes")
            << "renk = kırmızı\n"
            << 1 << runtime(1, "renk = kırmızı", "NameError: name 'kırmızı' is not defined")
            << "\"kırmızı\" tanımlanmadı";
        QTest::newRow("= in a condition")
            << "sayı = 4\nif sayı = 5:\n    print(1)\n"
            << 2 << syntax(2, "if sayı = 5:", "SyntaxError: invalid syntax")
            << "\":\" bekleniyordu";
        QTest::newRow("semicolon for the colon")
            << "i = 0\nwhile i < 3;\n    i += 1\n"
            << 2 << syntax(2, "while i < 3;", "SyntaxError: invalid syntax")
            << "\":\" bekleniyordu";
    }
    void oneFaultReadsAlikeOnBothRoads()
    {
        QFETCH(QString, source);
        QFETCH(int, line);
        QFETCH(QString, runError);
        QFETCH(QString, finding);
        // Without any findings the traceback has to explain itself, so the run's text owes nothing
        // to the checker's words.
        const ExplainedRows run = explainRows({}, runError, kFile, source, table());
        QCOMPARE(int(run.rows.size()), 1);
        // With no finding to take over, the message opens with the source line. The last section
        // leaves the explanation alone: "pirnt(1)\n'pirnt' adında ..." gives the part after the
        // line break.
        const QString afterRun = run.rows.front().message.section(QLatin1Char('\n'), -1);
        const std::optional<QString> afterCheck =
            learnerCheckerText(::finding(line - 1, finding), source);
        // Has to come before the comparison, which reads the value without asking whether there is
        // one.
        QVERIFY(afterCheck.has_value());
        QCOMPARE(afterRun, *afterCheck);
    }

    void closestName_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("meant"); // empty: none
        // Two neighbouring letters changed places, the commonest slip in typing, and this is still
        // close enough.
        QTest::newRow("swap") << "pirnt"
                              << "print";
        QTest::newRow("letter case") << "Print"
                                     << "print";
        // The dotted capital İ has to count as the plain i, which ordinary lower-casing does not
        // ensure.
        QTest::newRow("dotted capital I") << "İnput"
                                          << "input";
        // On a Turkish keyboard ı and i are separate keys, so a word that differs in nothing else
        // must be found.
        QTest::newRow("dotless i") << "prınt"
                                   << "print";
        // The nearest candidate by its beginning is len, but lenght is three letters longer, so
        // nothing is suggested.
        QTest::newRow("two edits in a long word") << "lenght"
                                                  << "";
        // topla and tuple differ in two of five letters. Such a distance would turn a sensible
        // name of the learner's into a wrong suggestion.
        QTest::newRow("short words stay apart") << "topla"
                                                << "";
        // A word that is itself a candidate is not misspelt, so it yields nothing, not itself.
        QTest::newRow("itself") << "print"
                                << "";
    }
    void closestName()
    {
        QFETCH(QString, word);
        QFETCH(QString, meant);
        // len and tuple are here as near misses; the cases above must not end on either.
        const QStringList candidates{"print", "input", "len", "tuple"};
        QCOMPARE(kelva::run::closestName(word, candidates).value_or(QString()), meant);
    }
};

QTEST_GUILESS_MAIN(TestExplanation)
#include "tst_explanation.moc"
