#pragma once

#include <QString>

#include <string>

namespace kelva::checks {

// Text likeness measures of the error-fix suggester, on code points (not UTF-16 units)
// so that they agree with the Python measures the dataset was tuned with.

// difflib's SequenceMatcher(None, a, b).ratio(): 2*M/(|a|+|b|), M the characters of the
// matching blocks found by "longest block first, earliest in a, then earliest in b",
// with difflib's automatic junk heuristic for a second sequence of 200 or more.
// 1.0 for two empty sequences.
double similarityRatio(const std::u32string &a, const std::u32string &b);
double similarityRatio(const QString &a, const QString &b);

// The Ratcliff-Obershelp distance 1 - 2*M/(|a|+|b|) of the textdistance measure: the
// longest common substring, split at its first occurrence in each text, recursion on
// both sides. While both texts are shorter than 200 code points the longest substring is
// difflib's; otherwise the leftmost longest substring of the shorter text (the first one
// on equal length). 0 for equal texts, 1 when either is empty.
double ratcliffObershelpDistance(const std::u32string &a, const std::u32string &b);

// The characters M that the measure above matches.
int ratcliffObershelpMatches(const std::u32string &a, const std::u32string &b);

std::u32string toCodePoints(const QString &text);
QString fromCodePoints(const std::u32string &text);

} // namespace kelva::checks
