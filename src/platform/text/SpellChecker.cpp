/*
 * Checks words against an installed Hunspell dictionary and remembers the verdicts, so a repaint
 * costs hash lookups. misspelledRanges cuts text into words and asks isCorrect about each
 * candidate; isCorrect looks in the cache, then in the ignored words, then in Hunspell. Learned
 * words go into the Hunspell handle and are appended to a file that the constructor reads back,
 * while ignored words stay in memory. When no dictionary was found the handle is null, and the
 * checking methods return early before they touch the handle or its codec.
 */
#include "platform/text/SpellChecker.h"

#include "platform/core/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QTextCodec>
#include <algorithm>
#include <fcntl.h>
#include <hunspell.h>
#include <unistd.h>

namespace {
constexpr int cacheLimit = 20000;
// A personal word list is a few kilobytes; a larger file is not one of ours.
constexpr qint64 largestWordList = 1 << 20;

// The list is read and written without following a link planted in its place.
QByteArray readWordList(const QString &path) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. That
    // failure, like a missing file, gives an empty list.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray data;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && data.size() < largestWordList)
        data.append(buffer, int(got));
    ::close(fd);
    // A list that reaches the limit is dropped whole, because cutting it could leave half a word
    // at the end.
    return data.size() < largestWordList ? data : QByteArray();
}

void appendToWordList(const QString &path, const QByteArray &line) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // O_APPEND places each write at the current end of the file, and mode 0600 leaves a newly
    // created list readable and writable by its owner only.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning("Error: the personal word list %s cannot be written", qPrintable(path));
        return;
    }
    // One short append is one write: lines of two appends never interleave.
    if (::write(fd, line.constData(), size_t(line.size())) != line.size())
        qWarning("Error: the personal word list %s was not written whole", qPrintable(path));
    ::close(fd);
}

// A word that can stand on a line of the list.
bool isListable(const QString &word) {
    // The file holds one word a line, so a word containing a line break would come back as two
    // entries. Control characters and white space are refused both on reading and on learning.
    return !word.isEmpty() && std::none_of(word.begin(), word.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.isSpace();
    });
}
} // namespace

// Owns the Hunspell handle. Both pointers stay null when the language has no dictionary, so codec
// may be used only after isAvailable() has returned true.
struct SpellChecker::Dictionary {
    Hunhandle *handle = nullptr;
    QTextCodec *codec = nullptr;

    explicit Dictionary(const QString &language) {
        const QString base = dictionaryBase(language);
        if (base.isEmpty())
            return;
        handle = Hunspell_create(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                                 QFile::encodeName(base + QStringLiteral(".dic")).constData());
        // Hunspell compares bytes in the dictionary's own encoding, so words are converted with
        // this codec on the way in and guesses on the way out. An encoding name Qt does not know
        // falls back to UTF-8.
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

SpellChecker::SpellChecker(const QString &language, const QString &personalWordList)
    : m_dictionary(std::make_unique<Dictionary>(language))
    , m_personalWordList(personalWordList) {
    if (!isAvailable() || personalWordList.isEmpty())
        return;
    for (const QByteArray &line : readWordList(personalWordList).split('\n')) {
        // Trimming removes a carriage return or stray spaces at the ends; the empty piece after
        // the last newline is then refused by isListable.
        const QString word = QString::fromUtf8(line).trimmed();
        if (isListable(word))
            Hunspell_add(m_dictionary->handle, m_dictionary->codec->fromUnicode(word).constData());
    }
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::dictionaryBase(const QString &language) {
    const QStringList folders{QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
                              QStringLiteral("/usr/share/myspell/dicts")};
    for (const QString &folder : folders) {
        // Both files must be in the same folder: for "en_US" the first try is
        // /usr/share/hunspell/en_US.aff with en_US.dic. The first folder holding the pair wins.
        const QString base = folder + QLatin1Char('/') + language;
        if (QFile::exists(base + QStringLiteral(".aff")) && QFile::exists(base + QStringLiteral(".dic")))
            return base;
    }
    return {};
}

QString SpellChecker::sharedLanguage() {
    // The user's language when a dictionary for it is installed, else American English.
    return dictionaryBase(QLocale().name()).isEmpty() ? QStringLiteral("en_US") : QLocale().name();
}

QString SpellChecker::personalWordListPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tervane/PersonalWords");
}

SpellChecker &SpellChecker::shared() {
    // Built on the first call, which therefore loads the dictionary and the personal list on the
    // calling thread.
    static SpellChecker checker(sharedLanguage(), personalWordListPath());
    return checker;
}

bool SpellChecker::isAvailable() const {
    return m_dictionary->handle != nullptr;
}

bool SpellChecker::isCorrect(QStringView word) {
    // Without a dictionary every word passes, so nothing gets marked as misspelled.
    if (!isAvailable())
        return true;
    const QString key = word.toString();
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.cend())
        return *cached;
    const QByteArray encoded = m_dictionary->codec->fromUnicode(key);
    const bool correct =
        m_ignored.contains(key) || Hunspell_spell(m_dictionary->handle, encoded.constData()) != 0;
    // Emptying the whole cache loses no verdict for good: learned words are in the Hunspell handle
    // and ignored ones in m_ignored, so both come out correct when asked again.
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    m_cache.insert(key, correct);
    return correct;
}

QList<Range> SpellChecker::misspelledRanges(QStringView text, qint64 offset) {
    QList<Range> ranges;
    if (!isAvailable() || text.isEmpty())
        return ranges;
    // The finder works on this copy, and its positions are UTF-16 indexes that match those of
    // text.
    const QString copy = text.toString();
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, copy);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = words.toNextBoundary();
        if (end < 0)
            break;
        // Boundaries fall on both sides of a word, and only a piece whose closing boundary ends an
        // item is a word. For "teh cat" with offset 100 the boundaries after 0 are 3, 4 and 7: 0
        // to 3 is a word and gives Range(100, 3) if misspelled, 3 to 4 is the space and is passed
        // over, 4 to 7 is the next word.
        if (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            const QStringView word = QStringView(copy).mid(start, end - start);
            const bool hasLetter =
                std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
            const bool hasDigit = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
            // Pieces without a letter, and mixed ones such as "mp3", are passed over before
            // Hunspell is asked.
            if (hasLetter && !hasDigit && !isCorrect(word))
                ranges.append(Range(offset + start, end - start));
        }
        start = end;
    }
    return ranges;
}

QStringList SpellChecker::suggestions(const QString &word) {
    QStringList guesses;
    if (!isAvailable() || word.isEmpty())
        return guesses;
    char **list = nullptr;
    const int count =
        Hunspell_suggest(m_dictionary->handle, &list, m_dictionary->codec->fromUnicode(word).constData());
    for (int i = 0; i < count; ++i)
        guesses.append(m_dictionary->codec->toUnicode(list[i]));
    // Hunspell allocated the list, so it must free it, after the guesses have been copied into
    // QStrings.
    if (list)
        Hunspell_free_list(m_dictionary->handle, &list, count);
    return guesses;
}

void SpellChecker::learnWord(const QString &word) {
    if (!isAvailable() || !isListable(word))
        return;
    Hunspell_add(m_dictionary->handle, m_dictionary->codec->fromUnicode(word).constData());
    // Overwrites a cached false from an earlier check; without this the word would stay marked
    // until the cache is emptied.
    m_cache.insert(word, true);
    // The task holds its own copies of the path and the line, so it does not depend on this
    // checker still existing.
    if (!m_personalWordList.isEmpty())
        Background(
            [path = m_personalWordList, line = word.toUtf8() + '\n'] { appendToWordList(path, line); });
}

// Works without a dictionary too, and writes nothing to disk.
void SpellChecker::ignoreWord(const QString &word) {
    if (word.isEmpty())
        return;
    m_ignored.insert(word);
    m_cache.insert(word, true);
}
