/*
 * Turns the type checker's JSON report into diagnostics and rewords their messages for a learner.
 * parseTypeCheckReport builds findings through record, which first brings message and rule to one
 * settled wording, and then drops those that do not stop a program from running. Rewording is a
 * separate step on one finding: learnerCheckerText tries two special cases, then a table of
 * patterns, then a general sentence for English messages. namesTheFix relies on it to judge
 * whether the result is specific enough. The tables and compiled patterns are constant, and the
 * patterns expect messages that have already been normalised.
 */
#include "run/typecheckreport.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "run/learnertexts.h"
#include "run/sourcehints.h"

#include <QHash>
#include <QRegularExpression>

namespace kelva::run {

namespace {

using json = nlohmann::json;

// Maps a complete checker message to the wording used from then on. The lookup is exact, so a
// message with a single extra character passes unchanged. The replacements are not keys
// themselves, so a second pass changes nothing.
const QHash<QString, QString> &messageTable()
{
    // The first entry must yield exactly unclosedParenthesisText(), because the type check job
    // compares messages with that text to decide whether to wait for the run's traceback.
    static const QHash<QString, QString> table = {
        {QStringLiteral("\"(\" kapatılmadı"), unclosedParenthesisText()},
        {QStringLiteral("Girintili blok bekleniyordu"),
         QStringLiteral("Girintili kod bloğu bekleniyor")},
        {QStringLiteral("Girintiyi kaldırma beklenmiyordu"),
         QStringLiteral("Girintisizlik beklenmiyor")},
    };
    return table;
}

// Rules the type checker split off its general type-issue rule.
const QHash<QString, QString> &ruleTable()
{
    // The lambda runs once, on the first call. A rule that is not listed has no entry and keeps
    // its own name.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const char *rule :
             {"reportAbstractUsage", "reportArgumentType", "reportAssertTypeFailure",
              "reportAssignmentType", "reportAttributeAccessIssue", "reportCallIssue",
              "reportInconsistentOverload", "reportIndexIssue", "reportInvalidTypeArguments",
              "reportInvalidTypeForm", "reportNoOverloadImplementation", "reportOperatorIssue",
              "reportRedeclaration", "reportReturnType"})
            t.insert(QLatin1String(rule), QStringLiteral("reportGeneralTypeIssues"));
        return t;
    }();
    return table;
}

// A checker type as a learner names it: literal values by their kind.
QString typeName(QString type)
{
    // The brackets are matched up to the last one, so the capture holds the whole inside:
    // Literal[5] gives 5 and Literal['a'] gives 'a' with its quotes, which the tests below need.
    static const QRegularExpression literal(QStringLiteral("^Literal\\[(.*)\\]$"));
    const QRegularExpressionMatch m = literal.match(type);
    if (m.hasMatch()) {
        // The kind is read from how the value is written: a leading quote means str, True or False
        // means bool, and what remains is taken as int. The type is then replaced by that plain
        // name, so the lookup below handles it like a declared type.
        const QString v = m.captured(1);
        if (v.startsWith(u'\'') || v.startsWith(u'"'))
            type = QStringLiteral("str");
        else if (v == QLatin1String("True") || v == QLatin1String("False"))
            type = QStringLiteral("bool");
        else
            type = QStringLiteral("int");
    }
    // Type arguments are cut off for the lookup only: list[int] is looked up as list and becomes
    // "liste (list)".
    const QString base = type.section(QLatin1Char('['), 0, 0);
    static const QHash<QString, QString> names = {{"str", "metin (str)"},
                                                  {"int", "tam sayı (int)"},
                                                  {"float", "ondalıklı sayı (float)"},
                                                  {"bool", "mantıksal değer (bool)"},
                                                  {"list", "liste (list)"},
                                                  {"dict", "sözlük (dict)"},
                                                  {"tuple", "demet (tuple)"},
                                                  {"set", "küme (set)"},
                                                  {"None", "boş değer (None)"},
                                                  {"type[int]", "int"}};
    // A type without an entry is shown in quotes with its arguments kept, so Foo[int] becomes
    // 'Foo[int]'. Callers can therefore rely on getting a non-empty phrase for a non-empty type.
    const auto it = names.constFind(base);
    return it != names.constEnd() ? *it : QStringLiteral("'%1'").arg(type);
}

// Puts a name or sign from the program in single quotes, so that it stands apart from the Turkish
// sentence around it. Quotes already inside the text are left alone.
QString q(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

using Rewrite = QString (*)(const QRegularExpressionMatch &, const QString &source);

// One kind of checker message and the function that words it anew. The rewrites are lambdas
// without captures, since only those convert to the plain function pointer; whatever a rewrite
// needs must come through its two parameters.
struct CheckerRow
{
    // UTF-8 text, because the patterns hold Turkish letters; it has to be decoded as such before
    // it is compiled.
    const char *pattern;
    // Called only after the row's own pattern has matched, so the capture numbers it uses are
    // those of that pattern. Changing the groups of a pattern means changing its rewrite too.
    Rewrite rewrite;
};

// Rows are tried from top to bottom and the first match wins, so a broad pattern must stand below
// a narrower one that it would also match. A pattern without a closing $ accepts messages that go
// on with further detail, which is then dropped.
const CheckerRow kCheckerRows[] = {
    {"^\"(.+?)\" tanımlanmadı$",
     [](const QRegularExpressionMatch &m, const QString &source) {
         // The one row that needs the program's source. learnerCheckerText has already dealt with
         // names that were meant as quoted text, so this handles the remaining unknown names.
         return unknownNameText(m.captured(1), source);
     }},
    {"^İşleç \"(.+?)\", \"(.+?)\" ve \"(.+?)\" türleri için desteklenmiyor$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The names are computed first because the hint below compares them. For "+" with
         // Literal['3'] and Literal[5], a is "metin (str)" and b is "tam sayı (int)".
         const QString a = typeName(m.captured(2)), b = typeName(m.captured(3));
         // The three values go into one arg call, which fills the markers in a single pass. With
         // chained calls, a value that itself held something like %2 would be filled in again.
         QString text =
             QStringLiteral("%1 işlemi %2 ile %3 arasında yapılamaz.").arg(q(m.captured(1)), a, b);
         // Advice on int(), float() and str() helps only when exactly one side is text. Two texts
         // give equal names and get no hint, and list[str] is named "liste (list)", so it does not
         // count as text.
         if (a != b && (a.contains(QLatin1String("(str)")) || b.contains(QLatin1String("(str)"))))
             text += QStringLiteral(" Metni sayıya çevirmek için int() ya da float(), sayıyı "
                                    "metne çevirmek için str() kullanın.");
         return text;
     }},
    {"^İşleç \"(.+?)\", \"(.+?)\" türü için desteklenmiyor$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 işlemi %2 türündeki bir değerle yapılamaz.")
             .arg(q(m.captured(1)), typeName(m.captured(2)));
     }},
    {"^Sınıf \"(.+?)\" için \"(.+?)\" özniteliğine erişilemiyor$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // For class "int" and attribute "append" this names the type as "tam sayı (int)" and the
         // attribute as 'append'.
         return QStringLiteral("%1 türündeki bir değerin %2 adında bir özelliği ya da metodu yok.")
             .arg(typeName(m.captured(1)), q(m.captured(2)));
     }},
    {"^\"(.+?)\", \"(.+?)\" modülünün bilinen bir özniteliği değil$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The captures are used in reverse order: the message names the member first and the
         // module second, while the Turkish sentence starts with the module. "sqr", "math" becomes
         // "'math' modülünde 'sqr' adında ...".
         return QStringLiteral(
                    "%1 modülünde %2 adında bir fonksiyon ya da değer yok; adını kontrol edin.")
             .arg(q(m.captured(2)), q(m.captured(1)));
     }},
    {"^\"(.+?)\" alma simgesi bilinmiyor$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("İçe aktarmak istediğiniz %1 bu modülde yok; adını kontrol edin.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" adlı içeri aktarma çözümlenemedi$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral(
                    "%1 adında bir modül bulunamadı. Adını doğru yazdığınızdan ve modülün "
                    "kurulu olduğundan emin olun.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" türündeki nesne çağrılamaz$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 türündeki bir değer fonksiyon gibi çağrılamaz. Arkasındaki "
                               "parantezi kaldırın ya da bu adı başka bir değer için kullanmayın.")
             .arg(typeName(m.captured(1)));
     }},
    {"^\"(.+?)\" türündeki nesne alt simgeleştirilebilir değil$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral(
                    "%1 türündeki bir değerin elemanlarına köşeli parantezle ulaşılamaz.")
             .arg(typeName(m.captured(1)));
     }},
    {"^\"__(get|set|del)item__\" metodu \"(.+?)\" türü üzerinde tanımlanmadı$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // __getitem__ is reading an element; __setitem__ and __delitem__ share the sentence about
         // changing or deleting. The type is the second capture because the first holds get, set
         // or del.
         return m.captured(1) == QLatin1String("get")
                    ? QStringLiteral(
                          "%1 türündeki bir değerin elemanlarına köşeli parantezle ulaşılamaz.")
                          .arg(typeName(m.captured(2)))
                    : QStringLiteral(
                          "%1 türündeki bir değerin elemanları değiştirilemez ya da silinemez.")
                          .arg(typeName(m.captured(2)));
     }},
    {"^\"(.+?)\" türünde bağımsız değişken, \"(.+?)\" işlevi içinde \"(.+?)\" türündeki \"(.+?)\" "
     "parametresine atanamaz",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The first capture is the type that was passed, the second the function and the third
         // the expected type. The parameter's name, the fourth, is left out. Passing
         // "Literal['a']" where f wants "int" gives 'f', "metin (str)" and "tam sayı (int)".
         return QStringLiteral(
                    "%1 fonksiyonuna %2 türünde bir değer verilmiş; burada %3 türünde bir "
                    "değer bekleniyor.")
             .arg(q(m.captured(2)), typeName(m.captured(1)), typeName(m.captured(3)));
     }},
    {"^\"(.+?)\" için aşırı yüklemelerin hiçbiri sağlanan bağımsız değişkenlerle eşleşmiyor",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The pattern is open at its end, so a list of argument types after this phrase does not
         // keep the row from matching.
         return QStringLiteral("%1 fonksiyonuna verilen değerlerin sayısı ya da türü uygun değil.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" parametresi için bağımsız değişken eksik$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("Fonksiyon çağrılırken %1 parametresine bir değer verilmemiş.")
             .arg(q(m.captured(1)));
     }},
    {"^(.+?) parametrelerinin bağımsız değişkenleri eksik$",
     [](const QRegularExpressionMatch &m, const QString &) {
         QString names = m.captured(1);
         // The capture is a list whose names already carry double quotes, such as "a", "b".
         // Swapping the quote signs gives 'a', 'b', whereas q() would put one more pair around the
         // whole list.
         names.replace(u'"', u'\'');
         return QStringLiteral("Fonksiyon çağrılırken %1 parametrelerine değer verilmemiş.")
             .arg(names);
     }},
    {"^(\\d+) konumsal bağımsız değişken bekleniyordu$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // This wording is for too many values, and the number is the limit. The next row, with
         // "tane daha", is the opposite case, where the number is how many are still missing.
         return QStringLiteral("Bu fonksiyon en çok %1 değer alıyor; çağrıda fazla değer verilmiş.")
             .arg(m.captured(1));
     }},
    {"^(\\d+) tane daha konumsal bağımsız değişken bekleniyordu$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("Fonksiyona %1 değer daha verilmesi gerekiyor.").arg(m.captured(1));
     }},
    {"^\"(.+?)\" adlı parametre yok$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("Fonksiyonun %1 adında bir parametresi yok.").arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" parametresi zaten atanmış$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 parametresine iki kez değer verilmiş.").arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" bağlı değil$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The checker's definite and "probably" forms of an unbound variable end in the same
         // careful sentence, here and in the row below.
         return QStringLiteral("%1 değişkeni burada kullanılmadan önce bir değer almamış olabilir.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" muhtemelen bağlı değil$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 değişkeni burada kullanılmadan önce bir değer almamış olabilir.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" (ifadesi )?kapatılmadı$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The word "ifadesi" is optional because normalisation adds it for "(" while messages
         // about other brackets can arrive without it. Without the optional group the normalised
         // "(" message would match no row.
         return QStringLiteral(
                    "Açtığınız %1 hiç kapatılmamış. Her açılan parantezin bir kapanışı olmalı.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" bekleniyordu$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // A missing ":" does not reach this row, as learnerCheckerText answers it earlier by
         // looking at the line. Other signs do: ")" gives "Bu satırda ')' işareti eksik."
         return QStringLiteral("Bu satırda %1 işareti eksik.").arg(q(m.captured(1)));
     }},
    {"^Deyimler yeni satırlarla veya noktalı virgüllerle ayrılarak belirtilmelidir$",
     [](const QRegularExpressionMatch &, const QString &) {
         // This message and the next row's are listed as general in namesTheFix: the learner gets
         // a text for them, but it does not count as naming the fix. Changing the message in one
         // place requires the same change in the other.
         return QStringLiteral(
             "Bu satırda iki ayrı değer ya da komut yan yana yazılmış; aralarında "
             "bir virgül, işlem işareti ya da tırnak eksik olabilir.");
     }},
    {"^İfade bekleniyor$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Burada bir değer ya da ifade bekleniyordu; satırda eksik ya da fazla "
             "bir işaret var.");
     }},
    {"^Beklenmeyen girinti$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("Bu satır gereksiz yere içeri girintili yazılmış; üstündeki satırla "
                               "aynı hizadan başlatın.");
     }},
    {"^Girintisiz miktar önceki girintiyle eşleşmiyor$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Bu satırın girintisi üstteki blokların hiçbiriyle aynı hizada değil.");
     }},
    {"^Girinti içinde sekmelerin ve boşlukların kullanımı tutarsız$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("Girintide sekme (Tab) ve boşluk karışık kullanılmış; bütün "
                               "girintileri 4 boşlukla yazın.");
     }},
    {"^Sabit değerli dize sonlandırılmamış$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("Bu satırdaki metnin tırnağı kapatılmamış; metin hangi tırnakla "
                               "başladıysa onunla bitmeli.");
     }},
    {"^Belirteçte geçersiz \"(.*)\" karakteri var",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The capture may be empty, unlike in the other rows, so the sentence still appears when
         // the character does not show; the parentheses then hold just the quotes.
         return QStringLiteral("Satırda Python'un tanımadığı bir karakter var (%1). Belgeden "
                               "kopyalanan kıvrık tırnak ya da görünmez bir işaret olabilir; "
                               "satırı klavyeden yeniden yazın.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" yalnızca bir işlev içinde kullanılabilir$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 yalnızca bir fonksiyonun içinde kullanılabilir.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" yalnızca bir döngü içinde kullanılabilir$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 yalnızca bir döngünün içinde kullanılabilir.")
             .arg(q(m.captured(1)));
     }},
    {"^İfade, atama hedefi olamaz$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("Eşittirin solunda bir değişken adı olmalı; buraya değer atanamaz. "
                               "Karşılaştırmak istediyseniz == kullanın.");
     }},
    {"^(Modül|Parametre|Sınıf) adı bekleniyordu$|^Tanımlayıcı bekleniyordu$",
     [](const QRegularExpressionMatch &, const QString &) {
         // Two message forms share this row. In the second the group captures nothing, which is
         // why the rewrite uses no capture.
         return QStringLiteral("Burada bir ad bekleniyordu. Python'un kendine ayırdığı sözcükler "
                               "(class, for, def...) ad olarak kullanılamaz.");
     }},
    {"^Sözlük girdileri anahtar/değer çiftleri içermelidir$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("Sözlükte her anahtarla değerinin arasına iki nokta (:) konmalı.");
     }},
    {"^Sözlük anahtarı karmalanabilir olmalıdır$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Değiştirilebilen bir değer (örneğin liste) sözlük anahtarı olamaz.");
     }},
    {"^Try deyimi en az bir except veya finally yan tümcesi içermelidir$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("try bloğunun ardından bir except ya da finally bloğu gelmeli.");
     }},
    {"^(\\d+) dizini (.+?) türü için aralık dışında$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // Only the index is shown, and the type in the second capture is dropped. An index of 5
         // gives "5 sıra numaralı eleman yok", followed by the reminder that counting starts at 0.
         return QStringLiteral("%1 sıra numaralı eleman yok; sıra numaraları 0'dan başlar.")
             .arg(m.captured(1));
     }},
    {"^Geçersiz özel durum sınıfı veya nesnesi$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("raise ile yalnızca bir hata sınıfı ya da nesnesi fırlatılabilir.");
     }},
    {"^İfade değeri kullanılmadı$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Bu satırdaki değer hiçbir yerde kullanılmıyor; bir değişkene atamayı ya "
             "da print() ile yazdırmayı unutmuş olabilirsiniz.");
     }},
    {"^\"(.+?)\" is assigned before global declaration$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // From here on many patterns are in English, for messages that arrive without a Turkish
         // wording. They have to be matched here, before the general sentence for English text at
         // the end of learnerCheckerText would take them.
         return QStringLiteral(
                    "%1 değişkenine global satırından önce değer verilmiş; global satırı "
                    "fonksiyonun en başına yazılmalı.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" is assigned before nonlocal declaration$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral(
                    "%1 değişkenine nonlocal satırından önce değer verilmiş; nonlocal satırı "
                    "fonksiyonun en başına yazılmalı.")
             .arg(q(m.captured(1)));
     }},
    {"^\"(.+?)\" was already declared (global|nonlocal)$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The second capture is the Python keyword, global or nonlocal, and goes in without
         // quotes as part of the phrase.
         return QStringLiteral("%1 için %2 satırı iki kez yazılmış; bir kez yazmanız yeter.")
             .arg(q(m.captured(1)), m.captured(2));
     }},
    {"^No binding for nonlocal \"(.+?)\" found$",
     [](const QRegularExpressionMatch &m, const QString &) {
         // The marker %1 stands twice in the sentence; one arg call fills both with the same name.
         return QStringLiteral(
                    "nonlocal %1 satırı dıştaki bir fonksiyonun değişkenini ister, ama dıştaki "
                    "fonksiyonlarda %1 adında bir değişken yok. Programın ana bölümündeki bir "
                    "değişken için global yazılır.")
             .arg(q(m.captured(1)));
     }},
    {"^Nonlocal declaration not allowed at module level$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "nonlocal yalnızca iç içe yazılmış bir fonksiyonun içinde kullanılabilir; "
             "programın ana bölümünde kullanılamaz.");
     }},
    {"^Sublist parameters are not supported in Python 3\\.x$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Fonksiyonun parametreleri parantez içinde gruplanamaz; her parametreye "
             "ayrı bir ad verin, örneğin def f(x, a, b):");
     }},
    {"^Comprehension cannot be used with other set entries$|^Anlama diğer küme girdileri ile "
     "kullanılamaz$",
     [](const QRegularExpressionMatch &, const QString &) {
         // The pattern lists an English and a Turkish form of the same message, so the learner
         // reads one text whichever of them arrives.
         return QStringLiteral(
             "Süslü parantezin içinde bir döngü (for) başka elemanlarla birlikte yazılmış; "
             "kapanmamış bir süslü parantez { olabilir.");
     }},
    {"^Key/value pairs are not allowed within a set$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Süslü parantezin içinde bazı elemanlar anahtar: değer biçiminde, bazıları "
             "değil; bir sözlükte her elemanın bir anahtarı ve değeri olmalı.");
     }},
    {"^Set entry must be hashable$|^Küme girdisi karmalanabilir olmalıdır$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Değiştirilebilen bir değer (örneğin liste) kümenin elemanı olamaz.");
     }},
    {"^Wildcard import not allowed within a class or function$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "'from modül import *' yalnızca programın en başında, bir fonksiyonun ya da "
             "sınıfın dışında yazılabilir.");
     }},
    {"^Use of \"async\" not allowed outside of async function$|^\"await\" allowed only within "
     "async function$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "await ve async yalnızca 'async def' ile tanımlanmış bir fonksiyonun içinde "
             "kullanılabilir.");
     }},
    {"^Expected expression in yield statement$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("yield'den sonra bir değer yazılmalı.");
     }},
    {"^Only one unpack operation allowed in list$|^Unpack operator not allowed within a set$"
     "|^Unpack is not allowed in this context$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("Yıldız (*) işareti burada kullanılamaz.");
     }},
    {"^Second argument to \"(isinstance|issubclass)\" must be a class or tuple of classes$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 fonksiyonunun ikinci değeri bir tür olmalı (örneğin int, str, "
                               "list); tırnak "
                               "içinde yazılmamalı.")
             .arg(q(m.captured(1)));
     }},
    {"^Object of type \"None\" cannot be used with \"with\"$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "with satırındaki değer boş değer (None); açılan dosyayı ya da nesneyi veren "
             "çağrıyı kontrol edin.");
     }},
    {"^Except clause is unreachable because exception is already handled$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Bu except bloğu hiç çalışmaz: üstteki bir except bu hatayı zaten yakalıyor. "
             "Özel hataları genel olanlardan önce yazın.");
     }},
    {"^Expression with type \"(.+?)\" cannot be assigned to target tuple",
     [](const QRegularExpressionMatch &, const QString &) {
         // The type captured by the pattern is not shown: the sentence speaks of the number of
         // names and values on the two sides of the equals sign.
         return QStringLiteral(
             "Eşittirin solundaki değişkenlerin sayısı sağdaki değerlerin sayısıyla aynı değil.");
     }},
    {"^(List|Tuple) expression not allowed in type expression$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "İki noktadan (:) sonra bir tür beklenir; bir değer atamak istediyseniz : değil = "
             "kullanın.");
     }},
    {"^Result of async function call is not used",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("Bir async fonksiyonun sonucu kullanılmamış; önüne await yazın.");
     }},
    {"^\"(.+?)\" is declared as Final and cannot be reassigned$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral(
                    "%1 değiştirilemez (Final) olarak tanımlanmış; ona yeniden değer verilemez.")
             .arg(q(m.captured(1)));
     }},
    {"^Enum member \"(.+?)\" is already declared$",
     [](const QRegularExpressionMatch &m, const QString &) {
         return QStringLiteral("%1 bu sınıfta iki kez tanımlanmış.").arg(q(m.captured(1)));
     }},
    {"^Match statements require Python 3\\.10 or newer$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "match deyimi Python 3.10 ve sonrasında vardır; seçili Python sürümünü kontrol edin.");
     }},
    {"^Yalnızca konum parametre ayırıcısı ilk parametre olarak kullanılamaz$",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral(
             "Fonksiyonun parantezinde yalnızca parametre adları virgülle ayrılarak yazılır.");
     }},
    {"^F dizesi içinde sonlandırılmamış ifade",
     [](const QRegularExpressionMatch &, const QString &) {
         return QStringLiteral("f-string içindeki süslü parantez kapatılmamış.");
     }},
};

// Reads a required text field. A missing key makes at() throw a JSON exception, and a value of
// another kind throws TypeCheckError with the key's name; parseTypeCheckReport passes both on as
// TypeCheckError.
QString text(const json &object, const char *key)
{
    const json &value = object.at(key);
    if (!value.is_string())
        throw TypeCheckError(std::string("not a text: ") + key);
    return QString::fromStdString(value.get<std::string>());
}

Position position(const json &object)
{
    Position p;
    p.line = object.at("line").get<int>();
    p.character = object.at("character").get<int>();
    return p;
}

// Builds one diagnostic from a finding. File, severity and message are required, while range and
// rule may be absent.
Diagnostic record(const json &object)
{
    Diagnostic d;
    d.file = text(object, "file");
    d.source = core::FindingSource::TypeCheck;
    d.severity = core::severityFromText(text(object, "severity"));
    d.message = text(object, "message");
    // A finding about the whole file (a program too large to analyse) comes without a
    // range: it stands on the first line.
    if (const auto range = object.find("range"); range != object.end() && !range->is_null()) {
        // Once a range is present it must be complete: a missing start or end throws instead of
        // falling back to the first line.
        d.range.start = position(range->at("start"));
        d.range.end = position(range->at("end"));
    } else {
        d.range.start = {0, 0};
        d.range.end = {0, 0};
    }
    // A finding without a rule leaves d.rule unset, and harmlessWhenRun then keeps it in the list.
    if (object.contains("rule"))
        d.rule = text(object, "rule");
    // Runs last, once message and rule are set, so that code comparing them later sees only the
    // settled wordings.
    normaliseTypeCheckRecord(d);
    return d;
}

} // namespace

namespace {

// Reduces a source line to its code, so that signs inside texts or comments are not mistaken for
// Python's own. For example, if ad = "a:b":  # not becomes if ad = "":
QString codeOf(const QString &line)
{
    static const QRegularExpression texts(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    QString code = line;
    // Texts are emptied before the comment is cut off. The other way round, a # inside a text such
    // as "#1" would cut away the rest of the code.
    code.replace(texts, QStringLiteral("\"\""));
    return code.section(QLatin1Char('#'), 0, 0).trimmed();
}

// What the checker's "a colon was expected" means on the line it stands on.
QString missingColonText(const QString &line)
{
    // The tests below look at the end of the line, so they need codeOf to have removed a trailing
    // comment and blanks.
    const QString code = codeOf(line);
    static const QRegularExpression condition(QStringLiteral("^(if|elif|while)\\b"));
    static const QRegularExpression singleEquals(QStringLiteral("(^|[^=!<>+\\-*/%:])=($|[^=])"));
    // Tested first because if x = 5: ends with a colon and would otherwise get the text about
    // something extra on the line. The pattern finds a lone = and passes over ==, !=, <=, >=, :=
    // and forms such as +=.
    if (condition.match(code).hasMatch() && singleEquals.match(code).hasMatch())
        return learnerText(LearnerFault::SingleEqualsInCondition);
    // A closing semicolon, as in while x < 3; is taken as typed in place of the colon, so the text
    // can name the exact sign to change.
    if (code.endsWith(u';'))
        return learnerText(LearnerFault::SemicolonForColon);
    // The colon is there, so saying it is missing would mislead. In if x > 3 y: Python wanted the
    // colon before y.
    if (code.endsWith(u':'))
        return QStringLiteral(
            "Python iki noktayı (:) bu satırda daha önce bekliyordu: koşuldan ya da "
            "başlıktan sonra yazılmış fazladan bir şey var.");
    // None of the special cases fits, so the line simply lacks its colon.
    return QStringLiteral(
        "Bu satırın sonunda iki nokta (:) eksik. if, for, while, def ve else satırları : "
        "ile biter.");
}

// The checker's English, where its Turkish words are missing.
bool looksEnglish(const QString &text)
{
    // Common English words, matched whole and in any case, so that "is" is not found inside a
    // longer word.
    static const QRegularExpression english(
        QStringLiteral(
            "\\b(the|is|are|not|be|must|cannot|allowed|expected|found|declared|supported|of|to|"
            "with|within|only|used|type|no)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // One Turkish letter is enough to rule out English. A Turkish sentence may quote a Python name
    // from the word list: "type" tanımlanmadı contains "type", but its ı shows the language.
    static const QRegularExpression turkish(QStringLiteral("[çğıöşüÇĞİÖŞÜ]"));
    return english.match(text).hasMatch() && !turkish.match(text).hasMatch();
}

} // namespace

// Tells whether a finding can be dropped because the program runs regardless. It expects a
// normalised record; neither of the two rules is renamed by ruleTable, so the names match in both
// forms.
bool harmlessWhenRun(const Diagnostic &record)
{
    // A star import from a library and a backslash that stands for itself run as written.
    static const QStringList rules = {QStringLiteral("reportWildcardImportFromLibrary"),
                                      QStringLiteral("reportInvalidStringEscapeSequence")};
    // A finding without a rule is never harmless here, so it stays in the report.
    return record.rule && rules.contains(*record.rule);
}

// Tells whether the learner's text for this finding points at something definite to correct. The
// tests that refuse come first, because learnerCheckerText also returns a text for findings that
// are too vague.
bool namesTheFix(const Diagnostic &record, const QString &source)
{
    static const QStringList general = {
        QStringLiteral("İfade bekleniyor"),
        QStringLiteral("Deyimler yeni satırlarla veya noktalı virgüllerle "
                       "ayrılarak belirtilmelidir")};
    // A message that looks English is refused even if a row would reword it, so having a learner
    // text and naming the fix are two different answers.
    if (general.contains(record.message) || looksEnglish(record.message))
        return false;
    // A bracket the checker calls unclosed after its recovery, closed on the line itself.
    static const QRegularExpression unclosed(
        QStringLiteral("^\"([(\\[{])\" (ifadesi )?kapatılmadı$"));
    // The pattern allows exactly one opening bracket between the quotes, so the first character
    // exists and the choice of closing bracket has just three cases.
    if (const QRegularExpressionMatch m = unclosed.match(record.message); m.hasMatch()) {
        const QString code = codeOf(sourceLine(source, record.range.start.line));
        const QChar open = m.captured(1).at(0);
        const QChar close = open == u'(' ? u')' : open == u'[' ? u']' : u'}';
        // Counts brackets in the code alone. On print(1) there is one of each, so the finding does
        // not describe this line and is refused; on print((1) two stand against one, and the
        // finding goes on to the last test.
        if (code.count(open) <= code.count(close))
            return false;
    }
    // What remains counts as naming the fix when a learner text exists; a message unknown to the
    // table gives false.
    return learnerCheckerText(record, source).has_value();
}

// Gives the learner's wording for a finding, or nothing when there is none. The source must be the
// text that was checked, since the finding's line number is used to pick a line from it.
std::optional<QString> learnerCheckerText(const Diagnostic &record, const QString &source)
{
    // Must come before the table, whose general row for an expected sign would match this message
    // as well and could not tell a lone = or a semicolon from a colon that was forgotten.
    if (record.message == QLatin1String("\":\" bekleniyordu"))
        return missingColonText(sourceLine(source, record.range.start.line));
    static const QRegularExpression undefined(QStringLiteral("^\"(.+?)\" tanımlanmadı$"));
    if (const QRegularExpressionMatch m = undefined.match(record.message); m.hasMatch()) {
        // The candidates are the names defined in the program together with Python's built-in
        // ones. There may be no close name, so the result is tested before it is used.
        const std::optional<QString> meant =
            closestName(m.captured(1), definedNames(source) + builtinNames());
        // Only a name that was probably meant as text is answered here, with the advice to put it
        // in quotes. Otherwise control falls through to the table, whose first row handles unknown
        // names.
        if (meant
            && meantAsText(m.captured(1), *meant, sourceLine(source, record.range.start.line)))
            return quoteInstead(m.captured(1));
    }
    // Compiled once, on the first call, and kept, since compiling the whole table for each finding
    // would be wasted work.
    static const std::vector<QRegularExpression> patterns = [] {
        // Filled in table order with one entry per row: patterns[i] belongs to kCheckerRows[i].
        // Skipping or sorting entries here would pair a match with the wrong rewrite.
        std::vector<QRegularExpression> out;
        for (const CheckerRow &row : kCheckerRows)
            out.emplace_back(QString::fromUtf8(row.pattern),
                             QRegularExpression::UseUnicodePropertiesOption
                                 | QRegularExpression::DotMatchesEverythingOption);
        return out;
    }();
    // The search stops at the first match, which is what gives the order of the rows its meaning.
    for (size_t i = 0; i < patterns.size(); ++i) {
        const QRegularExpressionMatch m = patterns[i].match(record.message);
        if (m.hasMatch())
            return kCheckerRows[i].rewrite(m, source);
    }
    // The checker's own words for a fault no row knows, when they are not Turkish.
    if (looksEnglish(record.message))
        return QStringLiteral(
            "Tür denetleyicisi bu satırda Python'un kabul etmeyebileceği bir yazım buldu; "
            "satırı dikkatle gözden geçirin.");
    // Reached by a message that fits no row and does not look English, for example "Girintisizlik
    // beklenmiyor", which messageTable itself produces.
    return std::nullopt;
}

// Changes the record in place. Message and rule are looked up independently, so either can change
// without the other.
void normaliseTypeCheckRecord(Diagnostic &record)
{
    const auto message = messageTable().constFind(record.message);
    if (message != messageTable().constEnd())
        record.message = *message;
    if (record.rule) {
        const auto rule = ruleTable().constFind(*record.rule);
        if (rule != ruleTable().constEnd())
            record.rule = *rule;
    }
}

// Reads a whole report or throws TypeCheckError; there is no partial result. The text is taken by
// value because it is edited before parsing.
DiagnosticsMap parseTypeCheckReport(QString report)
{
    // Turns the key generalDiagnostics into diagnostics, so reports with either key are read by
    // the same code below. The replacement covers the whole text, not just keys.
    report.replace(QLatin1String("generalD"), QLatin1String("d"));
    try {
        // Text that is not JSON, an empty report included, throws here and leaves through the
        // handler below.
        const json parsed = json::parse(report.toStdString());
        DiagnosticsMap map;
        // The count is taken from the report's summary, not from the list, so it has to be
        // corrected by hand when an error is dropped.
        map.errorCount = parsed.at("summary").at("errorCount").get<int>();
        // With no errors the list is not read at all: map.diagnostics stays unset and warnings
        // alone are not passed on. Once there is an error, warnings are kept along with it.
        if (*map.errorCount != 0) {
            DiagnosticList list;
            for (const json &item : parsed.at("diagnostics")) {
                // A finding that cannot be read throws out of the loop, so the whole report is
                // rejected, not just that entry.
                Diagnostic d = record(item);
                // A dropped finding lowers the count only if it was an error, since warnings are
                // not part of errorCount. With a count of 2 and one harmless error, 1 remains;
                // dropping a harmless warning leaves it at 2.
                if (!harmlessWhenRun(d))
                    list.push_back(std::move(d));
                else if (d.severity == Severity::Error)
                    *map.errorCount -= 1;
            }
            // The list can be empty here: if the only error was a harmless one, the count has gone
            // from 1 to 0. A reader must therefore not take a filled-in diagnostics field as proof
            // of an error.
            map.diagnostics = makeDiagnosticList(std::move(list));
        }
        return map;
    } catch (const json::exception &e) {
        // Gives callers a single exception type for malformed JSON, missing keys and wrong value
        // kinds. A TypeCheckError thrown by text() is not a JSON exception and passes this handler
        // unchanged.
        throw TypeCheckError(e.what());
    }
}

// The single definition of this wording. messageTable writes it into records and the type check
// job looks for it there, so a second copy that differed would end the wait for the traceback.
const QString &unclosedParenthesisText()
{
    static const QString text = QStringLiteral("\"(\" ifadesi kapatılmadı");
    return text;
}

} // namespace kelva::run
