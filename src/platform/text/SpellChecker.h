#pragma once

#include "platform/core/Range.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

// Continuous spelling on Hunspell. A system without a dictionary for the language checks nothing
// instead of failing. Words seen are cached (bounded), so
// repainting the same lines does not ask Hunspell again. Main thread only.
class SpellChecker {
public:
    // The dictionary for language (for example "en_US") from the system's hunspell folders.
    explicit SpellChecker(const QString &language = QStringLiteral("en_US"));
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The process-wide checker, in the user's language where a dictionary for it exists.
    static SpellChecker &shared();

    bool isAvailable() const;
    bool isCorrect(QStringView word);
    // Misspelled words of text, offset by `offset`; words holding digits are skipped.
    QList<Range> misspelledRanges(QStringView text, qint64 offset);

private:
    struct Dictionary;
    std::unique_ptr<Dictionary> m_dictionary;
    QHash<QString, bool> m_cache;
};
