/*
 * Builds and reads zip archives in memory with libzip. When writing, each entry name is cleaned,
 * either flat or folder by folder. Names that clash when case is ignored are numbered, the archive
 * is written into a memory buffer and the bytes are read back. Reading yields every entry's name
 * and bytes, or nothing when any entry fails.
 */
#include "VLSimZip.h"

#include <QSet>

#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ZipSourceDeleter
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceDeleter>;

} // namespace

QString vlSimSafeEntryName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f ? u'_' : c);
    // Slashes turn into '_' before ".." is replaced, so "../x" becomes ".._x" and then "___x".
    safe.replace(u".."_s, u"__"_s);
    safe = safe.trimmed();
    return safe.isEmpty() ? u"untitled"_s : safe;
}

QByteArray vlSimZip(const QList<VLSimZipEntry> &entries, VLSimZipNames names)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer that the archive writes into; the unique_ptr holds our own
    // reference to it.
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        return {};
    // The archive frees its source when closed; keep ours to read the bytes afterwards.
    zip_source_keep(buffer.get());
    // ZIP_TRUNCATE starts an empty archive in the buffer.
    zip_t *archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        // Both references are released here, the kept one now and ours by the unique_ptr.
        zip_source_free(buffer.get()); // the reference the archive did not take
        return {};
    }
    QSet<QString> used;
    for (const VLSimZipEntry &entry : entries) {
        QString name;
        if (names == VLSimZipNames::Folders) {
            // Empty parts are skipped, so "word//doc.xml" and "/word/doc.xml" both become
            // "word/doc.xml".
            QStringList parts = entry.name.split(u'/', Qt::SkipEmptyParts);
            for (QString &part : parts)
                part = vlSimSafeEntryName(part);
            name = parts.join(u'/');
        } else {
            name = vlSimSafeEntryName(entry.name);
        }
        const qsizetype dot = name.lastIndexOf(u'.');
        // A leading dot is not a suffix, so ".hidden" is all stem.
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString suffix = dot > 0 ? name.mid(dot) : QString();
        // Clashes are found ignoring case: "a.txt" then "A.TXT" gives "A (2).TXT", and a third
        // gives "(3)".
        for (int n = 2; used.contains(name.toLower()); ++n)
            name = u"%1 (%2)%3"_s.arg(stem).arg(n).arg(suffix);
        used.insert(name.toLower());
        // The entry bytes are not copied; libzip reads them at zip_close, while the entries list
        // is still alive.
        zip_source_t *data = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!data || zip_file_add(archive, name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            if (data)
                zip_source_free(data);
            zip_discard(archive);
            return {};
        }
    }
    // On failure the archive is still open and must be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    QByteArray bytes;
    if (zip_source_open(buffer.get()) != 0)
        return {};
    // The written length is found by seeking to the end; 0 or less leaves the result empty.
    zip_source_seek(buffer.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer.get());
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    if (size > 0) {
        bytes.resize(size);
        // A short read clears the result, so the caller sees the same empty array as for any other
        // failure.
        if (zip_source_read(buffer.get(), bytes.data(), zip_uint64_t(size)) != size)
            bytes.clear();
    }
    zip_source_close(buffer.get());
    return bytes;
}

std::optional<QList<VLSimZipEntry>> vlSimUnzip(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The buffer points into bytes without copying, so bytes must outlive the archive; it is
    // discarded before returning.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    // ZIP_CHECKCONS makes libzip check the archive's consistency, so a damaged archive fails here
    // as not a zip.
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return std::nullopt;
    }
    QList<VLSimZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_file_t *file = zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0
            ? zip_fopen_index(archive, zip_uint64_t(i), 0)
            : nullptr;
        // One entry that cannot be opened rejects the whole archive.
        if (!file) {
            zip_discard(archive);
            return std::nullopt;
        }
        VLSimZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.data.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_fread(file, entry.data.data(), stat.size);
        zip_fclose(file);
        // An entry whose bytes fall short of the stated size also rejects the archive.
        if (read != zip_int64_t(stat.size)) {
            zip_discard(archive);
            return std::nullopt;
        }
        entries.append(std::move(entry));
    }
    zip_discard(archive);
    return entries;
}
