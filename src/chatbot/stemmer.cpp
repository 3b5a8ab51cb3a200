/*
 * Wraps one Snowball stemmer, created on the first call and shared by later ones. The word goes in
 * as UTF-8 and its stem comes back as a QString. When the stemmer could not be created, gives no
 * result or cuts the word too short, the word itself is returned.
 */
#include "chatbot/stemmer.h"

#include "chatbot/pytext.h"

#include <libstemmer.h>

#include <mutex>

namespace kelva::chatbot {

namespace {

constexpr int kMinimumStem = 3;

class Stemmer
{
public:
    Stemmer()
        : m_stemmer(sb_stemmer_new("turkish", "UTF_8"))
    {}
    ~Stemmer()
    {
        if (m_stemmer)
            sb_stemmer_delete(m_stemmer);
    }
    Stemmer(const Stemmer &) = delete;
    Stemmer &operator=(const Stemmer &) = delete;

    QString stem(const QString &word)
    {
        if (!m_stemmer || word.isEmpty())
            return word;
        const QByteArray utf8 = word.toUtf8();
        // The stemmer owns the result buffer and reuses it on the next call, so the lock is held
        // until the stem has been copied into a QString.
        std::lock_guard<std::mutex> lock(m_mutex);
        const sb_symbol *out = sb_stemmer_stem(
            m_stemmer, reinterpret_cast<const sb_symbol *>(utf8.constData()), utf8.size());
        if (!out)
            return word;
        const QString stemmed =
            QString::fromUtf8(reinterpret_cast<const char *>(out), sb_stemmer_length(m_stemmer));
        return text::length(stemmed) < kMinimumStem ? word : stemmed;
    }

private:
    sb_stemmer *m_stemmer;
    std::mutex m_mutex;
};

} // namespace

QString stem(const QString &word)
{
    static Stemmer stemmer;
    return stemmer.stem(word);
}

} // namespace kelva::chatbot
