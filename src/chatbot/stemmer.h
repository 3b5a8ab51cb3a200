#pragma once

#include <QString>

namespace kelva::chatbot {

// Stem of one lower-cased Turkish word (Snowball's Turkish algorithm). One stemmer is
// shared by every caller, so learner words and option texts are always stemmed alike.
// Safe to call from any thread.
QString stem(const QString &word);

} // namespace kelva::chatbot
