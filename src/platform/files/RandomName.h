#pragma once

#include <QRandomGenerator>
#include <QString>

// A file name nobody can guess or has taken: the prefix, then 128 random bits in hexadecimal.
inline QString randomName(const QString &prefix) {
    QRandomGenerator *random = QRandomGenerator::system();
    return prefix + QStringLiteral("%1%2")
                        .arg(random->generate64(), 16, 16, QLatin1Char('0'))
                        .arg(random->generate64(), 16, 16, QLatin1Char('0'));
}
