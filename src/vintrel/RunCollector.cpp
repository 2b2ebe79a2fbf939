#include "vintrel/RunCollector_p.h"
#include "vintrel/StyleRoles_p.h"

#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/Format>

RunCollector::RunCollector(const KSyntaxHighlighting::Definition &definition) {
    setDefinition(definition);
}

KSyntaxHighlighting::State RunCollector::collect(QStringView paragraph,
                                                 const KSyntaxHighlighting::State &state, ColorRuns &runs) {
    runs.clear();
    m_runs = &runs;
    KSyntaxHighlighting::State next = highlightLine(paragraph, state);
    m_runs = nullptr;
    runs.squeeze();
    return next;
}

void RunCollector::applyFormat(int offset, int length, const KSyntaxHighlighting::Format &format) {
    if (length <= 0 || !format.isValid())
        return;
    const ColorRole role = StyleRoles::roleForStyle(format.textStyle());
    if (role == ColorRole::text)
        return;
    if (!m_runs->isEmpty()) {
        ColorRun &last = m_runs->last();
        if (last.role == role && last.start + last.length == offset) {
            last.length += length;
            return;
        }
    }
    m_runs->append({offset, length, role});
}
