#pragma once

#include <QString>

namespace kelva::chatbot {

// Stem of one lower-cased Turkish word (Snowball's Turkish algorithm). One stemmer is
// shared by every caller, so learner words and option texts are always stemmed alike.
// Safe to call from any thread.
//
// A stem is matched as the start of dialog keywords, and Snowball cuts some common
// words down to one or two letters ("hata" to "ha", "kimsin" to "k"), which would start
// nearly every keyword. A stem shorter than three letters is therefore not used: the
// word is kept whole.
QString stem(const QString &word);

} // namespace kelva::chatbot
