#pragma once

#include "app/util/VLNumberKeyDictionary.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>

class QIODevice;

// The error messages of the resource "ErrorCodeDictionary.txt", one "code->message" a line.
// Only a Chinese table is read; the English interface gets no message from it.
class VLErrorCodeTranslator
{
public:
    // Created, and loaded, on first use.
    static VLErrorCodeTranslator *sharedService();

    static QString defaultResourcePath() { return QStringLiteral(":/ErrorCodeDictionary.txt"); }
    // The longest piece of a line matched on its own; longer lines are read in pieces.
    static constexpr qsizetype maxPieceLength = 1023;

    // Empty tables; sharedService() loads its own.
    VLErrorCodeTranslator() = default;

    // Refills the Chinese table from the resource; one that cannot be opened leaves it empty.
    void loadData(const QString &resourcePath = defaultResourcePath());
    void loadData(QIODevice &device);

    // The message of a code in the current interface language; none without an entry.
    std::optional<QString> errorMsgWithCode(qint64 code) const;

    const VLNumberKeyDictionary<QString> &dictionaryChinese() const { return m_dictionaryChinese; }
    const VLNumberKeyDictionary<QString> &dictionaryEnglish() const { return m_dictionaryEnglish; }

    // One piece of a line read as "%ld->%s": optional white space, a signed decimal code that
    // fits 64 bits, "->" right after it, optional white space and the message up to the next
    // white space. None when the piece does not match.
    static std::optional<std::pair<qint64, QString>> parseLine(QByteArrayView piece);

private:
    VLNumberKeyDictionary<QString> m_dictionaryChinese;
    VLNumberKeyDictionary<QString> m_dictionaryEnglish;
};
