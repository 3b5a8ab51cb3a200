/*
 * Maps each fault to one fixed Turkish sentence and fills in the caller's values. The lookup walks
 * a constant table, so nothing is kept between calls.
 */
#include "run/learnertexts.h"

#include "core/strformat.h"

namespace kelva::run {

namespace {

struct Sentence
{
    LearnerFault fault;
    const char *text;
};

// The order of rows is free, since the lookup goes by fault. UnknownName takes the name twice: its
// text sets its own quotation marks around %2, so that value must come bare.
constexpr Sentence kSentences[] = {
    {LearnerFault::UnknownNameMeant,
     "%1 adında bir değişken ya da fonksiyon yok. Bunu mu demek istediniz: %2? Python "
     "büyük-küçük harfi ve Türkçe harfleri (ı, i, ş, ğ...) ayrı sayar."},
    {LearnerFault::UnknownName,
     "%1 adında bir değişken ya da fonksiyon tanımlanmamış. Adı doğru yazdığınızdan ve "
     "kullanmadan önce ona bir değer verdiğinizden emin olun; bir metin yazmak istediyseniz "
     "onu tırnak içine alın: \"%2\"."},
    {LearnerFault::SemicolonForColon,
     "Satırın sonuna noktalı virgül (;) değil iki nokta (:) konur. if, for, while, def ve else "
     "satırları : ile biter."},
    {LearnerFault::SingleEqualsInCondition,
     "Karşılaştırma için = değil == kullanılır; tek = bir değişkene değer verir."},
};

} // namespace

QString learnerText(LearnerFault fault, const QStringList &values)
{
    for (const Sentence &s : kSentences) {
        if (s.fault != fault)
            continue;
        return core::fillNumbered(QString::fromUtf8(s.text), values);
    }
    // Reached only for a fault without a row: the caller gets a null string.
    return QString();
}

} // namespace kelva::run
