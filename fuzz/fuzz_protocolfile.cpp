// The protocol file reader on arbitrary file content, both as scrambled content and as a bare
// document (the scrambler is a fixed XOR, so fuzzing the document directly reaches the XML
// reader and the old-layout reader much faster). A document that reads must also survive a
// save and read back the same.
#include "protocols/ProtocolFile.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const ProtocolKind kind = data[0] & 1 ? ProtocolKind::Matrix : ProtocolKind::Screen;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    ProtocolFile::Fields fields;
    ProtocolFile::Decode(kind, bytes, &fields);

    fields.clear();
    if (ProtocolFile::ParseDocument(kind, QString::fromUtf8(bytes), &fields)) {
        // What reads must write and read back unchanged, unless it holds characters a file
        // cannot carry (the store refuses those before writing).
        ProtocolFile::Fields again;
        const QString doc = ProtocolFile::BuildDocument(kind, fields);
        if (ProtocolFile::ParseDocument(kind, doc, &again, false)) {
            for (const QString &name : ProtocolFile::FieldNames(kind))
                if (again.value(name) != fields.value(name))
                    __builtin_trap();
        }
    }
    ProtocolFile::NameProblem(QString::fromUtf8(bytes));
    return 0;
}
