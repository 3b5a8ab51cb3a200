/*
 * Adapts the checker to the FixSuggester interface. The checker is created on the first request
 * and kept for later ones, and its failures are reported and returned as none.
 */
#include "chatpanel/panelservices.h"

#include "checks/checkerror.h"
#include "core/report.h"

namespace kelva::chatpanel {

namespace {

class DatasetSuggester : public FixSuggester
{
public:
    std::optional<QStringList> run(const QStringList &text, int line, const QString &rule,
                                   const QString &message, int pending) override
    {
        // A failed creation leaves m_check empty, so the next request tries again instead of
        // remembering the failure.
        if (!m_check) {
            auto made = checks::checkError::create();
            if (!made) {
                core::reportFailure(
                    lcChat, QStringLiteral("error fix suggestion: %1").arg(made.failure().text));
                return std::nullopt;
            }
            m_check.emplace(std::move(*made));
        }
        auto reply = m_check->run(text, line, rule, message, pending);
        if (!reply) {
            core::reportFailure(
                lcChat, QStringLiteral("error fix suggestion: %1").arg(reply.failure().text));
            return std::nullopt;
        }
        return *reply;
    }

    // Empties the checker's stored return data but keeps the checker, so the next request need not
    // create it again. Before the first request there is nothing to clear.
    void clearReplies() override
    {
        if (m_check)
            m_check->setReturnData({});
    }

private:
    std::optional<checks::checkError> m_check;
};

} // namespace

std::unique_ptr<FixSuggester> makeDatasetSuggester()
{
    return std::make_unique<DatasetSuggester>();
}

} // namespace kelva::chatpanel
