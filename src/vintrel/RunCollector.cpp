#include "vintrel/RunCollector_p.h"
#include "vintrel/StyleRoles_p.h"

#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/Format>
#include <mutex>

namespace {

// The colouring library prepares a rule of a definition the first time the rule matches, writing
// to the definition every highlighter of it shares, and does not guard that: two threads in it at
// once may use a pattern while the other rebuilds it. So it runs on one thread at a time; a worker
// holds it for a paragraph, which the main thread waits out in microseconds.
std::mutex &libraryMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

RunCollector::RunCollector(const KSyntaxHighlighting::Definition &definition) {
    setDefinition(definition);
}

KSyntaxHighlighting::State RunCollector::collect(QStringView paragraph,
                                                 const KSyntaxHighlighting::State &state, ColorRuns *runs) {
    m_runs.clear();
    m_gathering = runs != nullptr;
    KSyntaxHighlighting::State next;
    {
        const std::lock_guard lock(libraryMutex());
        next = highlightLine(paragraph, state);
    }
    // One exact allocation per paragraph; none for a paragraph without colours.
    if (runs)
        *runs = m_runs.empty() ? ColorRuns() : ColorRuns(m_runs.begin(), m_runs.end());
    return next;
}

void RunCollector::applyFormat(int offset, int length, const KSyntaxHighlighting::Format &format) {
    if (!m_gathering || length <= 0 || !format.isValid())
        return;
    const ColorRole role = StyleRoles::roleForStyle(format.textStyle());
    if (role == ColorRole::text)
        return;
    if (!m_runs.empty()) {
        ColorRun &last = m_runs.back();
        if (last.role == role && last.start + last.length == offset) {
            last.length += length;
            return;
        }
    }
    m_runs.push_back({offset, length, role});
}
