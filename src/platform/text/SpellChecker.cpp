#include "platform/text/SpellChecker.h"

#include <QFile>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <QTextCodec>
#include <algorithm>
#include <hunspell.h>

namespace {
constexpr int cacheLimit = 20000;

QString dictionaryBase(const QString &language) {
    const QStringList folders{QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
                              QStringLiteral("/usr/share/myspell/dicts")};
    for (const QString &folder : folders) {
        const QString base = folder + QLatin1Char('/') + language;
        if (QFile::exists(base + QStringLiteral(".aff")) && QFile::exists(base + QStringLiteral(".dic")))
            return base;
    }
    return {};
}
} // namespace

struct SpellChecker::Dictionary {
    Hunhandle *handle = nullptr;
    QTextCodec *codec = nullptr;

    explicit Dictionary(const QString &language) {
        const QString base = dictionaryBase(language);
        if (base.isEmpty())
            return;
        handle = Hunspell_create(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                 QFile::encodeName(base + QStringLiteral(".dic")).constData());
        if (handle)
            codec = QTextCodec::codecForName(Hunspell_get_dic_encoding(handle));
        if (!codec)
            codec = QTextCodec::codecForName("UTF-8");
    }
    ~Dictionary() {
        if (handle)
            Hunspell_destroy(handle);
    }
};

SpellChecker::SpellChecker(const QString &language)
    : m_dictionary(std::make_unique<Dictionary>(language)) {}

SpellChecker::~SpellChecker() = default;

SpellChecker &SpellChecker::shared() {
    // The user's language when a dictionary for it is installed, else American English.
    static SpellChecker checker(dictionaryBase(QLocale().name()).isEmpty() ? QStringLiteral("en_US")
                                                                           : QLocale().name());
    return checker;
}

bool SpellChecker::isAvailable() const {
    return m_dictionary->handle != nullptr;
}

bool SpellChecker::isCorrect(QStringView word) {
    if (!isAvailable())
        return true;
    const QString key = word.toString();
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.cend())
        return *cached;
    const QByteArray encoded = m_dictionary->codec->fromUnicode(key);
    const bool correct = Hunspell_spell(m_dictionary->handle, encoded.constData()) != 0;
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    m_cache.insert(key, correct);
    return correct;
}

QList<Range> SpellChecker::misspelledRanges(QStringView text, qint64 offset) {
    QList<Range> ranges;
    if (!isAvailable() || text.isEmpty())
        return ranges;
    const QString copy = text.toString();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, copy);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = words.toNextBoundary();
        if (end < 0)
            break;
        if (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            const QStringView word = QStringView(copy).mid(start, end - start);
            const bool hasLetter =
                std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
            const bool hasDigit = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
            if (hasLetter && !hasDigit && !isCorrect(word))
                ranges.append(Range(offset + start, end - start));
        }
        start = end;
    }
    return ranges;
}
