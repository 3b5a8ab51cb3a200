#pragma once

#include <QString>

namespace kelva::run {

// Puts the program's type-checker settings beside the learner's file for one check. A
// settings file of the learner's own is first renamed aside in the same folder and put
// back when the swap ends; one left aside by a check that never ended (a crash) is put
// back before anything else, so its content is never lost. While a file is aside its
// folder is listed in a small per-user record, so the next start puts it back too.
class CheckerConfigSwap
{
public:
    static constexpr char kName[] = "pyrightconfig.json";
    static constexpr char kAsideName[] = ".pyrightconfig.json.kelva-ogrenci";

    CheckerConfigSwap(const QString &folder, const QString &programConfig);
    ~CheckerConfigSwap();
    CheckerConfigSwap(const CheckerConfigSwap &) = delete;
    CheckerConfigSwap &operator=(const CheckerConfigSwap &) = delete;

    // True when the program's copy stands in the folder (false for a folder that cannot
    // be written: the check then names the settings file itself).
    bool placed() const { return m_placed; }

    // Puts a learner's file left aside back in its place.
    static void restoreLeftover(const QString &folder);
    // Puts back every file the record lists (at start); folders that cannot be helped now
    // stay listed.
    static void restorePending();
    // The per-user record: $XDG_STATE_HOME/kelva (or ~/.local/state/kelva).
    static QString pendingRecordPath();

private:
    QString m_folder;
    bool m_placed = false;
    bool m_setAside = false;
};

} // namespace kelva::run
