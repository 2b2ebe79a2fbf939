#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The words of the spelling dictionary, offered by completion: the stems its word file lists
// (the inflected forms are affix rules, not listed). The file is read once, off the main thread,
// and then asked by binary search. Main thread only, apart from that read.
class StandardWords {
public:
    // The words of the dictionary the shared spell checker uses.
    static StandardWords &shared();
    // The words of the Hunspell dictionary at `dictionaryBase` (the path without ".dic"/".aff");
    // none when it has no word file.
    explicit StandardWords(const QString &dictionaryBase);
    ~StandardWords();
    StandardWords(const StandardWords &) = delete;
    StandardWords &operator=(const StandardWords &) = delete;

    // Starts reading the word file, once: later calls do nothing.
    void load();
    bool isLoaded() const;
    // Calls fn on the main thread in a later turn once the words are in, unless owner has gone.
    void whenLoaded(QObject *owner, std::function<void()> fn);
    // The words longer than prefix that start with it (letter case as given), in the order of
    // their UTF-16 units; none until loaded.
    QStringList withPrefix(const QString &prefix) const;

private:
    struct State;
    QString m_base;
    std::shared_ptr<State> m_state;
};
