// The settings file on arbitrary content: loading it (with the damaged-file check and the copy
// it keeps), listing every entry, reading a remark, and one write. A text written through the
// store must read back unchanged whatever the file held before, commas, quotes and text
// outside ASCII included.
#include "config/LocalConfig.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// The settings file is written and synced for every input: in memory where there is a
// memory file system, so the disk does not set the pace.
QTemporaryDir &folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_settings-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_settings-XXXXXX"));
    return dir;
}

// Characters that matter to the file's syntax and its escapes, chosen by the input.
QString textFrom(const uint8_t *data, size_t size)
{
    static const char16_t alphabet[] = u"a1,; \"\\=#%[]x\u4e2d\u6587\u00e9\t";
    constexpr size_t count = sizeof(alphabet) / sizeof(alphabet[0]) - 1;
    QString out;
    for (size_t i = 0; i < size && i < 48; ++i)
        out += QChar(alphabet[data[i] % count]);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The store works in the working directory; libFuzzer's own paths (corpus, artifacts) are
    // relative to the one it was started in, so that is restored before returning.
    const QString started = QDir::currentPath();
    if (!folder().isValid() || !QDir::setCurrent(folder().path()))
        return 0;
    struct Back
    {
        QString dir;
        ~Back() { QDir::setCurrent(dir); }
    } back {started};
    for (const QString &f : QDir().entryList(QDir::Files | QDir::Hidden))
        QFile::remove(f);
    {
        QFile file(CLocalConfig::FileName());
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    CLocalConfig::Release();
    CLocalConfig *cfg = CLocalConfig::Instance();
    cfg->LoadConfig();
    cfg->LoadClockTimes();
    (void)cfg->AllEntries();
    (void)cfg->GetRemark(QStringLiteral("HDMI1"));

    // The tail of the input becomes a text written and read back.
    const size_t tail = size > 16 ? size - 16 : 0;
    const QString text = textFrom(data + tail, size - tail).trimmed();
    if (cfg->WriteKeyText(QStringLiteral("Company/Content"), text)) {
        CLocalConfig::Release();
        cfg = CLocalConfig::Instance();
        cfg->LoadConfig();
        if (cfg->GetCompany() != text)
            __builtin_trap();
    }
    return 0;
}
