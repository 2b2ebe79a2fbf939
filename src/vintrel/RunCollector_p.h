#pragma once

#include "vintrel/ColorRun.h"

#include <KSyntaxHighlighting/AbstractHighlighter>
#include <KSyntaxHighlighting/State>
#include <QStringView>
#include <vector>

// Runs the engine over one paragraph and gathers its formats as colour runs, merging neighbours
// of the same role and dropping the text role.
class RunCollector : public KSyntaxHighlighting::AbstractHighlighter {
public:
    explicit RunCollector(const KSyntaxHighlighting::Definition &definition);

    // The state after the paragraph; `runs` is replaced, or none are gathered when it is null.
    KSyntaxHighlighting::State collect(QStringView paragraph, const KSyntaxHighlighting::State &state,
                                       ColorRuns *runs);

protected:
    void applyFormat(int offset, int length, const KSyntaxHighlighting::Format &format) override;

private:
    std::vector<ColorRun> m_runs; // reused from paragraph to paragraph
    bool m_gathering = false;
};
