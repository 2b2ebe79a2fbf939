#pragma once

#include <QHash>
#include <QString>
#include <QTranslator>

// A translator with a fixed table, standing in for a compiled translation file; it answers for
// every context. Install it with QCoreApplication::installTranslator.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(QHash<QString, QString> table)
        : m_table(std::move(table)) {}

    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override {
        return m_table.value(QString::fromUtf8(source));
    }

private:
    QHash<QString, QString> m_table;
};
