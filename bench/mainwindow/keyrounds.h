#pragma once

// What the key benches share: the keys of one round, the round figures and the command
// line (rounds, then sizes in KB).

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kelva::bench {

struct Key
{
    int code;
    QString text;
};

// A short statement typed into the program, then taken back with Backspace.
inline std::vector<Key> typedAndTakenBack()
{
    std::vector<Key> keys;
    const QString typed = QStringLiteral("toplam = sayi * 2");
    for (QChar ch : typed) {
        const int code = ch == ' '      ? int(Qt::Key_Space)
                         : ch == '='    ? int(Qt::Key_Equal)
                         : ch == '*'    ? int(Qt::Key_Asterisk)
                         : ch.isDigit() ? int(Qt::Key_0) + ch.digitValue()
                                        : int(Qt::Key_A) + (ch.toUpper().unicode() - 'A');
        keys.push_back({code, QString(ch)});
    }
    for (int i = 0; i < typed.size(); ++i)
        keys.push_back({Qt::Key_Backspace, QString()});
    return keys;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One figure per round; min/median/max over the rounds.
struct Figures
{
    std::vector<double> roundMedians;
    double min() const { return *std::min_element(roundMedians.begin(), roundMedians.end()); }
    double med() const { return median(roundMedians); }
    double max() const { return *std::max_element(roundMedians.begin(), roundMedians.end()); }
};

// [rounds] [sizes in KB...]: the rounds (default 7) and the sizes in bytes (default 20 KB,
// 200 KB and 2 MB).
inline void readKeyBenchArgs(int argc, char **argv, int &rounds, std::vector<int> &sizes)
{
    rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    sizes.clear();
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]) * 1000);
    if (sizes.empty())
        sizes = {20'000, 200'000, 2'000'000};
}

} // namespace kelva::bench
