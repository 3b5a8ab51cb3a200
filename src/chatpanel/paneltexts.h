#pragma once

#include <QString>

namespace kelva::chatpanel {

// The chat panel's fixed texts, as the learner sees them.
inline QString fixedBtnTxt()
{
    return QStringLiteral("Düzelt");
}
inline QString noFixedBtnTxt()
{
    return QStringLiteral("Düzeltme");
}
inline QString yesText()
{
    return QStringLiteral("Evet");
}
inline QString noText()
{
    return QStringLiteral("Hayır");
}
inline QString silentStartText()
{
    return QStringLiteral("Nasıl yardımcı olabilirim?");
}
inline QString placeholderText()
{
    return QStringLiteral("Bir mesaj giriniz...");
}
inline QString offerText()
{
    return QStringLiteral("Yazdığınız kodlarda hata bulunmuştur. Hatanızı öğrenmek ve yardım "
                          "almak ister misiniz?");
}
inline QString closingWords()
{
    return QStringLiteral("Görüşmek Üzere 😊");
}
inline QString fixedReply()
{
    return QStringLiteral(
        "Hatalı satır düzeltildi. Kodları tekrar çalıştırmayı deneyebilirsiniz. 😊");
}
// Said instead of a fix when the program in the editor is no longer the one explained.
inline QString codeChangedReply()
{
    return QStringLiteral("Kodlarınız hata açıklandıktan sonra değişmiş, bu yüzden düzeltmeyi "
                          "yapmadım. Lütfen kodlarınızı tekrar çalıştırın.");
}
// Said after "Düzelt" when the editor's text came out as it was.
inline QString nothingChangedReply()
{
    return QStringLiteral("Satırda değişen bir şey olmadı; kodlarınız olduğu gibi duruyor.");
}
inline QString dedentMessage()
{
    return QStringLiteral("Girintisizlik beklenmiyor");
}
inline QString indentMessage()
{
    return QStringLiteral("Girintili kod bloğu bekleniyor");
}
inline QString lineNotFoundReply()
{
    return QStringLiteral("Hatalı satır doğru tespit edilemedi..");
}
inline QString emojiFontFamily()
{
    return QStringLiteral("Noto Color Emoji");
}
inline QString robotHeaderStyle()
{
    return QStringLiteral("image: url(:/icon/images/robot.png);");
}

} // namespace kelva::chatpanel
