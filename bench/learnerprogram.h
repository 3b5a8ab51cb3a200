#pragma once

#include <QString>

namespace kelva::bench {

// A learner's program, repeated up to about `bytes`: functions, calls, lists, dicts,
// strings with both quotes, comments with brackets, Turkish letters.
inline QString learnerProgram(int bytes)
{
    static const QString block =
        QStringLiteral("def hesapla(sayılar, çarpan=2):\n"
                       "    \"\"\"Sayıların toplamını döndürür.\"\"\"\n"
                       "    toplam = 0  # (ara toplam\n"
                       "    for i in range(len(sayılar)):\n"
                       "        toplam += sayılar[i] * çarpan\n"
                       "    sözlük = {'anahtar': [1, 2, 3], \"değer\": (4, 5)}\n"
                       "    if toplam > 10 and sözlük['anahtar']:\n"
                       "        print(\"Büyük: {}\".format(toplam), end='')\n"
                       "    return input('Devam? ') or str(toplam)\n\n");
    const int blockBytes = block.toUtf8().size();
    QString text;
    text.reserve(bytes + block.size());
    for (int size = 0; size < bytes; size += blockBytes)
        text += block;
    return text;
}

} // namespace kelva::bench
