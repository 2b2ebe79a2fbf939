#pragma once

#include "platform/core/Range.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

// Continuous spelling on Hunspell. A system without a dictionary for the language checks nothing
// instead of failing. Words seen are cached (bounded), so repainting the same lines does not ask
// Hunspell again. Words the user teaches it are kept in a personal word list, one a line, and
// taught again to every later checker that reads the same list. Main thread only.
class SpellChecker {
public:
    // The dictionary for language (for example "en_US") from the system's hunspell folders, with
    // the words of the personal word list at `personalWordList` (none: no list).
    explicit SpellChecker(const QString &language = QStringLiteral("en_US"),
                          const QString &personalWordList = QString());
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The process-wide checker, in the user's language where a dictionary for it exists, with the
    // personal word list in the user's data folder.
    static SpellChecker &shared();
    static QString sharedLanguage();
    static QString personalWordListPath();
    // The path of the dictionary for language without its ".aff"/".dic", empty when none is installed.
    static QString dictionaryBase(const QString &language);

    bool isAvailable() const;
    bool isCorrect(QStringView word);
    // Misspelled words of text, offset by `offset`; words holding digits are skipped.
    QList<Range> misspelledRanges(QStringView text, qint64 offset);
    // Hunspell's guesses for a misspelled word, best first.
    QStringList suggestions(const QString &word);
    // The word is correct from now on, in this run and (through the personal word list, appended
    // to off the main thread) in later ones.
    void learnWord(const QString &word);
    // The word is correct for the rest of this run only.
    void ignoreWord(const QString &word);

private:
    struct Dictionary;
    std::unique_ptr<Dictionary> m_dictionary;
    QString m_personalWordList;
    QHash<QString, bool> m_cache;
    QSet<QString> m_ignored;
};
